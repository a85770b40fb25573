// SPDX-License-Identifier: GPL-3.0-or-later
// Every value a press writes, read from the box's pixels: drawn whole in the
// font the box draws it with, or at the floor size, its start followed by the
// cut mark. Never a digit cut off unmarked, at any input the window accepts.
// Run on the offscreen platform and on Xvfb, under C and Japanese locales.

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <memory>
#include <string>

#include "calc/ladder_plan.h"
#include "calc/plans.h"
#include "tests/ui/box_pixels.h"
#include "tests/ui/form1_harness.h"
#include "ui/box_edit.h"
#include "ui/value_fit.h"
#include "ui/window_fonts.h"

namespace vornel::testing {
namespace {

// What the box draws, as Qt's own line edit draws that text at that size: the
// whole text, or the characters shown and the mark.
::testing::AssertionResult DrawnAsFitted(BoxEdit* box) {
  const ValueFit& fit = box->Fit();
  const QString drawn = fit.cut ? box->text().left(fit.shown) + kCutMark : box->text();
  const std::string name = box->objectName().toStdString() + " \"" + box->text().toStdString() + "\"";
  if (box->font().pixelSize() != fit.pixels) {
    return ::testing::AssertionFailure() << name << " is drawn at " << box->font().pixelSize()
                                         << " px, not at its fitted " << fit.pixels << " px";
  }
  if (fit.cut && (fit.pixels != kFloorPixels || fit.shown >= box->text().size())) {
    return ::testing::AssertionFailure() << name << " is cut above the floor size";
  }
  // The advance of what is drawn against the text area, as Qt scrolls a line.
  const int advance = qRound(QFontMetricsF(box->font()).horizontalAdvance(drawn)) + 1;
  if (advance > box->TextArea().width()) {
    return ::testing::AssertionFailure() << name << " needs " << advance << " px of "
                                         << box->TextArea().width();
  }
  const auto reference = std::make_unique<BoxEdit>(box->parentWidget(), BoxEdit::Kind::Input);
  reference->setGeometry(box->geometry());
  reference->setPalette(box->palette());
  reference->setFont(box->font());
  reference->ShowNewText(drawn);
  if (box->grab().toImage() != reference->grab().toImage()) {
    return ::testing::AssertionFailure() << name << " is not drawn as \"" << drawn.toStdString()
                                         << "\" at " << fit.pixels << " px";
  }
  return ::testing::AssertionSuccess();
}

enum class Expect {
  Whole,      // every value whole: shrunk where needed, never cut
  MarkedCut,  // values may be cut, each with the mark
  SomeCut,    // absurd: some values are cut, each with the mark
};

struct PairCase {
  const char* name;
  const char* frequency;  // MHz
  const char* impedance;  // ohms
  Expect expect;
};
void PrintTo(const PairCase& c, std::ostream* out) { *out << c.name; }

// clang-format off
const PairCase kPairs[] = {
  // name                     f       R       expect
  {"F1MHzR1",                 "1",    "1",    Expect::MarkedCut},
  {"F1MHzR10",                "1",    "10",   Expect::Whole},
  {"F1MHzR50",                "1",    "50",   Expect::Whole},
  {"F1MHzR600",               "1",    "600",  Expect::Whole},
  {"F3_5MHzR50",              "3.5",  "50",   Expect::Whole},
  {"F7MHzR50",                "7",    "50",   Expect::Whole},
  {"F14MHzR50",               "14",   "50",   Expect::Whole},
  {"F10MHzR50",               "10",   "50",   Expect::Whole},
  {"F100MHzR50",              "100",  "50",   Expect::Whole},
  {"F1000MHzR75",             "1000", "75",   Expect::Whole},
  {"F1MHzR1E12",              "1",    "1E12", Expect::SomeCut},
};
// clang-format on

class BoxFitTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(BoxFitTest, EveryWrittenValueIsWholeOrMarkedAtTheFloor) {
  const PairCase& c = GetParam();
  Form1 form([](std::string_view) { FAIL() << "unexpected warning"; });
  ASSERT_TRUE(ShowActive(form));
  TextBox(form, 1)->setText(QString::fromLatin1(c.frequency));
  TextBox(form, 2)->setText(QString::fromLatin1(c.impedance));
  int own_size = 0;
  int shrunk = 0;
  int cut = 0;
  int smallest = 1000;
  for (const LadderPlan& plan : AllPlans()) {
    QTest::mouseClick(Button(form, CommandNumber(plan.button)), Qt::LeftButton);
    for (const ElementOutput& out : ExpandPlan(plan)) {
      auto* box = Control<BoxEdit>(form, QStringLiteral("Text%1").arg(BoxNumber(out.box)));
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(DrawnAsFitted(box));
      EXPECT_TRUE(DrawsFromFirstCharacter(box));
      smallest = std::min(smallest, box->Fit().pixels);
      if (!box->Fit().cut) {
        (box->Fit().pixels == box->OwnFont().pixelSize() ? own_size : shrunk) += 1;
        continue;
      }
      ++cut;
      EXPECT_NE(c.expect, Expect::Whole) << box->objectName().toStdString() << " \""
                                         << box->text().toStdString() << "\" is cut";
    }
  }
  if (c.expect == Expect::SomeCut) {
    EXPECT_GT(cut, 0);
  }
  std::printf("%s MHz / %s ohms: %d values at their own size, %d smaller (down to %d px), %d cut "
              "with the mark\n", c.frequency, c.impedance, own_size, shrunk, smallest, cut);
}

INSTANTIATE_TEST_SUITE_P(InputPairs, BoxFitTest, ::testing::ValuesIn(kPairs),
                         [](const auto& info) { return std::string(info.param.name); });

// A box scrolled to its end by a user shows a new value from its start after
// a press, whether or not the value is the one it held.
TEST(BoxFitTest, PressShowsTheValueFromItsStartWhereverTheBoxWasScrolled) {
  Form1 form([](std::string_view) { FAIL() << "unexpected warning"; });
  ASSERT_TRUE(ShowActive(form));
  QLineEdit* impedance = TextBox(form, 2);
  TextBox(form, 1)->setText(QStringLiteral("1"));
  auto* text15 = Control<BoxEdit>(form, QStringLiteral("Text15"));
  for (const char* ohms : {"1000000", "1E30", "1000000", "1000000"}) {
    SCOPED_TRACE(ohms);
    impedance->setText(QString::fromLatin1(ohms));
    QTest::mouseClick(Button(form, 20), Qt::LeftButton);
    EXPECT_EQ(text15->cursorPosition(), 0);
    EXPECT_TRUE(DrawnAsFitted(text15));
    EXPECT_TRUE(DrawsFromFirstCharacter(text15));
    // The user scrolls the box to the end of its value.
    QTest::mouseClick(text15, Qt::LeftButton);
    QTest::keyClick(text15, Qt::Key_End);
    EXPECT_EQ(text15->font().pixelSize(), text15->OwnFont().pixelSize()) << "edited at its own size";
  }
}

// While a box is edited it is at its own size and scrolls as a line edit;
// once the focus leaves, what was typed is fitted as a value is. The first
// click lands on the character the user saw under the pointer.
TEST(BoxFitTest, EditedAtItsOwnSizeAndFittedOnceLeft) {
  Form1 form([](std::string_view) {});
  ASSERT_TRUE(ShowActive(form));
  auto* box = Control<BoxEdit>(form, QStringLiteral("Text28"));
  box->ShowNewText(QStringLiteral("35881.1"));
  ASSERT_LT(box->Fit().pixels, box->OwnFont().pixelSize());
  ASSERT_FALSE(box->Fit().cut);

  // Aim at the middle of the fourth character ("8") as drawn smaller.
  const QFontMetricsF shown(box->font());
  const qreal x = box->TextArea().left() + shown.horizontalAdvance(QStringLiteral("358")) +
                  shown.horizontalAdvance(QLatin1Char('8')) * 0.3;
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(qRound(x), box->height() / 2));
  EXPECT_EQ(box->cursorPosition(), 3);
  EXPECT_EQ(box->font(), box->OwnFont());

