// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The half-power search on prepared chain elements, shared with Monte Carlo.
// Internal to the library.

#include <optional>
#include <vector>

#include "analysis/chain.h"

namespace vornel::analysis::detail {

// A rough angular frequency (rad/µs) near where `chain` starts to cut off
// between r1 and r2: the inverse of the sum of its time constants.
[[nodiscard]] double RoughCutoffOmega(const std::vector<ChainElement>& chain, double r1, double r2);

// The lowest ω (rad/µs) at which |S21|² falls to half its DC value, searched
// upwards from `start_omega` (> 0) in small steps and then bisected; nullopt
// when it never does.
[[nodiscard]] std::optional<double> HalfPowerOmega(const std::vector<ChainElement>& chain,
                                                   double r1, double r2, double start_omega);

}  // namespace vornel::analysis::detail
