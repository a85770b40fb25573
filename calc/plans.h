// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The twenty-four plans, keyed by the button that runs them.

#include <span>

#include "calc/ladder_plan.h"

namespace vornel {

[[nodiscard]] std::span<const LadderPlan> BesselPlans();     // orders 2..9
[[nodiscard]] std::span<const LadderPlan> GaussianPlans();   // orders 2..9
[[nodiscard]] std::span<const LadderPlan> ConstantKPlans();  // orders 2..9

// All twenty-four plans: Bessel, then Gaussian, then constant-K.
[[nodiscard]] std::span<const LadderPlan> AllPlans();

// The plan run by `button`; nullptr for Command3, which runs none.
[[nodiscard]] const LadderPlan* FindPlan(Command button);

// The plan of one family and order (2..9); nullptr outside that range.
[[nodiscard]] const LadderPlan* FindPlan(Family family, int order);

}  // namespace vornel
