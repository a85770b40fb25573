// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/plan_ladder.h"

#include <algorithm>
#include <numbers>
#include <vector>

#include "calc/number_text.h"
#include "calc/run_ladder_plan.h"

namespace vornel::analysis {

// Builds a ladder circuit from a plan's computed element values. PlanLadder checks that the plan
// fills the drawing, gets its inputs from PlanInputsFor and its values from ComputePlan, then
// takes each box's value in the drawing's order, either exact or as read from its shown text. It
// finishes by passing those values to AlternatingLadder with both terminations set to `ohms`.
// DesignCutoffMhz scales a frequency by a fixed factor.
double DesignCutoffMhz(double mhz) { return mhz * 6.28 / (2 * std::numbers::pi); }

Result<LadderCircuit> PlanLadder(const LadderPlan& plan, Ladder drawing, double mhz, double ohms,
                                 ValueSet set) {
  using Out = Result<LadderCircuit>;
  if (!Fills(plan.ladders, drawing)) return Out::Fail("this plan does not fill that drawing");
  // The engine's own reading rule, ω and element values: nothing is
  // recomputed here.
  const std::optional<PlanInputs> inputs = PlanInputsFor(mhz, ohms);
  if (!inputs) return Out::Fail("the window would refuse these inputs");
  const auto computed = ComputePlan(plan, *inputs);
  if (!computed) return Out::Fail("a value of this design lies beyond the double range");

  std::vector<double> values;
  // Boxes are visited in the drawing's order, so each value lands at its own position; a box
  // without a computed value fails rather than shifting later values.
  for (const Box box : LadderBoxes(plan.order, drawing)) {
    const auto e = std::find_if(computed->begin(), computed->end(),
                                [box](const ComputedElement& c) { return c.output.box == box; });
    if (e == computed->end()) return Out::Fail("the plan has no value for " + BoxName(box));
    if (set == ValueSet::Ideal) {
      values.push_back(e->exact);
    } else {
      // Other value sets use the rounded text as displayed, so the circuit matches what is shown;
      // text that NumericValue cannot read fails the whole plan.
      const std::optional<double> shown = NumericValue(e->text);
      if (!shown) return Out::Fail(BoxName(box) + " shows an unreadable value");
      values.push_back(*shown);
    }
  }
  // Only the first element's type is chosen here, from the drawing.
  const ElementType first = drawing == Ladder::SeriesFirst ? ElementType::SeriesInductor
                                                           : ElementType::ShuntCapacitor;
  Out ladder = AlternatingLadder(first, values, ohms, ohms);
  if (!ladder) return Out::Fail("the design for these inputs is unusable: " + ladder.error());
  return ladder;
}

}  // namespace vornel::analysis
