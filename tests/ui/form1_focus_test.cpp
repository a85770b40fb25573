// SPDX-License-Identifier: GPL-3.0-or-later
// Form1's keyboard: the focus chain under Tab and Shift+Tab, and the keys
// that must do nothing (Enter in a box, Esc anywhere).

#include <gtest/gtest.h>

#include <QLabel>
#include <QStringList>
#include <algorithm>
#include <string>
#include <vector>

#include "tests/ui/form1_harness.h"
#include "ui/control_table.h"

namespace vornel::testing {
namespace {

// The window's focus order, typed out here on its own: each order's
// boxes, then its Bessel and Gaussian buttons (the end button after order
// 2's), and the eight constant-K buttons at the very end.
QStringList ExpectedFocusOrder() {
  QStringList order;
  auto boxes = [&order](int first, int last) {
    for (int n = first; n <= last; ++n) order << QStringLiteral("Text%1").arg(n);
  };
  auto buttons = [&order](int first, int last) {
    for (int n = first; n <= last; ++n) order << QStringLiteral("Command%1").arg(n);
  };
  boxes(1, 6), buttons(1, 3);
  boxes(7, 12), buttons(4, 5);
  boxes(13, 20), buttons(6, 7);
  boxes(21, 30), buttons(8, 9);
  boxes(31, 42), buttons(10, 11);
  boxes(43, 56), buttons(12, 13);
  boxes(57, 72), buttons(14, 15);
  boxes(73, 90), buttons(16, 25);
  return order;
}

class Form1FocusTest : public ::testing::Test {
 protected:
  Form1FocusTest() : form_([this](std::string_view message) { warnings_.emplace_back(message); }) {}

  void SetUp() override { ASSERT_TRUE(ShowActive(form_)); }

  static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  }

  std::vector<std::string> warnings_;
  Form1 form_;
};

TEST_F(Form1FocusTest, OpensWithTheFocusInText1) { EXPECT_EQ(FocusName(), "Text1"); }

TEST_F(Form1FocusTest, TabVisitsTheFocusOrderAndWrapsAround) {
  const QStringList order = ExpectedFocusOrder();
  ASSERT_EQ(order.size(), 115);
  for (const QString& expected : order) {
    ASSERT_EQ(FocusName(), expected);
    Press(Qt::Key_Tab);
  }
  EXPECT_EQ(FocusName(), "Text1") << "Tab on Command25 wraps to Text1";
}

TEST_F(Form1FocusTest, ShiftTabWalksTheOrderBackwards) {
  QStringList order = ExpectedFocusOrder();
  std::reverse(order.begin(), order.end());
  order.move(order.size() - 1, 0);  // Text1 first, then Command25, Command24, ...
  for (const QString& expected : order) {
    ASSERT_EQ(FocusName(), expected);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
  }
  EXPECT_EQ(FocusName(), "Text1");
}

// A click on a label or a picture leaves the focus where it was.
TEST_F(Form1FocusTest, LabelsAndPicturesNeverTakeTheFocus) {
  Press(Qt::Key_Tab);
  ASSERT_EQ(FocusName(), "Text2");
  for (const layout::ControlRow& row : layout::kControls) {
    if (row.kind == layout::TextBox || row.kind == layout::Button) continue;
    const QString name =
        QString::fromLatin1(row.name.data(), static_cast<qsizetype>(row.name.size()));
    SCOPED_TRACE(row.name);
    auto* control = Control<QWidget>(form_, name);
    ASSERT_NE(control, nullptr);
    QTest::mouseClick(control, Qt::LeftButton);
    ASSERT_EQ(FocusName(), "Text2");
  }
}

// With valid inputs a default button would write result boxes, and a cancel
// button (the end button) would close the window: neither may happen.
TEST_F(Form1FocusTest, EnterInABoxAndEscAnywhereDoNothing) {
  TypeInto(TextBox(form_, 1), QStringLiteral("10"));
  TypeInto(TextBox(form_, 2), QStringLiteral("50"));
  TextBox(form_, 1)->setFocus();
  const BoxTexts before = ReadBoxes(form_);
  ASSERT_EQ(before[0], "10");

  for (int step = 0; step < 115; ++step) {
    const QString focus = FocusName();
    SCOPED_TRACE(focus.toStdString());
    if (focus.startsWith(QStringLiteral("Text"))) {
      Press(Qt::Key_Return);
      Press(Qt::Key_Enter, Qt::KeypadModifier);
    }
    Press(Qt::Key_Escape);
    ASSERT_TRUE(form_.isVisible());
    ASSERT_TRUE(warnings_.empty());
    ASSERT_EQ(ReadBoxes(form_), before);
    ASSERT_EQ(FocusName(), focus) << "the key moved the focus";
    Press(Qt::Key_Tab);
  }
  // A button pressed by a shortcut clicks a moment later.
  QTest::qWait(300);
  EXPECT_TRUE(form_.isVisible());
  EXPECT_TRUE(warnings_.empty());
  EXPECT_EQ(ReadBoxes(form_), before);
}

}  // namespace
}  // namespace vornel::testing
