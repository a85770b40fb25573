// The window's face as a Japanese desktop shows it: every caption whole and
// in sight, and every written value shown from its first character. This
// program runs under several locales and font sets; it prints how many
// values fit their boxes whole, the measure by which the face was chosen.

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

}  // namespace
}  // namespace vornel::testing
