// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The engine behind every calculation button.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/form_model.h"
#include "calc/ladder_plan.h"

namespace vornel {

// Shows one warning and returns once the user has dismissed it.
using Warn = std::function<void(std::string_view message)>;

// Reads Text1 (MHz) and Text2 (ohms), computes every element of `plan` and
// writes its text into the plan's boxes; no other box is touched.
// When either input is below 1, unreadable, or leads to a value beyond the
// double range, calls `warn` with the plan's frequency message, then with its
// impedance message, and writes nothing.
void RunLadderPlan(const LadderPlan& plan, FormModel& boxes, const Warn& warn);

// f (MHz) and R (ohms) as read from Text1 and Text2, and ω = f ÷ (1 ÷ 6.28).
struct PlanInputs {
  double frequency;
  double impedance;
  double omega;
};

// The two input texts as the engine reads them. nullopt when the window
// would warn instead: either is below 1, unreadable, or beyond the double
// range, or ω is.
[[nodiscard]] std::optional<PlanInputs> ReadPlanInputs(std::string_view frequency,
                                                       std::string_view impedance);

// The inputs for f (MHz) and R (ohms) already read, under the same rule.
[[nodiscard]] std::optional<PlanInputs> PlanInputsFor(double frequency, double impedance);

// The value shown for one element, in µH or pF, before formatting. `omega` is
// f ÷ (1 ÷ 6.28) with f in MHz; `r` is in ohms. A WholeCapacitor's value is
// already rounded to a whole number.
[[nodiscard]] double ElementValue(ElementKind kind, double g, double omega, double r);

// One box of a computed plan.
struct ComputedElement {
  ElementOutput output;
  double exact;      // µH or pF, never rounded (a WholeCapacitor's too)
  std::string text;  // the box's new text
};

// Every box of the expanded plan with its value and text, in ExpandPlan's
// order. nullopt when any value lies beyond the double range.
[[nodiscard]] std::optional<std::vector<ComputedElement>> ComputePlan(const LadderPlan& plan,
                                                                      const PlanInputs& inputs);

}  // namespace vornel
