// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_fonts.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QFontDatabase>
#include <QString>
#include <system_error>
#include <thread>

namespace vornel {
namespace {

using layout::FontRole;

struct FontRow {
  FontRole role;
  int pixels;  // point size x 96 / 72, rounded
  bool bold;
};

// clang-format off
// Pixel size and weight of each font role, in role order. The layout is in
// 96-dpi pixels, so each size is its point size x 96 / 72; the window's
// default font is small enough for "ガウシャン" in a 17-pixel-high button.
constexpr FontRow kFontRows[] = {
  // role                       pixels bold      points
  {FontRole::WindowDefault,     12,    false},  // 9
  {FontRole::Gothic12,          16,    false},  // 12
  {FontRole::Gothic12Bold,      16,    true},   // 12
  {FontRole::Gothic14,          19,    false},  // 14.25
  {FontRole::Gothic14Bold,      19,    true},   // 14.25
  {FontRole::Gothic18Bold,      24,    true},   // 18
  {FontRole::Gothic21Bold,      29,    true},   // 21.75
  {FontRole::Gothic24Bold,      32,    true},   // 24
};
// clang-format on

constexpr bool InRoleOrder() {
  for (std::size_t i = 0; i < std::size(kFontRows); ++i) {
    if (static_cast<std::size_t>(kFontRows[i].role) != i) return false;
  }
  return std::size(kFontRows) == 8;
}
static_assert(InRoleOrder(), "one row per role, in role order");

// The thread reading the font configuration; joined before Qt's font
// database is first asked for faces, or at exit.
std::jthread& ConfigurationReader() {
  static std::jthread reader;
  return reader;
}

void FinishReadingFontConfiguration() {
  if (std::jthread& reader = ConfigurationReader(); reader.joinable()) reader.join();
}

constexpr std::size_t Index(FontRole role) { return static_cast<std::size_t>(role); }

struct GothicFaceRow {
  const char* family;
  bool drawn_as_laid_out;  // every caption fits its control at the given sizes
};

// clang-format off
// Japanese Gothic faces found on Linux desktops, in the order the window takes
// them, by their Latin family names: Qt answers to those in every locale,
// while it lists the faces under their Japanese names in a Japanese one.
// IPAPGothic leads: of the faces measured it shows the most values whole in
// the boxes while keeping every caption inside its control; TakaoPGothic is
// the same design. The others draw kana a full em wide or stand taller, so
// their captions are fitted to the window (CaptionsNeedFitting).
constexpr GothicFaceRow kGothicFaces[] = {
  // family                drawn as laid out
  {"IPAPGothic",           true},
  {"TakaoPGothic",         true},
  {"Noto Sans CJK JP",     false},
  {"Source Han Sans JP",   false},
  {"VL PGothic",           false},
  {"IPAexGothic",          false},
  {"IPAGothic",            false},
};
// clang-format on

// The window's named face where it is installed, else the first installed
// face of kGothicFaces. Fonts name an installed family directly: a family Qt
// cannot find sends every font size through a search of all installed faces
// for a fallback, which costs start-up time for nothing.
const GothicFaceRow& GothicFace() {
  static const GothicFaceRow face = [] {
    // Qt would otherwise read the configuration a second time alongside.
    FinishReadingFontConfiguration();
    static constexpr GothicFaceRow kNamed{kGothicFace, true};
    if (QFontDatabase::hasFamily(QString::fromUtf8(kNamed.family))) return kNamed;
    for (const GothicFaceRow& row : kGothicFaces) {
      if (QFontDatabase::hasFamily(QString::fromLatin1(row.family))) return row;
    }
    return GothicFaceRow{kGothicFace, false};  // none installed: Qt's own fallback takes over
  }();
  return face;
}

}  // namespace

void StartReadingFontConfiguration() {
  std::jthread& reader = ConfigurationReader();
  if (reader.joinable()) return;
  try {
    // FcInit loads the configuration that Qt's font database then shares.
    reader = std::jthread([] { FcInit(); });
  } catch (const std::system_error&) {
    // No thread to spare: Qt reads the configuration itself when it needs it.
  }
}

void UseWindowFontForApplication() {
  QApplication::setFont(WindowFonts().Font(FontRole::WindowDefault));
}

WindowFonts::WindowFonts() {
  const GothicFaceRow& gothic = GothicFace();
  captions_need_fitting_ = !gothic.drawn_as_laid_out;
  const QString face = QString::fromUtf8(gothic.family);
  for (const FontRow& row : kFontRows) {
    QFont& font = fonts_[Index(row.role)];
    font.setFamily(face);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(row.pixels);
    font.setBold(row.bold);
    // Unhinted Japanese glyphs look the same at these sizes, and hinting
    // each glyph of the captions was a measurable share of start-up.
    font.setHintingPreference(QFont::PreferNoHinting);
  }
}

const QFont& WindowFonts::Font(FontRole role) const { return fonts_[Index(role)]; }

}  // namespace vornel
