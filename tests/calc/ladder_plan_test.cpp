// SPDX-License-Identifier: GPL-3.0-or-later
// The shape of the plan tables and of their expansion into boxes: cheap
// invariants that catch a mistyped row.

#include "calc/ladder_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/plans.h"

namespace vornel {

// Test parameters show as their button.
static void PrintTo(const LadderPlan& plan, std::ostream* os) { *os << CommandName(plan.button); }

namespace {

using enum Box;
using enum Command;

// Plans are named by their button, both in traces and in the generated test names.
std::string PlanName(const LadderPlan& plan) { return CommandName(plan.button); }

// The 24 plans must own 24 distinct button numbers equal to 1..kCommandCount without 3, which
// holds only if kCommandCount is 25. insert(...).second is false on a repeated number.
TEST(PlanTableTest, TwentyFourPlansOnePerButtonButCommand3) {
  ASSERT_EQ(AllPlans().size(), 24u);
  EXPECT_EQ(BesselPlans().size(), 8u);
  EXPECT_EQ(GaussianPlans().size(), 8u);
  EXPECT_EQ(ConstantKPlans().size(), 8u);

  std::set<int> buttons;
  for (const LadderPlan& plan : AllPlans()) {
    EXPECT_TRUE(buttons.insert(CommandNumber(plan.button)).second)
        << PlanName(plan) << " owns two plans";
  }
  std::set<int> expected;
  for (int n = 1; n <= kCommandCount; ++n) {
    if (n != 3) expected.insert(n);
  }
  EXPECT_EQ(buttons, expected);

  EXPECT_EQ(FindPlan(Command3), nullptr);
  for (int n = 1; n <= kCommandCount; ++n) {
    const auto button = static_cast<Command>(n);
    const LadderPlan* plan = FindPlan(button);
    if (n == 3) continue;
    ASSERT_NE(plan, nullptr) << CommandName(button);
    EXPECT_EQ(plan->button, button);
  }
}

// Each family's table runs by order with no gaps from kMinOrder. With 8 entries and orders 2 to 9
// found by the wiring test, kMinOrder must be 2.
TEST(PlanTableTest, FamiliesKeepTheirOwnTables) {
  const struct {
    std::span<const LadderPlan> plans;
    Family family;
  } tables[] = {{BesselPlans(), Family::Bessel},
                {GaussianPlans(), Family::Gaussian},
                {ConstantKPlans(), Family::ConstantK}};
  for (const auto& table : tables) {
    int order = kMinOrder;
    for (const LadderPlan& plan : table.plans) {
      SCOPED_TRACE(PlanName(plan));
      EXPECT_EQ(plan.family, table.family);
      EXPECT_EQ(plan.order, order++);
    }
  }
}

// The window's buttons, order by order: Bessel, Gaussian, constant-K.
TEST(PlanTableTest, ButtonsAreWiredByFamilyAndOrder) {
  // Within an order the Bessel button usually comes just before the Gaussian one; order 5 is the
  // one row where Gaussian (Command8) precedes Bessel (Command9). Constant-K takes Command18 to
  // Command25.
  const struct {
    int order;
    Command bessel, gaussian, constant_k;
  } wiring[] = {
      {2, Command1, Command2, Command18},  {3, Command4, Command5, Command19},
      {4, Command6, Command7, Command20},  {5, Command9, Command8, Command21},
      {6, Command10, Command11, Command22}, {7, Command12, Command13, Command23},
      {8, Command14, Command15, Command24}, {9, Command16, Command17, Command25},
  };
  for (const auto& row : wiring) {
    SCOPED_TRACE(row.order);
    const struct {
      Family family;
      Command button;
    } cells[] = {{Family::Bessel, row.bessel},
                 {Family::Gaussian, row.gaussian},
                 {Family::ConstantK, row.constant_k}};
    for (const auto& cell : cells) {
      const LadderPlan* plan = FindPlan(cell.family, row.order);
      ASSERT_NE(plan, nullptr);
      EXPECT_EQ(plan->button, cell.button);
      // Lookup by button and lookup by family and order must return the same table entry, not just
      // an equal one.
      EXPECT_EQ(FindPlan(cell.button), plan);
    }
  }
  for (const Family family : {Family::Bessel, Family::Gaussian, Family::ConstantK}) {
    // The orders just outside kMinOrder..kMaxOrder have no plan.
    EXPECT_EQ(FindPlan(family, kMinOrder - 1), nullptr);
    EXPECT_EQ(FindPlan(family, kMaxOrder + 1), nullptr);
  }
}

TEST(PlanTableTest, PrototypeValuesHaveTheOrdersShape) {
  for (const LadderPlan& plan : AllPlans()) {
    SCOPED_TRACE(PlanName(plan));
    ASSERT_GE(plan.order, kMinOrder);
    ASSERT_LE(plan.order, kMaxOrder);
    ASSERT_EQ(plan.g.size(), static_cast<std::size_t>(plan.order));
    if (plan.family == Family::ConstantK) {
      // Half sections at the ends, full sections inside.
      for (std::size_t k = 0; k < plan.g.size(); ++k) {
        // Constant-K values are 1 at both ends and 2 inside, so order 4 gives 1, 2, 2, 1.
        const bool end = k == 0 || k + 1 == plan.g.size();
        EXPECT_EQ(plan.g[k], end ? 1.0 : 2.0) << "g" << k + 1;
      }
    } else {
      // g1 is the largest and the values fall towards gn.
      EXPECT_GT(plan.g.back(), 0.0);
      // Non-increasing from g1 with no equal neighbours means the values fall strictly.
      EXPECT_TRUE(std::is_sorted(plan.g.rbegin(), plan.g.rend()) &&
                  std::adjacent_find(plan.g.begin(), plan.g.end()) == plan.g.end());
      // For Bessel and Gaussian alike, g1 lies strictly between 2.0 and 2.3.
      EXPECT_GT(plan.g.front(), 2.0);
      EXPECT_LT(plan.g.front(), 2.3);
    }
  }
}

TEST(PlanTableTest, WarningTexts) {
  const std::string_view frequency = "１ＭＨｚ以上再入力";
  const std::string_view impedance = "１Ω以上再入力";
  // The shared constants are checked against literal texts. Every plan carries them except three
  // with their own variants: Command21 and Command22 in the frequency message, and Command15 in
  // the impedance message.
  EXPECT_EQ(kFrequencyMessage, frequency);
  EXPECT_EQ(kImpedanceMessage, impedance);
  for (const LadderPlan& plan : AllPlans()) {
    SCOPED_TRACE(PlanName(plan));
    std::string_view own_frequency = frequency;
    std::string_view own_impedance = impedance;
    if (plan.button == Command21) own_frequency = "１ＭＨｚ以上再以上再入力";
    if (plan.button == Command22) own_frequency = "１ＭＨ以上再入力";
    if (plan.button == Command15) own_impedance = "１Ω以上を再入力";
    EXPECT_EQ(plan.frequencyMessage, own_frequency);
    EXPECT_EQ(plan.impedanceMessage, own_impedance);
  }
}

// Which drawings each plan fills and which capacitor shows a whole number.
TEST(PlanTableTest, DrawingsAndWholeNumberBoxes) {
  // Bessel and Gaussian fill both drawings and name a whole-number capacitor box at orders 2 to 8,
  // but none at order 9. Constant-K names none; it fills only the series-first drawing at even
  // orders and only the shunt-first drawing at order 9.
  const struct {
    Command button;
    LadderFill ladders;
    std::optional<Box> whole;
  } rows[] = {
      {Command1, LadderFill::Both, Text6},    {Command4, LadderFill::Both, Text12},
      {Command6, LadderFill::Both, Text17},   {Command9, LadderFill::Both, Text30},
      {Command10, LadderFill::Both, Text42},  {Command12, LadderFill::Both, Text56},
      {Command14, LadderFill::Both, Text72},  {Command16, LadderFill::Both, std::nullopt},
      {Command2, LadderFill::Both, Text6},    {Command5, LadderFill::Both, Text12},
      {Command7, LadderFill::Both, Text18},   {Command8, LadderFill::Both, Text30},
      {Command11, LadderFill::Both, Text42},  {Command13, LadderFill::Both, Text56},
      {Command15, LadderFill::Both, Text72},  {Command17, LadderFill::Both, std::nullopt},
      {Command18, LadderFill::SeriesFirstOnly, std::nullopt},
      {Command19, LadderFill::Both, std::nullopt},
      {Command20, LadderFill::SeriesFirstOnly, std::nullopt},
      {Command21, LadderFill::Both, std::nullopt},
      {Command22, LadderFill::SeriesFirstOnly, std::nullopt},
      {Command23, LadderFill::Both, std::nullopt},
      {Command24, LadderFill::SeriesFirstOnly, std::nullopt},
      {Command25, LadderFill::ShuntFirstOnly, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(CommandName(row.button));
    const LadderPlan* plan = FindPlan(row.button);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->ladders, row.ladders);
    EXPECT_EQ(plan->wholeCapacitorBox, row.whole);
    if (!plan->wholeCapacitorBox) continue;
    // A capacitor of the shunt-first drawing: an odd position there.
    const auto shunt_first = LadderBoxes(plan->order, Ladder::ShuntFirst);
    // The box's index in the shunt-first list plus one is its position, and that position must
    // hold a capacitor.
    const auto at = std::find(shunt_first.begin(), shunt_first.end(), *plan->wholeCapacitorBox);
    ASSERT_NE(at, shunt_first.end());
    EXPECT_EQ(PositionKind(Ladder::ShuntFirst, static_cast<int>(at - shunt_first.begin()) + 1),
              ElementKind::Capacitor);
  }
}

// Each result box stands at exactly one position of one drawing; which one
// the presses show.
TEST(LadderBoxesTest, EveryResultBoxBelongsToExactlyOnePosition) {
  // Orders 2 to 9 in both drawings give 2 × (2 + 3 + … + 9) = 88 positions, each with its own box,
  // and together they must be boxes 3 to kBoxCount. With 90 boxes, Text1 and Text2 belong to no
  // ladder position.
  std::set<int> seen;
  for (int order = kMinOrder; order <= kMaxOrder; ++order) {
    for (const Ladder ladder : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
      const auto boxes = LadderBoxes(order, ladder);
      EXPECT_EQ(boxes.size(), static_cast<std::size_t>(order));
      for (const Box box : boxes) {
        EXPECT_TRUE(seen.insert(BoxNumber(box)).second) << BoxName(box) << " appears twice";
      }
    }
  }
  std::set<int> results;
  for (int n = 3; n <= kBoxCount; ++n) results.insert(n);
  EXPECT_EQ(seen, results);
  EXPECT_TRUE(LadderBoxes(kMinOrder - 1, Ladder::SeriesFirst).empty());
  EXPECT_TRUE(LadderBoxes(kMaxOrder + 1, Ladder::ShuntFirst).empty());
}

// A box exists only as Text1..Text90: numbers outside that range give none,
// and a box made by a cast is refused by the box set instead of reaching
// beyond it.
TEST(BoxTest, OnlyTheNinetyBoxesExist) {
  // Numbers map to boxes only in 1..90; zero, negative numbers and anything above 90 give nullopt.
  EXPECT_EQ(BoxFromNumber(1), Box::Text1);
  EXPECT_EQ(BoxFromNumber(90), Box::Text90);
  for (const int outside : {0, -1, 91, 255, 256}) {
    EXPECT_EQ(BoxFromNumber(outside), std::nullopt) << outside;
  }
  // FormTexts checks the box on both writing and reading and throws std::out_of_range outside
  // Text1..Text90. The (void) casts discard Text's result.
  FormTexts boxes;
  const auto beyond = static_cast<Box>(91);
  EXPECT_THROW(boxes.SetText(beyond, "x"), std::out_of_range);
  EXPECT_THROW((void)boxes.Text(beyond), std::out_of_range);
  EXPECT_THROW((void)boxes.Text(static_cast<Box>(0)), std::out_of_range);
}

// Positions count from the left end. Odd positions are inductors in the series-first drawing and
// capacitors in the shunt-first one, up to position 9.
TEST(LadderBoxesTest, PositionsAlternateFromTheLeftEnd) {
  EXPECT_EQ(PositionKind(Ladder::SeriesFirst, 1), ElementKind::Inductor);
  EXPECT_EQ(PositionKind(Ladder::SeriesFirst, 2), ElementKind::Capacitor);
  EXPECT_EQ(PositionKind(Ladder::SeriesFirst, 9), ElementKind::Inductor);
  EXPECT_EQ(PositionKind(Ladder::ShuntFirst, 1), ElementKind::Capacitor);
  EXPECT_EQ(PositionKind(Ladder::ShuntFirst, 2), ElementKind::Inductor);
  EXPECT_EQ(PositionKind(Ladder::ShuntFirst, 8), ElementKind::Inductor);
}

// The test is run once for each plan in AllPlans.
class ExpandPlanTest : public testing::TestWithParam<LadderPlan> {};

// Every filled position once, with the kind, g and pattern of the rule; the
// two overrides are the only departures.
TEST_P(ExpandPlanTest, OneRowPerFilledPosition) {
  const LadderPlan& plan = GetParam();
  const std::vector<ElementOutput> rows = ExpandPlan(plan);

  // The expected rows are rebuilt from the rule. For each drawing the plan fills, position p takes
  // box p-1 of LadderBoxes and g[p-1], with two decimals for an inductor and one for a capacitor.
  std::vector<ElementOutput> expected;
  for (const Ladder ladder : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
    if (!Fills(plan.ladders, ladder)) continue;
    const auto boxes = LadderBoxes(plan.order, ladder);
    for (int position = 1; position <= plan.order; ++position) {
      const Box box = boxes[static_cast<std::size_t>(position - 1)];
      const bool inductor = PositionKind(ladder, position) == ElementKind::Inductor;
      ElementOutput row{box, inductor ? ElementKind::Inductor : ElementKind::Capacitor,
                        plan.g[static_cast<std::size_t>(position - 1)],
                        inductor ? "###.##" : "####.#"};
      // Comparing a Box with the optional is false when the plan names no whole-number box.
      if (box == plan.wholeCapacitorBox) row.kind = ElementKind::WholeCapacitor;
      // These are the only two departures: Command14's Text61 shows one decimal, and Command17's
      // Text80 gets a g with one digit more than the table.
      if (plan.button == Command14 && box == Text61) row.pattern = "###.#";
      if (plan.button == Command17 && box == Text80) row.g = 0.3973321;
      expected.push_back(row);
    }
  }

  // Matching sizes, plus each row naming a distinct box that the expectation holds, makes the rows
  // match the expectation box for box, in any order.
  ASSERT_EQ(rows.size(), expected.size());
  std::set<int> named;
  for (const ElementOutput& row : rows) {
    SCOPED_TRACE(BoxName(row.box));
    EXPECT_TRUE(named.insert(BoxNumber(row.box)).second) << "named twice";
    const auto match = std::find_if(expected.begin(), expected.end(),
                                    [&](const ElementOutput& e) { return e.box == row.box; });
    ASSERT_NE(match, expected.end()) << "outside the plan's drawings";
    EXPECT_EQ(row.kind, match->kind);
    // The comparison is exact because the g values are copied from the table, not computed.
    EXPECT_EQ(row.g, match->g);
    EXPECT_EQ(row.pattern, match->pattern);
  }
  const auto wholes = std::count_if(rows.begin(), rows.end(), [](const ElementOutput& r) {
    return r.kind == ElementKind::WholeCapacitor;
  });
  // A plan with a whole-number box yields exactly one such row, even when it fills both drawings.
  EXPECT_EQ(wholes, plan.wholeCapacitorBox ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(AllPlans, ExpandPlanTest, testing::ValuesIn(AllPlans()),
                         [](const testing::TestParamInfo<LadderPlan>& info) {
                           return PlanName(info.param);
                         });

TEST(ExpandPlanTest, TheTwoOverrides) {
  // Returns the first expanded row for the box, or nullopt when the plan fills no position with
  // it.
  const auto row_of = [](Command button, Box box) -> std::optional<ElementOutput> {
    for (const ElementOutput& row : ExpandPlan(*FindPlan(button))) {
      if (row.box == box) return row;
    }
    return std::nullopt;
  };
  // Bessel order 8: Text61 (shunt-first position 2) shows one decimal.
  const auto text61 = row_of(Command14, Text61);
  ASSERT_TRUE(text61);
  EXPECT_EQ(text61->kind, ElementKind::Inductor);
  EXPECT_EQ(text61->pattern, "###.#");
  // Only the pattern changes here; g stays the table value.
  EXPECT_EQ(text61->g, 1.095559);
  // Text65 is a capacitor position, so it keeps the capacitor pattern.
  EXPECT_EQ(row_of(Command14, Text65)->pattern, "####.#");  // its series-first twin
  EXPECT_EQ(row_of(Command14, Text62)->pattern, "###.##");

  // Gaussian order 9: Text80 (shunt-first position 6) has one digit more
  // than its series-first twin Text84.
  const auto text80 = row_of(Command17, Text80);
  ASSERT_TRUE(text80);
  EXPECT_EQ(text80->kind, ElementKind::Inductor);
  EXPECT_EQ(text80->g, 0.3973321);
  EXPECT_EQ(text80->pattern, "###.##");
  // The series-first twin and the table itself keep 0.397332; only the shunt-first row gets the
  // longer value.
  EXPECT_EQ(row_of(Command17, Text84)->g, 0.397332);
  EXPECT_EQ(FindPlan(Command17)->g[5], 0.397332);

  // The same boxes in the other families follow the rule.
  EXPECT_EQ(row_of(Command15, Text61)->pattern, "###.##");
  EXPECT_EQ(row_of(Command16, Text80)->g, 0.510778);
  EXPECT_EQ(row_of(Command25, Text80)->g, 2.0);
}

}  // namespace
}  // namespace vornel
