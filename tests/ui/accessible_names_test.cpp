// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears for Form1's boxes and buttons, read through
// QAccessible as assistive technology reads it.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <set>
#include <string>

#include "calc/ladder_plan.h"
#include "calc/plans.h"
#include "ui/form1.h"
#include "tests/ui/qt_environment.h"

namespace vornel {
namespace {

// Fixture that builds one Form1 per test and reads its controls' accessible names without showing
// the window; the form's warning callback discards every message.
class AccessibleNamesTest : public ::testing::Test {
 protected:
  // The accessible name of the control called `name`; "(no control)" or
  // "(no interface)" when there is nothing to ask.
  std::string Spoken(const QString& name) const {
    // Only controls placed directly on the form are found; one nested inside another widget would
    // be reported as "(no control)".
    QWidget* control = form_.findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    if (control == nullptr) return "(no control)";
    // The same lookup assistive technology makes, so a widget with no accessible interface fails
    // here as it would for a screen reader.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    if (accessible == nullptr) return "(no interface)";
    // toStdString gives UTF-8, which is what lets the Japanese literals below compare equal byte
    // for byte.
    return accessible->text(QAccessible::Name).toStdString();
  }
  // Boxes are found by name, so SpokenBox(13) asks for "Text13".
  std::string SpokenBox(int number) const { return Spoken(QStringLiteral("Text%1").arg(number)); }
  std::string SpokenButton(int number) const {
    return Spoken(QStringLiteral("Command%1").arg(number));
  }

  Form1 form_{[](std::string_view) {}};
};

// Each name is checked both for being non-empty and for the "(no " prefix, so a missing control or
// interface cannot pass as a name.
TEST_F(AccessibleNamesTest, EveryBoxAndButtonHasAName) {
  for (int n = 1; n <= kBoxCount; ++n) {
    SCOPED_TRACE("Text" + std::to_string(n));
    const std::string name = SpokenBox(n);
    EXPECT_FALSE(name.empty());
    EXPECT_FALSE(name.starts_with("(no "));
  }
  for (int n = 1; n <= kCommandCount; ++n) {
    SCOPED_TRACE("Command" + std::to_string(n));
    const std::string name = SpokenButton(n);
    EXPECT_FALSE(name.empty());
    EXPECT_FALSE(name.starts_with("(no "));
  }
}

TEST_F(AccessibleNamesTest, ResultBoxNamesAreUnique) {
  std::set<std::string> names;
  // Boxes 1 and 2 are the inputs, so counting starts at 3; the set drops repeats, so the count
  // only reaches 88 if that many distinct names are spoken.
  for (int n = 3; n <= kBoxCount; ++n) names.insert(SpokenBox(n));
  EXPECT_EQ(names.size(), 88u);
}

TEST_F(AccessibleNamesTest, NamesSayWhatTheControlIs) {
  struct Case {
    const char* control;
    const char* name;
  };
  const Case kCases[] = {
      {"Text1", "遮断周波数 (MHz)"},
      {"Text2", "入出力インピーダンス (Ω)"},
      {"Text3", "2次 直列始まり L1 (μH)"},
      {"Text5", "2次 直列始まり C2 (pF)"},
      {"Text6", "2次 並列始まり C1 (pF)"},
      {"Text13", "4次 並列始まり L2 (μH)"},
      {"Text90", "9次 並列始まり C9 (pF)"},
      {"Image1", "2次 直列始まり L1 の記号"},
      {"Command1", "ベッセル 2次"},
      {"Command3", "おわり"},
      {"Command8", "ガウシャン 5次"},
      {"Command20", "定K 4次"},
      {"Command25", "定K 9次"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.control);
    EXPECT_EQ(Spoken(QString::fromLatin1(c.control)), c.name);
  }
}

// Every result box names the order, ladder, element and position under which
// the calculation's own box map files it, so the two cannot drift apart.
TEST_F(AccessibleNamesTest, ResultBoxNamesFollowTheLadderBoxMap) {
  for (int order = kMinOrder; order <= kMaxOrder; ++order) {
    for (const Ladder ladder : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
      const std::span<const Box> boxes = LadderBoxes(order, ladder);
      // Asserted rather than expected, so a short map stops the test before the indexing below
      // reads past its end.
      ASSERT_EQ(boxes.size(), static_cast<std::size_t>(order));
      for (int position = 1; position <= order; ++position) {
        // Positions count from 1, so position 1 reads boxes[0].
        const Box box = boxes[static_cast<std::size_t>(position - 1)];
        SCOPED_TRACE(BoxName(box));
        const bool inductor = PositionKind(ladder, position) == ElementKind::Inductor;
        // For order 4, shunt-first, position 2 as an inductor this builds "4次 並列始まり L2 (μH)", the
        // name the table above expects for Text13.
        const std::string expected =
            std::to_string(order) + "次 " +
            (ladder == Ladder::SeriesFirst ? "直列始まり " : "並列始まり ") +
            (inductor ? "L" : "C") + std::to_string(position) + (inductor ? " (μH)" : " (pF)");
        EXPECT_EQ(SpokenBox(BoxNumber(box)), expected);
      }
    }
  }
}

TEST_F(AccessibleNamesTest, ButtonNamesFollowThePlans) {
  for (const LadderPlan& plan : AllPlans()) {
    SCOPED_TRACE(CommandName(plan.button));
    // Any family other than Bessel and Gaussian is expected to be spoken as 定K.
    const char* family = plan.family == Family::Bessel     ? "ベッセル"
                         : plan.family == Family::Gaussian ? "ガウシャン"
                                                           : "定K";
    // A Gaussian plan of order 5 expects "ガウシャン 5次", matching Command8 in the table above.
    EXPECT_EQ(SpokenButton(CommandNumber(plan.button)),
              std::string(family) + " " + std::to_string(plan.order) + "次");
  }
}

}  // namespace
}  // namespace vornel
