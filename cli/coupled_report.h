// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How far a top-C coupled resonator band-pass, whose couplings hold at its
// centre only, falls from the ideal band-pass transform of its prototype.

#include "base/expected.h"
#include "design/design.h"

namespace vornel::cli {

// The check of `coupled` (a coupled resonator design) against `ideal` (the
// band-pass transform of the same prototype and edges): both ladders'
// edges found at the level the ideal one has at the asked lower edge, below
// its pass level, and |S21| compared at 201 frequencies between the asked
// edges. Fails when either ladder cannot be analysed or has no such edges.
[[nodiscard]] Expected<CoupledResonatorFigures::Check> CheckCoupledResonators(const Design& coupled,
                                                                               const Design& ideal);

}  // namespace vornel::cli
