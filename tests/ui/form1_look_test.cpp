// SPDX-License-Identifier: GPL-3.0-or-later
// How Form1 looks: the fonts that are really used, which control lies in
// front of which, and the colours under a light and a dark palette.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "tests/ui/form1_harness.h"
#include "ui/control_table.h"

namespace vornel::testing {
namespace {

using layout::ControlRow;

// Turns a table row's name into the object name used for lookup. The bytes are read as Latin-1
// with their explicit length, so the name need not end in a null character.
QString Name(const ControlRow& row) {
  return QString::fromLatin1(row.name.data(), static_cast<qsizetype>(row.name.size()));
}

// ---- fonts

struct FontCase {
  // Object name of a QLabel looked up in the window.
  const char* control;
  // Design size in points, turned into pixels at 96 dpi by the size test.
  double points;
  // Whether the font actually used must be bold.
  bool bold;
};

// The window's font sizes, typed out here on their own; every text box is
// 14.25 pt regular. The buttons, Label6 and Label7 use the window's default
// font, whose size the window chooses.
const FontCase kFontSizes[] = {
    {"Label1", 24, true},     {"Label2", 24, true},     {"Label26", 21.75, true},
    {"Label3", 18, true},     {"Label10", 14.25, true}, {"Label13", 14.25, true},
    {"Label14", 14.25, true}, {"Label18", 14.25, true}, {"Label19", 14.25, true},
    {"Label20", 14.25, true}, {"Label21", 14.25, true}, {"Label8", 14.25, false},
    {"Label9", 14.25, false}, {"Label5", 12, true},     {"Label17", 12, true},
    {"Label4", 12, false},    {"Label11", 12, false},   {"Label12", 12, false},
    {"Label15", 12, false},   {"Label16", 12, false},   {"Label22", 12, false},
    {"Label23", 12, false},   {"Label24", 12, false},   {"Label25", 12, false},
};

class Form1FontTest : public ::testing::Test {
 protected:
  // The window is built with a callback that drops every message, and it is never shown: these
  // checks read only font objects.
  Form1 form_{[](std::string_view) {}};
};

// The font each control really draws with is a Japanese Gothic face that
// holds every character of its caption; a box's font holds digits and kana.
TEST_F(Form1FontTest, EveryControlDrawsWithAJapaneseGothicFace) {
  // Pictures and other kinds carry no text, so only labels, boxes and buttons are checked.
  for (const ControlRow& row : layout::kControls) {
    if (row.kind != layout::Label && row.kind != layout::TextBox && row.kind != layout::Button) {
      continue;
    }
    SCOPED_TRACE(row.name);
    const QWidget* control = Control<QWidget>(form_, Name(row));
    ASSERT_NE(control, nullptr);
    // QFontInfo reports the face the font system actually matched, not the family that was asked
    // for. A fallback substitution therefore shows here as a different family.
    const QFontInfo used(control->font());
    EXPECT_TRUE(IsJapaneseGothic(used)) << used.family().toStdString();
    EXPECT_FALSE(used.italic());
    EXPECT_FALSE(used.fixedPitch()) << "a proportional face";
    const QFontMetrics metrics(control->font());
    // A box has no caption, so it gets a fixed sample of ASCII digits, a point, a katakana and
    // full-width digits. Labels and buttons are checked against their own caption, read as UTF-8.
    const QString text =
        row.kind == layout::TextBox
            ? QStringLiteral("0123456789.ベ１０")
            : QString::fromUtf8(row.caption.data(), static_cast<qsizetype>(row.caption.size()));
    // toUcs4 yields whole code points, so a character outside the Basic Multilingual Plane is
    // tested as one character rather than as two surrogate halves. A failure prints the missing
    // code point in hex.
    for (const char32_t c : text.toUcs4()) {
      EXPECT_TRUE(metrics.inFontUcs4(c)) << "U+" << std::hex << static_cast<unsigned>(c);
    }
  }
}

TEST_F(Form1FontTest, LabelsAndBoxesUseTheDesignSizes) {
  // ASSERT_NE inside the lambda returns only from the lambda. A missing control fails and skips
  // its own checks, and the loop goes on to the next control.
  auto expect_size = [](const QWidget* control, double points, bool bold) {
    ASSERT_NE(control, nullptr);
    SCOPED_TRACE(control->objectName().toStdString());
    const QFontInfo used(control->font());
    // Points become pixels at 96/72 and are then rounded. For example, 14.25 pt gives 19 px, 12 pt
    // gives 16, 21.75 pt gives 29 and 24 pt gives 32.
    EXPECT_EQ(used.pixelSize(), std::lround(points * 96 / 72));  // the layout is at 96 dpi
    EXPECT_EQ(used.bold(), bold);
    EXPECT_FALSE(control->font().underline());
    EXPECT_FALSE(control->font().strikeOut());
  };
  for (const FontCase& font : kFontSizes) {
    expect_size(Control<QLabel>(form_, font.control), font.points, font.bold);
  }
  // All ninety boxes, Text1 to Text90, must be 14.25 pt regular.
  for (int n = 1; n <= 90; ++n) expect_size(TextBox(form_, n), 14.25, false);
}

// ---- stacking

// Form1's children list is its stacking order: a later sibling lies in front.
class Form1StackingTest : public ::testing::Test {
 protected:
  // Each widget child's index in the children list is its depth. Non-widget children are skipped
  // but still count towards the index, so depths compare correctly even though they are not
  // consecutive.
  Form1StackingTest() {
    const QObjectList& children = form_.children();
    for (qsizetype i = 0; i < children.size(); ++i) {
      if (children[i]->isWidgetType()) depth_[children[i]->objectName()] = static_cast<int>(i);
    }
  }

