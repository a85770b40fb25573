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

// The first ω (rad/µs) at which |S21|² falls to `level` or below, scanning
// from `start_omega` (> 0) upwards when `upward`, else downwards, in small
// steps, and then bisected to 1e-14 relative. When the level is already that
// low at the start, the scan first walks back until it is above. nullopt
// when no crossing is found within a factor of 1e51 either way.
[[nodiscard]] std::optional<double> CrossingOmega(const std::vector<ChainElement>& chain, double r1,
                                                  double r2, double level, double start_omega,
                                                  bool upward);

}  // namespace vornel::analysis::detail
