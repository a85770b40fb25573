// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The unit conversions of the program's own units: MHz, µs, ns, µH and pF,
// with ω in rad/µs so that µH times ω gives ohms and µF times ω siemens.

#include <numbers>

namespace vornel {

inline constexpr double kTwoPi = 2 * std::numbers::pi;
inline constexpr double kNanosecondsPerMicrosecond = 1000;
inline constexpr double kMicrofaradsPerPicofarad = 1e-6;
inline constexpr double kHertzPerMegahertz = 1e6;

}  // namespace vornel