  // at() throws for a name with no widget child, and googletest reports the uncaught exception as
  // a failure of the test.
  int Depth(const QString& name) const { return depth_.at(name); }
  // Geometry is in the form's coordinates, so rectangles of siblings can be compared directly.
  QRect Rect(const QString& name) const { return Control<QWidget>(form_, name)->geometry(); }

  Form1 form_{[](std::string_view) {}};
  std::map<QString, int> depth_;
};

TEST_F(Form1StackingTest, BoxesAndButtonsLieInFrontOfLabelsAndPictures) {
  // Starting values lie outside any real index, so the first row of each kind replaces them. The
  // test passes when the deepest back control is still behind the shallowest front control: back
  // depths 0..5 and front depths 6..9 give 5 < 6.
  int frontmost_back = -1;
  int backmost_front = 1 << 30;
  for (const ControlRow& row : layout::kControls) {
    const bool front = row.kind == layout::TextBox || row.kind == layout::Button;
    // A reference to whichever bound this row's kind updates: the minimum for boxes and buttons,
    // the maximum for everything else.
    int& bound = front ? backmost_front : frontmost_back;
    bound = front ? std::min(bound, Depth(Name(row))) : std::max(bound, Depth(Name(row)));
  }
  EXPECT_LT(frontmost_back, backmost_front);
}

TEST_F(Form1StackingTest, OfTwoOverlappingPicturesTheHigherNumberIsInFront) {
  int overlaps = 0;
  // Each unordered pair of Image1..Image89 is visited once, with a < b; Image79 is left out of
  // every pair.
  for (int a = 1; a <= 89; ++a) {
    for (int b = a + 1; b <= 89; ++b) {
      if (a == 79 || b == 79) continue;
      const QString lower = QStringLiteral("Image%1").arg(a);
      const QString higher = QStringLiteral("Image%1").arg(b);
      // Only pictures that overlap are compared, since stacking order cannot be seen where they do
      // not meet.
      if (!Rect(lower).intersects(Rect(higher))) continue;
      ++overlaps;
      EXPECT_LT(Depth(lower), Depth(higher))
          << lower.toStdString() << " over " << higher.toStdString();
    }
  }
  // Requiring at least 81 overlapping pairs keeps the loop from passing while checking almost
  // nothing.
  EXPECT_GT(overlaps, 80) << "the ladders' pictures overlap where they join";
}

TEST_F(Form1StackingTest, UnitLabelsLieInFrontOfThePicturesTheyOverlap) {
  // Each of these labels must overlap at least one picture, and must lie in front of every picture
  // it overlaps.
  for (const char* label : {"Label11", "Label15", "Label16", "Label22", "Label24"}) {
    SCOPED_TRACE(label);
    int overlapped = 0;
    for (int n = 1; n <= 89; ++n) {
      const QString picture = QStringLiteral("Image%1").arg(n);
      if (n == 79 || !Rect(label).intersects(Rect(picture))) continue;
      ++overlapped;
      EXPECT_GT(Depth(label), Depth(picture)) << picture.toStdString();
    }
    EXPECT_GT(overlapped, 0);
  }
  EXPECT_GT(Depth("Label9"), Depth("Label6"));
  // The intersection check makes sure the Label9 and Label6 ordering above is one that can
  // actually be seen.
  EXPECT_TRUE(Rect("Label9").intersects(Rect("Label6")));
}

// ---- colours

// WCAG relative luminance and contrast ratio.
double Luminance(const QColor& colour) {
  // Linearises a channel in the range 0..1. Small values are divided by 12.92, and the rest go
  // through the power curve.
  auto linear = [](double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
         0.0722 * linear(colour.blueF());
}
// The ratio runs from 1 to 21, and the order of the arguments does not matter. White and black
// give (1 + 0.05) / (0 + 0.05) = 21.
double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Pixels of the drawn control within `tolerance` of this colour in every
// channel.
int CountPixels(QWidget* control, const QColor& colour, int tolerance = 0) {
  // grab() renders the widget on its own. Converting to RGB32 makes each pixel opaque, so only
  // red, green and blue are compared.
  const QImage image = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // The tolerance is inclusive and applies to each channel separately. With tolerance 12,
      // (243, 243, 243) counts as white; with the default 0, only an exact match counts.
      const bool near = std::abs(pixel.red() - colour.red()) <= tolerance &&
                        std::abs(pixel.green() - colour.green()) <= tolerance &&
                        std::abs(pixel.blue() - colour.blue()) <= tolerance;
      count += near ? 1 : 0;
    }
  }
  return count;
}

// Pixels of the drawn control nearer to `ink` than to `paper`: the strokes of
// its text, antialiased edges included.
int CountInk(QWidget* control, const QColor& ink, const QColor& paper) {
  // Distance is the sum of the absolute differences over the three channels.
  auto distance = [](const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
  };
  const QImage image = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // A tie counts as paper. For black ink on white paper, grey (128, 128, 128) is 384 from ink
      // and 381 from paper, so it is paper; (127, 127, 127) is 381 against 384, so it is ink.
      count += distance(pixel, ink) < distance(pixel, paper) ? 1 : 0;
    }
  }
  return count;
}

