// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The handful of fonts the window uses, built once and shared by its controls.

#include <QFont>
#include <array>

#include "ui/control_table.h"

namespace vornel {

// The face every font of the window names.
inline constexpr char kGothicFace[] = "ＭＳ Ｐゴシック";

// Reading the system's font configuration (fontconfig's files and caches) is
// a quarter of the program's start-up, and nothing else needs it before the
// first font is made. Called before the application connects to the display,
// this reads it on a second thread meanwhile; the window's fonts wait for it.
// Optional: without it, Qt reads the configuration when it first needs it.
void StartReadingFontConfiguration();

// Makes the window's default font the application's: the warning boxes then
// show their Japanese in the window's face, and a line edit, which lays out
// its empty text in the application font while it is built, loads no second
// face. Called once the application exists, before Form1 is made.
void UseWindowFontForApplication();

class WindowFonts {
 public:
  // Builds one QFont per role, in the Gothic face or, where it is missing,
  // in the first installed Japanese Gothic stand-in.
  WindowFonts();

  [[nodiscard]] const QFont& Font(layout::FontRole role) const;

  // Whether the face draws some captions beyond their labels at the given
  // sizes (a stand-in with full-width kana or tall line spacing), so that
  // the window must fit them.
  [[nodiscard]] bool CaptionsNeedFitting() const { return captions_need_fitting_; }

 private:
  std::array<QFont, 8> fonts_;
  bool captions_need_fitting_ = false;
};

}  // namespace vornel
