// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Frequency sweeps: S-parameters and exact group delay of a ladder at any list
// of frequencies, and the usual frequency lists.

#include <optional>
#include <span>
#include <vector>

#include "analysis/ladder_circuit.h"
#include "analysis/response.h"
#include "base/expected.h"

namespace vornel::analysis {

// The most points a frequency list may have.
inline constexpr int kMaxSweepPoints = 1'000'000;

// `points` frequencies in MHz from `min_mhz` to `max_mhz`, both included,
// equally spaced. Fails unless 0 ≤ min < max, both finite, and 2 ≤ points ≤
// kMaxSweepPoints.
[[nodiscard]] Expected<std::vector<double>> LinearMhz(double min_mhz, double max_mhz, int points);

// As LinearMhz, but equally spaced on a log scale; needs 0 < min.
[[nodiscard]] Expected<std::vector<double>> LogMhz(double min_mhz, double max_mhz, int points);

struct SweepOptions {
  // Refer both ports to this impedance (ohms) instead of the ladder's own
  // source and load resistances, as a single-impedance network file needs.
  std::optional<double> reference_ohms;
};

// The response of `ladder` at each frequency of `mhz` (each finite and ≥ 0,
// in any order). The group delay is −d(arg S21)/dω from the derivative of the
// chain product, not from differences. Where an arm blocks (a series
// capacitor at DC, a lossless notch) S21 is exactly 0, S11 and S22 are their
// limits there, and the group delay is that of the rest of the phase, whose
// step of π at a notch has no slope. Fails on an invalid ladder or
// reference, a bad frequency, or a response beyond the double range.
[[nodiscard]] Expected<Response> Sweep(const LadderCircuit& ladder, std::span<const double> mhz,
                                     const SweepOptions& options = {});

}  // namespace vornel::analysis