  QTest::keyClicks(box, QStringLiteral("99"));
  EXPECT_EQ(box->text(), QStringLiteral("3589981.1"));
  EXPECT_EQ(box->font(), box->OwnFont());
  Button(form, 3)->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(box->Fit().pixels < box->OwnFont().pixelSize() || box->Fit().cut);
  EXPECT_TRUE(DrawnAsFitted(box));
}

// Input boxes hold what the user typed, at their own size.
TEST(BoxFitTest, InputBoxesAreNeverShrunk) {
  Form1 form([](std::string_view) {});
  ASSERT_TRUE(ShowActive(form));
  auto* frequency = Control<BoxEdit>(form, QStringLiteral("Text1"));
  Button(form, 3)->setFocus(Qt::TabFocusReason);
  frequency->ShowNewText(QStringLiteral("1.00000000000000000000000000001"));
  EXPECT_EQ(frequency->font(), frequency->OwnFont());
  EXPECT_FALSE(frequency->Fit().cut);
  EXPECT_TRUE(DrawsFromFirstCharacter(frequency));
}

// The floor is legible in the window's face: at kFloorPixels, unhinted at
// scale 1, every digit stands at least 7 pixels tall, as a 5 x 7 dot-matrix
// digit does, and any two of the digits and the point differ in at least 3
// pixels.
TEST(BoxFitTest, FloorSizeDrawsEveryDigitDistinctly) {
  const QFont font = SizedFont(WindowFonts().Font(layout::FontRole::Gothic12), kFloorPixels);
  const QString glyphs = QStringLiteral("0123456789.");
  std::vector<QImage> pictures;
  for (const QChar glyph : glyphs) {
    QImage picture(3 * kFloorPixels, 3 * kFloorPixels, QImage::Format_Grayscale8);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(kFloorPixels, 2 * kFloorPixels, QString(glyph));
    painter.end();
    pictures.push_back(picture);
    if (!glyph.isDigit()) continue;
    int top = picture.height();
    int bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        if (qGray(picture.pixel(x, y)) >= 128) continue;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    EXPECT_GE(bottom - top + 1, 7) << "digit " << glyph.toLatin1();
  }
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    for (std::size_t j = i + 1; j < pictures.size(); ++j) {
      int differing = 0;
      for (int y = 0; y < pictures[i].height(); ++y) {
        for (int x = 0; x < pictures[i].width(); ++x) {
          differing += (qGray(pictures[i].pixel(x, y)) < 128) != (qGray(pictures[j].pixel(x, y)) < 128);
        }
      }
      EXPECT_GE(differing, 3) << glyphs[int(i)].toLatin1() << " against " << glyphs[int(j)].toLatin1();
    }
  }
}

}  // namespace
}  // namespace vornel::testing