QPalette DarkPalette() {
  QPalette dark;
  const QColor window(53, 53, 53);
  const QColor base(35, 35, 35);
  for (const auto& [role, colour] : {std::pair{QPalette::Window, window},
                                     {QPalette::WindowText, QColor(Qt::white)},
                                     {QPalette::Base, base},
                                     {QPalette::AlternateBase, window},
                                     {QPalette::Text, QColor(Qt::white)},
                                     {QPalette::Button, window},
                                     {QPalette::ButtonText, QColor(Qt::white)},
                                     {QPalette::Light, QColor(90, 90, 90)},
                                     {QPalette::Midlight, QColor(70, 70, 70)},
                                     {QPalette::Mid, QColor(45, 45, 45)},
                                     {QPalette::Dark, QColor(25, 25, 25)},
                                     {QPalette::Shadow, QColor(Qt::black)},
                                     {QPalette::Highlight, QColor(42, 130, 218)},
                                     {QPalette::HighlightedText, QColor(Qt::black)}}) {
    // setColor with a role alone sets that role in every colour group, so inactive and disabled
    // states get the same colours.
    dark.setColor(role, colour);
  }
  return dark;
}

struct PaletteCase {
  // Used both as the suffix of the test's name and by PrintTo.
  const char* name;
  bool dark;
};
// Lets googletest show a failing case by its name instead of its raw bytes.
void PrintTo(const PaletteCase& c, std::ostream* out) { *out << c.name; }

