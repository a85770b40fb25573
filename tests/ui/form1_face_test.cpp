// SPDX-License-Identifier: GPL-3.0-or-later
// The window's face as a Japanese desktop shows it: every caption whole and
// in sight, every written value shown from its first character, and the
// whole window pixel for pixel against its golden picture. This program runs
// under several locales and font sets; it prints how many values fit their
// boxes whole, the measure by which the face was chosen.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <cstdio>
#include <memory>
#include <string>

#include "calc/plans.h"
#include "tests/ui/box_pixels.h"
#include "tests/ui/form1_harness.h"
#include "ui/control_table.h"

namespace vornel::testing {
namespace {

using layout::ControlRow;

// Pixels where `drawn` differs from `blank`, and their bounding rectangle.
struct Ink {
  int pixels = 0;
  QRect bounds;
};
Ink InkBetween(const QImage& drawn, const QImage& blank) {
  Ink ink;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      if (drawn.pixel(x, y) == blank.pixel(x, y)) continue;
      ++ink.pixels;
      ink.bounds |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

// The ink of `control`'s caption as drawn at `size`: the control drawn with
// its caption against the same control without it.
template <typename Control>
Ink CaptionInk(const Control* control, QSize size) {
  Control copy(control->text());
  copy.setFont(control->font());
  copy.setPalette(control->palette());
  copy.setAutoFillBackground(true);
  copy.setContentsMargins(control->contentsMargins());
  if constexpr (std::is_same_v<Control, QLabel>) copy.setAlignment(control->alignment());
  copy.resize(size);
  const QImage drawn = copy.grab().toImage();
  copy.setText({});
  return InkBetween(drawn, copy.grab().toImage());
}

// The first sibling in front of `control` that covers part of `rect`
// (window coordinates), or nullptr.
const QWidget* CoveredBy(const QWidget& form, const QWidget* control, const QRect& rect) {
  const QObjectList& children = form.children();
  for (qsizetype i = children.indexOf(control) + 1; i < children.size(); ++i) {
    const auto* sibling = qobject_cast<const QWidget*>(children[i]);
    if (sibling != nullptr && sibling->geometry().intersects(rect)) return sibling;
  }
  return nullptr;
}

// Every label and button caption is drawn whole inside its control, and no
// control in front of it hides any of it.
TEST(Form1FaceTest, EveryCaptionIsWholeAndInSight) {
  Form1 form([](std::string_view) {});
  std::printf("face: %s\n", QFontInfo(TextBox(form, 1)->font()).family().toStdString().c_str());
  for (const ControlRow& row : layout::kControls) {
    if (row.kind != layout::Label && row.kind != layout::Button) continue;
    SCOPED_TRACE(row.name);
    const auto* control =
        Control<QWidget>(form, QString::fromLatin1(row.name.data(), qsizetype(row.name.size())));
    ASSERT_NE(control, nullptr);
    const QSize size = control->size();
    const QSize roomy = size + QSize(200, 200);
    Ink shown;
    Ink whole;
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
      shown = CaptionInk(label, size);
      whole = CaptionInk(label, roomy);  // drawn from the same top-left corner
    } else {
      const auto* button = qobject_cast<const QPushButton*>(control);
      shown = CaptionInk(button, size);
      whole = CaptionInk(button, roomy);  // centred anew: compare the extent
      whole.bounds.moveTopLeft(shown.bounds.topLeft());
    }
    EXPECT_GT(shown.pixels, 0);
    EXPECT_EQ(shown.bounds.size(), whole.bounds.size()) << "the caption is cut by its control";
    if (qobject_cast<const QLabel*>(control) != nullptr) {
      EXPECT_EQ(shown.pixels, whole.pixels) << "the caption is cut by its control";
    }
    const QRect in_window = shown.bounds.translated(control->pos());
    if (const QWidget* cover = CoveredBy(form, control, in_window)) {
      ADD_FAILURE() << "the caption lies under " << cover->objectName().toStdString();
    }
  }
}

// All twenty-four buttons at 10 MHz / 50 ohms and at 1 MHz / 50 ohms: no
// written box hides its first character. Counts the values that fit whole.
TEST(Form1FaceTest, NoWrittenValueHidesItsStart) {
  for (const char* frequency : {"10", "1"}) {
    Form1 form([](std::string_view) { FAIL() << "unexpected warning"; });
    ASSERT_TRUE(ShowActive(form));
    TextBox(form, 1)->setText(QString::fromLatin1(frequency));
    TextBox(form, 2)->setText(QStringLiteral("50"));
    int whole = 0;
    int cut = 0;
    for (const LadderPlan& plan : AllPlans()) {
      QTest::mouseClick(Button(form, CommandNumber(plan.button)), Qt::LeftButton);
      for (const ElementOutput& out : ExpandPlan(plan)) {
        auto* box = Control<BoxEdit>(form, QStringLiteral("Text%1").arg(BoxNumber(out.box)));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(DrawsFromFirstCharacter(box));
        (box->ShowsWholeText() ? whole : cut) += 1;
      }
    }
    std::printf("%s MHz / 50 ohms: %d values whole, %d wider than their box (shown from the start)\n",
                frequency, whole, cut);
  }
}

// The whole window at one device pixel per pixel, after a fixed round of
// presses, against tests/ui/golden/form1.png: layout, face, captions, values
// shown from their first character, pictures and frames, as drawn. After a
// deliberate change to the window's look, write a new picture with
//   VORNEL_UPDATE_GOLDEN=1 build/tests/ui/form1_face_test --gtest_filter='Form1GoldenTest.*'
// and look at it before committing it.
TEST(Form1GoldenTest, WindowMatchesItsGoldenPicture) {
  const QString golden = QStringLiteral(VORNEL_SOURCE_DIR "/tests/ui/golden/form1.png");
  Form1 form([](std::string_view) { FAIL() << "unexpected warning"; });
  ASSERT_TRUE(ShowActive(form));
  TypeInto(TextBox(form, 1), QStringLiteral("1"));
  TypeInto(TextBox(form, 2), QStringLiteral("50"));
  // Every button once, so that every box holds a value, many of them wider
  // than their box; then the focus on the end button, so that no text cursor
  // blinks in the picture.
  for (const LadderPlan& plan : AllPlans()) Button(form, CommandNumber(plan.button))->click();
  Button(form, 3)->setFocus(Qt::TabFocusReason);
  const QImage shown = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), QSize(1272, 766));

  if (qEnvironmentVariableIsSet("VORNEL_UPDATE_GOLDEN")) {
    ASSERT_TRUE(shown.save(golden));
    GTEST_SKIP() << "wrote " << golden.toStdString();
  }
  const QImage expected(golden);
  ASSERT_FALSE(expected.isNull()) << "cannot read " << golden.toStdString();
  ASSERT_EQ(expected.size(), shown.size());
  int differing = 0;
  QPoint first;
  const QImage reference = expected.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      if (shown.pixel(x, y) == reference.pixel(x, y)) continue;
      if (differing++ == 0) first = QPoint(x, y);
    }
  }
  if (differing > 0) {
    shown.save(QStringLiteral("form1.actual.png"));
    ADD_FAILURE() << differing << " pixels differ, the first at (" << first.x() << ", "
                  << first.y() << "); the window as drawn is in form1.actual.png";
  }
}

}  // namespace
}  // namespace vornel::testing
