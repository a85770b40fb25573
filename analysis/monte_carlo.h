// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Monte Carlo analysis of part tolerances: every inductance and capacitance
// is drawn around its nominal value, trial by trial, and the spread of the
// cut-off, of the passband group-delay variation and of the step overshoot is
// reported.
//
// Repeatable: trial k draws from its own stream, started from the options'
// random_state and k, with a generator of this library (no std::
// distribution), so a run gives the same figures with any compiler and
// standard library; normal draws go through std::log, whose last bit is the
// only thing left to the platform's maths library.

#include <cstdint>
#include <span>
#include <vector>

#include "analysis/ladder_circuit.h"
#include "analysis/result.h"

namespace vornel::analysis {

enum class Distribution {
  Uniform,  // evenly anywhere within ± the tolerance
  Normal,   // σ = tolerance ÷ 3, redrawn when beyond ± the tolerance
};

inline constexpr int kMaxTrials = 1'000'000;

struct MonteCarloOptions {
  double inductor_tolerance_percent = 0.0;   // 0 ≤ t < 100
  double capacitor_tolerance_percent = 0.0;  // 0 ≤ t < 100
  Distribution distribution = Distribution::Uniform;
  int trials = 1000;                         // 1 .. kMaxTrials
  std::uint64_t random_state = 1;            // the same value gives the same trials
  // Frequencies at which the passband group delay is taken, equally spaced
  // from DC to the nominal ladder's cut-off (both included); at least 2.
  int delay_points = 201;
  // A trial passes when its cut-off lies within ± this many % of the
  // nominal ladder's cut-off; > 0.
  double cutoff_limit_percent = 5.0;
};

// What one trial (or the nominal ladder) measures.
struct TrialFigures {
  double cutoff_mhz;          // as CutoffMhz
  double delay_variation_ns;  // max − min group delay over the passband grid
  double overshoot_percent;   // as StepMetrics
};

// Minimum, 5th percentile, median, 95th percentile and maximum. Percentiles
// interpolate linearly between the sorted values at rank p·(N − 1).
struct Spread {
  double min;
  double p5;
  double median;
  double p95;
  double max;
};

struct MonteCarloReport {
  TrialFigures nominal;
  Spread cutoff_mhz;
  Spread delay_variation_ns;
  Spread overshoot_percent;
  double yield_percent;               // trials within the cut-off limit, in %
  std::vector<TrialFigures> trials;   // in trial order
};

// Nothing when `options` are usable, else what is wrong with them.
[[nodiscard]] Status Validate(const MonteCarloOptions& options);

// The ladder of trial `trial` (0-based): `nominal` with each inductance and
// capacitance scaled by its own draw, from the source end; losses stay as
// given (an inductor keeps its Q).
[[nodiscard]] Result<LadderCircuit> TrialLadder(const LadderCircuit& nominal,
                                                const MonteCarloOptions& options, int trial);

// Runs every trial. Fails on a bad ladder or options, or when the nominal
// ladder or a trial cannot be measured (no cut-off, or a step response that
// does not settle).
[[nodiscard]] Result<MonteCarloReport> RunMonteCarlo(const LadderCircuit& nominal,
                                                     const MonteCarloOptions& options);

// The 5 % and 95 % values, point by point, of a quantity across the trials.
struct Band {
  std::vector<double> p5;
  std::vector<double> p95;
};

struct MonteCarloBands {
  Band s21_db;          // at each frequency
  Band s11_db;          // at each frequency
  Band group_delay_ns;  // at each frequency
  Band step_volts;      // at each time
};

// The 5–95 % band of |S21|, |S11|, group delay (at `mhz`, each ≥ 0) and the
// step response (at `ns`) over the same trials as RunMonteCarlo, for plots.
// Memory grows with the trials, not with trials × points.
[[nodiscard]] Result<MonteCarloBands> RunMonteCarloBands(const LadderCircuit& nominal,
                                                         const MonteCarloOptions& options,
                                                         std::span<const double> mhz,
                                                         std::span<const double> ns);

// The Spread of `values` (non-empty); reorders them.
[[nodiscard]] Spread SpreadOf(std::span<double> values);

}  // namespace vornel::analysis