// Builds Form1 under the application palette of the case, and puts the
// previous palette back afterwards.
class Form1ColourTest : public ::testing::TestWithParam<PaletteCase> {
 protected:
  // The palette is saved before any change so that TearDown can restore it. application_ records
  // the palette actually in effect once it is set. The window is built after the palette change,
  // so it is created under that palette.
  void SetUp() override {
    saved_ = QApplication::palette();
    if (GetParam().dark) QApplication::setPalette(DarkPalette());
    application_ = QApplication::palette();
    form_ = std::make_unique<Form1>([](std::string_view) {});
    ASSERT_TRUE(ShowActive(*form_));
  }
  // The window is destroyed first and the saved palette restored after, so the next test starts
  // under the original palette. googletest calls TearDown even when SetUp stops at its assertion.
  void TearDown() override {
    form_.reset();
    QApplication::setPalette(saved_);
  }

  QPalette saved_;
  QPalette application_;
  std::unique_ptr<Form1> form_;
};

TEST_P(Form1ColourTest, InputBoxesStandApartFromResultBoxes) {
  const QColor input = TextBox(*form_, 1)->palette().color(QPalette::Base);
  // Result boxes are expected to keep the application's own base colour, while the two input
  // boxes, Text1 and Text2, share a different one.
  const QColor result = application_.color(QPalette::Base);
  EXPECT_NE(input, result);
  EXPECT_EQ(TextBox(*form_, 2)->palette().color(QPalette::Base), input);
  for (int n = 3; n <= 90; ++n) {
    EXPECT_EQ(TextBox(*form_, n)->palette().color(QPalette::Base), result) << "Text" << n;
  }
  // As drawn: most of an empty box is its background.
  for (const auto& [box, colour] : {std::pair{1, input}, {2, input}, {3, result}, {90, result}}) {
    QLineEdit* edit = TextBox(*form_, box);
    // More than half of the box area must be drawn in exactly this colour. A 100 by 20 box needs
    // over 1000 such pixels.
    EXPECT_GT(CountPixels(edit, colour), edit->width() * edit->height() / 2) << "Text" << box;
  }
}

TEST_P(Form1ColourTest, Label26AndTheButtonsHaveTheButtonColour) {
  const QColor button = application_.color(QPalette::Button);
  QLabel* label26 = Control<QLabel>(*form_, "Label26");
  // Without autoFillBackground a label paints no background of its own, and its palette colour
  // would never appear on screen.
  EXPECT_TRUE(label26->autoFillBackground());
  EXPECT_EQ(label26->palette().color(label26->backgroundRole()), button);
  EXPECT_GT(CountPixels(label26, button), label26->width() * label26->height() / 2);
  for (int n = 1; n <= 25; ++n) {
    EXPECT_EQ(Button(*form_, n)->palette().color(QPalette::Button), button) << "Command" << n;
  }
  // Every other label shares the window's colour.
  const QColor window = form_->palette().color(QPalette::Window);
  // If the two colours were equal, the label checks below could not tell the button colour from
  // the window colour.
  EXPECT_NE(window, button);
  for (int n = 1; n <= 25; ++n) {  // Label26 is the one exception
    const QLabel* label = Control<QLabel>(*form_, QStringLiteral("Label%1").arg(n));
    EXPECT_EQ(label->palette().color(label->backgroundRole()), window) << "Label" << n;
  }
  if (!GetParam().dark) {
    // Applies only under the default palette. 0.7 is a lower bound on the luminance computed
    // above.
    EXPECT_GT(Luminance(window), 0.7) << "the window is light under a light palette";
  }
}

