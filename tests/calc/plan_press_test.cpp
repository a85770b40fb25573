// SPDX-License-Identifier: GPL-3.0-or-later
// Whole presses: every plan run against a box set, checking the text of every
// box it writes and that no other box changes. The expected texts were worked
// out apart from this code, from the prototype values and the scaling
// formulas (ω = f ÷ (1 ÷ 6.28), L = (g ÷ ω) × R, C = ((g ÷ ω) ÷ R) × 1000000)
// in double precision, then 15 significant digits, then halves away from zero.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "calc/form_model.h"
#include "calc/plans.h"
#include "calc/run_ladder_plan.h"
#include "tests/support/worked_presses.h"

namespace vornel {

// Test parameters show as their button.
static void PrintTo(const LadderPlan& plan, std::ostream* os) { *os << CommandName(plan.button); }

namespace {

using enum Box;
using enum Command;

using vornel::testing::WorkedBox;
using vornel::testing::WorkedPress;
using vornel::testing::kWorkedPresses;

// Every box holds a text of its own before the press, so a stray write shows.
std::string Before(Box box) { return "before " + BoxName(box); }

FormTexts MarkedBoxes(std::string_view f, std::string_view r) {
  FormTexts boxes;
  for (int n = 3; n <= kBoxCount; ++n) boxes.SetText(BoxFromNumber(n).value(), Before(BoxFromNumber(n).value()));
  boxes.SetText(Text1, f);
  boxes.SetText(Text2, r);
  return boxes;
}

// The texts of all ninety boxes expected after a sequence of presses.
class ExpectedTexts {
 public:
  ExpectedTexts(std::string_view f, std::string_view r) {
    texts_[Text1] = f;
    texts_[Text2] = r;
    for (int n = 3; n <= kBoxCount; ++n) texts_[BoxFromNumber(n).value()] = Before(BoxFromNumber(n).value());
  }
  void Apply(const std::vector<WorkedBox>& written) {
    for (const WorkedBox& w : written) texts_[w.box] = w.text;
  }
  void Check(const FormModel& boxes) const {
    for (const auto& [box, text] : texts_) EXPECT_EQ(boxes.Text(box), text) << BoxName(box);
  }

 private:
  std::map<Box, std::string> texts_;
};

class WarningRecorder {
 public:
  Warn AsWarn() {
    return [this](std::string_view message) { messages_.emplace_back(message); };
  }
  const std::vector<std::string>& Messages() const { return messages_; }

