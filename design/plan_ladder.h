// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Ladders of the window's designs: one drawing of one plan, designed for a
// frequency and impedance exactly as a button press computes it.

#include "analysis/ladder_circuit.h"
#include "base/expected.h"
#include "calc/ladder_plan.h"
#include "design/design.h"

namespace vornel {

// The cut-off a design for `mhz` aims at, MHz: the plans scale by ω = 6.28·f,
// so the true cut-off is f × 6.28 ÷ 2π, a little below f.
[[nodiscard]] double DesignCutoffMhz(double mhz);

// The `drawing` of `plan` designed for `mhz` (MHz) and `ohms`, between a
// source and a load of `ohms`, lossless, with the values of `set` (Ideal or
// Shown), as the
// engine computes them. Fails when the plan does not fill that drawing, the
// window would refuse the inputs (below 1), or a value is unusable (a shown
// text that reads as 0, say).
[[nodiscard]] Expected<analysis::LadderCircuit> PlanLadder(const LadderPlan& plan, Ladder drawing, double mhz,
                                               double ohms, ValueSet set);

}  // namespace vornel