// Text on its own background: a contrast ratio of at least 4.5, and the
// drawn control really shows both colours.
TEST_P(Form1ColourTest, TextIsReadableOnItsBackground) {
  // Gives an input box and a result box some text, so that CountInk below finds strokes in them.
  TextBox(*form_, 1)->setText(QStringLiteral("10"));
  TextBox(*form_, 3)->setText(QStringLiteral("1.71"));
  for (const ControlRow& row : layout::kControls) {
    QPalette::ColorRole background = QPalette::Window;
    QPalette::ColorRole text = QPalette::WindowText;
    // The comma operator sets both roles in one statement. Labels keep Window and WindowText.
    if (row.kind == layout::TextBox) background = QPalette::Base, text = QPalette::Text;
    if (row.kind == layout::Button) background = QPalette::Button, text = QPalette::ButtonText;
    // Pictures are skipped here; their colours are checked in SymbolPicturesTakeTheWindowColours.
    if (row.kind == layout::InductorImage || row.kind == layout::CapacitorImage) continue;
    SCOPED_TRACE(row.name);
    const QWidget* control = Control<QWidget>(*form_, Name(row));
    const QPalette& palette = control->palette();
    // Only the palette colours are compared here; the drawn check follows for six sample controls.
    EXPECT_GE(Contrast(palette.color(background), palette.color(text)), 4.5);
  }
  for (const char* name : {"Label1", "Label26", "Label7", "Text1", "Text3", "Command1"}) {
    SCOPED_TRACE(name);
    QWidget* control = Control<QWidget>(*form_, name);
    const QPalette& palette = control->palette();
    const QPalette::ColorRole background = control->backgroundRole();
    const QPalette::ColorRole text = control->foregroundRole();
    // A tolerance of 12 per channel allows the shading a style may draw across a button's face.
    EXPECT_GT(CountPixels(control, palette.color(background), 12), 0);  // buttons shade their face
    // More than 20 pixels nearer the text colour than the background colour means some text was
    // actually drawn.
    EXPECT_GT(CountInk(control, palette.color(text), palette.color(background)), 20);
  }
}

// The symbol pictures are drawn in the window's own colours: strokes in its
// text colour on its background, so a dark palette shows no white blocks. A
// light palette gives the black-on-white pictures.
TEST_P(Form1ColourTest, SymbolPicturesTakeTheWindowColours) {
  const QColor ink = form_->palette().color(QPalette::WindowText);
  const QColor paper = form_->palette().color(QPalette::Window);
  if (!GetParam().dark) {
    // Under the default palette the window must be exactly black on white.
    EXPECT_EQ(ink, QColor(Qt::black));
    EXPECT_EQ(paper, QColor(Qt::white));
  }
  for (const char* name : {"Image1", "Image3"}) {  // an inductor and a capacitor
    SCOPED_TRACE(name);
    QWidget* picture = Control<QWidget>(*form_, name);
    const int area = picture->width() * picture->height();
    const int strokes = CountPixels(picture, ink);
    const int background = CountPixels(picture, paper);
    // Every pixel must match one of the two colours exactly, so any antialiased or third colour
    // makes the sum fall short of the area.
    EXPECT_EQ(strokes + background, area) << "two colours only";
    EXPECT_GT(strokes, 100);
    EXPECT_GT(background, area / 2);
  }
}

// The names become the test name suffixes, so they contain only letters.
const PaletteCase kPalettes[] = {{"DefaultPalette", false}, {"DarkPalette", true}};
INSTANTIATE_TEST_SUITE_P(Palettes, Form1ColourTest, ::testing::ValuesIn(kPalettes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vornel::testing