 private:
  std::vector<std::string> messages_;
};

void RunPress(Command button, FormModel& boxes, WarningRecorder& warnings) {
  const LadderPlan* plan = FindPlan(button);
  ASSERT_NE(plan, nullptr) << CommandName(button);
  RunLadderPlan(*plan, boxes, warnings.AsWarn());
}

// The f = "10", R = "50" press of one button.
const WorkedPress& TenAndFifty(Command button) {
  for (const WorkedPress& press : kWorkedPresses) {
    if (press.button == button && press.f == "10" && press.r == "50") return press;
  }
  ADD_FAILURE() << "no f = 10, R = 50 row for " << CommandName(button);
  return kWorkedPresses.front();
}

class PlanPressTest : public ::testing::TestWithParam<WorkedPress> {};

TEST_P(PlanPressTest, WritesExactlyThePlansBoxes) {
  const WorkedPress& press = GetParam();
  FormTexts boxes = MarkedBoxes(press.f, press.r);
  WarningRecorder warnings;
  RunPress(press.button, boxes, warnings);
  EXPECT_TRUE(warnings.Messages().empty());

  ExpectedTexts expected(press.f, press.r);
  expected.Apply(press.boxes);
  expected.Check(boxes);
}

INSTANTIATE_TEST_SUITE_P(Presses, PlanPressTest, ::testing::ValuesIn(kWorkedPresses),
                         [](const ::testing::TestParamInfo<WorkedPress>& info) {
                           return std::string(info.param.name);
                         });

TEST(PlanPressTableTest, EveryPlanHasATenAndFiftyPressOverAllItsBoxes) {
  for (const LadderPlan& plan : AllPlans()) {
    SCOPED_TRACE(CommandName(plan.button));
    const std::size_t drawings = plan.ladders == LadderFill::Both ? 2 : 1;
    EXPECT_EQ(TenAndFifty(plan.button).boxes.size(),
              drawings * static_cast<std::size_t>(plan.order));
  }
}

// The two warnings of each plan, spelled out here rather than taken from the
// tables under test.
struct Warnings {
  std::string_view frequency = "１ＭＨｚ以上再入力";
  std::string_view impedance = "１Ω以上再入力";
};

Warnings OwnWarnings(Command button) {
  Warnings w;
  if (button == Command21) w.frequency = "１ＭＨｚ以上再以上再入力";
  if (button == Command22) w.frequency = "１ＭＨ以上再入力";
  if (button == Command15) w.impedance = "１Ω以上を再入力";
  return w;
}

class RejectedInputTest : public ::testing::TestWithParam<LadderPlan> {};

// Out-of-range or unusable input: both warnings, frequency first, whichever
// value is wrong, and no box changes.
TEST_P(RejectedInputTest, WarnsTwiceAndWritesNothing) {
  const LadderPlan& plan = GetParam();
  const struct {
    std::string_view f, r;
  } inputs[] = {
      {"0.99", "50"},
      {"10", "0.5"},
      {"0.9999999999999999", "1"},
      {"1", "0.9999999999999999"},
      {"", "50"},
      {"10", ""},
      {"", ""},
      {"abc", "50"},
      {"MHz10", "50"},
      {"-10", "50"},
      {"10", "-50"},
      {"1E999", "50"},                 // beyond the double range
      {"10", "1E999"},
      {"&HFFFFFFFFFFFFFFFFFF", "50"},  // more than 64 bits
      {"10", "&H10000000000000000"},
      {"10", "1E-999"},                // reads as 0
      {"1E308", "50"},                 // ω = f ÷ (1 ÷ 6.28) overflows
      {"2.9E307", "50"},
      {"１", "０．５"},
  };
  const Warnings own = OwnWarnings(plan.button);
  for (const auto& in : inputs) {
    SCOPED_TRACE(::testing::Message() << "f = \"" << in.f << "\", R = \"" << in.r << "\"");
    FormTexts boxes = MarkedBoxes(in.f, in.r);
    WarningRecorder warnings;
    RunLadderPlan(plan, boxes, warnings.AsWarn());
    EXPECT_EQ(warnings.Messages(),
              (std::vector<std::string>{std::string(own.frequency), std::string(own.impedance)}));
    ExpectedTexts(in.f, in.r).Check(boxes);
  }
}

INSTANTIATE_TEST_SUITE_P(AllPlans, RejectedInputTest, ::testing::ValuesIn(AllPlans()),
                         [](const ::testing::TestParamInfo<LadderPlan>& info) {
                           return CommandName(info.param.button);
                         });

// An impedance near the top of the double range still gives finite values,
// so they are written in full: 15 significant digits, then zeros.
TEST(RunLadderPlanTest, HugeFiniteValuesAreWrittenInFull) {
  FormTexts boxes = MarkedBoxes("1", "1E308");
  WarningRecorder warnings;
  RunPress(Command18, boxes, warnings);
  EXPECT_TRUE(warnings.Messages().empty());
  ExpectedTexts expected("1", "1E308");
  // L = (1 ÷ 6.28) × 1E308 = 1.5923566878980891E307.
  const std::string inductance = "159235668789809" + std::string(293, '0') + ".";
  expected.Apply({{Text3, inductance}, {Text5, "."}});
  expected.Check(boxes);
}

// A later press of the same order overwrites only its own boxes; the rest
// keep the earlier results.
TEST(RunLadderPlanTest, BoxesOutsideThePlanKeepTheirText) {
  const struct {
    Command first, second;
  } sequences[] = {
      {Command6, Command20},   // Bessel 4 stays in the shunt-first drawing
      {Command1, Command18},   // Bessel 2 likewise
      {Command11, Command22},  // Gaussian 6 likewise
      {Command16, Command25},  // Bessel 9 stays in the series-first drawing
      {Command18, Command1},   // a plan of both drawings overwrites everything
      {Command17, Command16},
      {Command7, Command6},    // the whole-number box moves from Text18 to Text17
  };
  for (const auto& s : sequences) {
    SCOPED_TRACE(CommandName(s.first) + " then " + CommandName(s.second));
    FormTexts boxes = MarkedBoxes("10", "50");
    WarningRecorder warnings;
    RunPress(s.first, boxes, warnings);
    RunPress(s.second, boxes, warnings);
    EXPECT_TRUE(warnings.Messages().empty());
    ExpectedTexts expected("10", "50");
    expected.Apply(TenAndFifty(s.first).boxes);
    expected.Apply(TenAndFifty(s.second).boxes);
    expected.Check(boxes);
  }

}

// A rejected press leaves the results of the previous press in place.
TEST(RunLadderPlanTest, RejectedPressKeepsEarlierResults) {
  FormTexts boxes = MarkedBoxes("10", "50");
  WarningRecorder warnings;
  RunPress(Command1, boxes, warnings);
  boxes.SetText(Text1, "0.5");
  RunPress(Command2, boxes, warnings);
  EXPECT_EQ(warnings.Messages().size(), 2u);
  ExpectedTexts expected("0.5", "50");
  expected.Apply(TenAndFifty(Command1).boxes);
  expected.Check(boxes);
}

}  // namespace
}  // namespace vornel
