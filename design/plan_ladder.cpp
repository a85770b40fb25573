// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/plan_ladder.h"

#include <algorithm>
#include <vector>

#include "base/units.h"
#include "calc/number_text.h"
#include "calc/run_ladder_plan.h"

namespace vornel {

using analysis::ElementType;
using analysis::LadderCircuit;

// Because 6.28 is just below 2π, the cut-off is slightly below f; for example, 10 MHz gives about
// 9.99493 MHz.
double DesignCutoffMhz(double mhz) { return mhz * 6.28 / kTwoPi; }

Expected<LadderCircuit> PlanLadder(const LadderPlan& plan, Ladder drawing, double mhz, double ohms,
                                 ValueSet set) {
  if (!Fills(plan.ladders, drawing)) return Fail("this plan does not fill that drawing");
  // The engine's own reading rule, ω and element values: nothing is
  // recomputed here.
  const std::optional<PlanInputs> inputs = PlanInputsFor(mhz, ohms);
  // PlanInputsFor returns nullopt for inputs the window would refuse, and this function has no
  // fallback for them.
  if (!inputs) return Fail("the window would refuse these inputs");
  const auto computed = ComputePlan(plan, *inputs);
  if (!computed) return Fail("a value of this design lies beyond the double range");

  std::vector<double> values;
  // Each box of the drawing must have a computed value, in source-to-load order. A missing one
  // fails the whole ladder instead of being skipped.
  for (const Box box : LadderBoxes(plan.order, drawing)) {
    const auto e = std::find_if(computed->begin(), computed->end(),
                                [box](const ComputedElement& c) { return c.output.box == box; });
    if (e == computed->end()) return Fail("the plan has no value for " + BoxName(box));
    if (set == ValueSet::Ideal) {
      values.push_back(e->exact);
    } else if (set == ValueSet::Standard) {
      // Standard is refused because the engine's computed output carries no standard values.
      return Fail("a plan's drawing has no standard values of its own");
    } else {
      // Shown reads the box's text back as a number, so its rounding reaches the analysed circuit.
      const std::optional<double> shown = NumericValue(e->text);
      if (!shown) return Fail(BoxName(box) + " shows an unreadable value");
      values.push_back(*shown);
    }
  }
  // Only the first arm is chosen here; AlternatingLadder alternates from it, and the same ohms
  // terminate both the source and the load.
  const ElementType first = drawing == Ladder::SeriesFirst ? ElementType::SeriesInductor
                                                           : ElementType::ShuntCapacitor;
  Expected<LadderCircuit> ladder = analysis::AlternatingLadder(first, values, ohms, ohms);
  if (!ladder) return Fail("the design for these inputs is unusable: ", ladder.error());
  return ladder;
}

}  // namespace vornel
