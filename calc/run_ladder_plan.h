#pragma once

// The engine behind every calculation button.

#include <functional>
#include <string_view>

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

// The value shown for one element, in µH or pF, before formatting. `omega` is
// f ÷ (1 ÷ 6.28) with f in MHz; `r` is in ohms.
[[nodiscard]] double ElementValue(ElementKind kind, double g, double omega, double r);

}  // namespace vornel
