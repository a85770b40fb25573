// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/plan_ladder.h"

#include <algorithm>
#include <numbers>
#include <vector>

#include "calc/number_text.h"
#include "calc/run_ladder_plan.h"

namespace vornel::analysis {

double DesignCutoffMhz(double mhz) { return mhz * 6.28 / (2 * std::numbers::pi); }

Result<LadderCircuit> PlanLadder(const LadderPlan& plan, Ladder drawing, double mhz, double ohms,
                                 ValueSet set) {
  using Out = Result<LadderCircuit>;
  if (!Fills(plan.ladders, drawing)) return Out::Fail("this plan does not fill that drawing");
  // The window's own scaling, in its own order of operations.
  const double omega = mhz / (1 / 6.28);
  const std::vector<ElementOutput> rows = ExpandPlan(plan);

  std::vector<double> values;
  for (const Box box : LadderBoxes(plan.order, drawing)) {
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [box](const ElementOutput& r) { return r.box == box; });
    if (row == rows.end()) return Out::Fail("the plan has no value for " + BoxName(box));
    if (set == ValueSet::Ideal) {
      const ElementKind exact =
          row->kind == ElementKind::WholeCapacitor ? ElementKind::Capacitor : row->kind;
      values.push_back(ElementValue(exact, row->g, omega, ohms));
    } else {
      const std::string text = FormatPattern(ElementValue(row->kind, row->g, omega, ohms), row->pattern);
      const std::optional<double> shown = NumericValue(text);
      if (!shown) return Out::Fail(BoxName(box) + " shows an unreadable value");
      values.push_back(*shown);
    }
  }
  const ElementType first = drawing == Ladder::SeriesFirst ? ElementType::SeriesInductor
                                                           : ElementType::ShuntCapacitor;
  Out ladder = AlternatingLadder(first, values, ohms, ohms);
  if (!ladder) return Out::Fail("the design for these inputs is unusable: " + ladder.error());
  return ladder;
}

}  // namespace vornel::analysis
