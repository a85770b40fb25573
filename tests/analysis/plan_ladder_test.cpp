// SPDX-License-Identifier: GPL-3.0-or-later
// The ladders built from the window's plans: "shown" values are exactly what
// a button press writes into the boxes, read back; "ideal" values are the
// element formula before any rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "design/plan_ladder.h"
#include "calc/number_text.h"
#include "calc/plans.h"
#include "calc/run_ladder_plan.h"

namespace vornel::analysis {
namespace {

struct Input {
  double mhz;
  double ohms;
  const char* mhz_text;
  const char* ohms_text;
};

constexpr Input kInputs[] = {{10, 50, "10", "50"}, {145, 75, "145", "75"}, {1.8, 600, "1.8", "600"}};

TEST(PlanLadderTest, ShownValuesAreTheBoxesOfAButtonPress) {
  for (const Input& in : kInputs) {
    for (const LadderPlan& plan : AllPlans()) {
      FormTexts boxes;
      boxes.SetText(Box::Text1, in.mhz_text);
      boxes.SetText(Box::Text2, in.ohms_text);
      RunLadderPlan(plan, boxes, [](std::string_view) { FAIL() << "no warning expected"; });
      for (const Ladder drawing : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
        if (!Fills(plan.ladders, drawing)) continue;
        SCOPED_TRACE(CommandName(plan.button) + (drawing == Ladder::SeriesFirst ? " series-first " : " shunt-first ") +
                     in.mhz_text + " MHz " + in.ohms_text + " ohms");
        const Expected<LadderCircuit> shown = PlanLadder(plan, drawing, in.mhz, in.ohms, ValueSet::Shown);
        const auto boxes_of_drawing = LadderBoxes(plan.order, drawing);
        bool zero = false;  // a box too small for its pattern shows "." and reads as 0
        for (const Box box : boxes_of_drawing) zero = zero || *NumericValue(boxes.Text(box)) == 0;
        if (zero) {
          EXPECT_FALSE(shown.has_value()) << "a part of 0 cannot be analysed";
          continue;
        }
        ASSERT_TRUE(shown.has_value()) << shown.error();
        EXPECT_EQ(shown->source_ohms, in.ohms);
        EXPECT_EQ(shown->load_ohms, in.ohms);
        ASSERT_EQ(shown->elements.size(), boxes_of_drawing.size());
        for (std::size_t k = 0; k < boxes_of_drawing.size(); ++k) {
          const Element& e = shown->elements[k];
          EXPECT_EQ(e.value, *NumericValue(boxes.Text(boxes_of_drawing[k])));
          const bool inductor = PositionKind(drawing, static_cast<int>(k) + 1) == ElementKind::Inductor;
          EXPECT_EQ(e.type, inductor ? ElementType::SeriesInductor : ElementType::ShuntCapacitor);
          EXPECT_FALSE(e.q.has_value());
          EXPECT_EQ(e.esr_ohms, 0.0);
        }
      }
    }
  }
}

TEST(PlanLadderTest, IdealValuesAreTheUnroundedFormula) {
  for (const Input& in : kInputs) {
    const double omega = in.mhz * 6.28;  // rad/µs, the window's scaling
    for (const LadderPlan& plan : AllPlans()) {
      const std::vector<ElementOutput> rows = ExpandPlan(plan);
      for (const Ladder drawing : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
        if (!Fills(plan.ladders, drawing)) continue;
        SCOPED_TRACE(CommandName(plan.button));
        const LadderCircuit ideal = *PlanLadder(plan, drawing, in.mhz, in.ohms, ValueSet::Ideal);
        const auto boxes_of_drawing = LadderBoxes(plan.order, drawing);
        for (std::size_t k = 0; k < ideal.elements.size(); ++k) {
          // The g of this box, with the plan's overrides.
          double g = 0;
          for (const ElementOutput& r : rows) {
            if (r.box == boxes_of_drawing[k]) g = r.g;
          }
          const bool inductor = ideal.elements[k].type == ElementType::SeriesInductor;
          const double expected = inductor ? g * in.ohms / omega : g / (omega * in.ohms) * 1e6;
          EXPECT_NEAR(ideal.elements[k].value / expected, 1, 1e-15);
        }
      }
    }
  }
  // Bessel order 2 shows its shunt capacitor (Text6) as a whole number;
  // the ideal value keeps the fraction.
  const LadderPlan& bessel2 = *FindPlan(Family::Bessel, 2);
  const LadderCircuit ideal = *PlanLadder(bessel2, Ladder::ShuntFirst, 10, 50, ValueSet::Ideal);
  const LadderCircuit shown = *PlanLadder(bessel2, Ladder::ShuntFirst, 10, 50, ValueSet::Shown);
  EXPECT_NEAR(ideal.elements[0].value, 2.147805 / (62.8 * 50) * 1e6, 1e-9);
  EXPECT_EQ(shown.elements[0].value, 684);
}

TEST(PlanLadderTest, DesignCutoffIsSixPointTwoEightOverTwoPi) {
  // 62.8 / 2π, from mpmath at 30 digits.
  EXPECT_NEAR(DesignCutoffMhz(10), 9.99493042617102708, 1e-14);
}

}  // namespace
}  // namespace vornel::analysis
