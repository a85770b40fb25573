// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Monte Carlo analysis of part tolerances: every inductance and capacitance
// (both parts of an LC pair, each with its own draw; resistors stay exact)
// is drawn around its nominal value, trial by trial; each trial is
// characterised (characterise.h), and the spread of the band edges, of the
// passband group-delay variation and of the step overshoot is reported,
// with, when a plot wants it, the 5–95 % band of the curves from the same
// trials.
//
// Repeatable: trial k draws from its own stream, started from the options'
// random_state and k, with a generator of this library (no std::
// distribution), so a run gives the same figures with any compiler and
// standard library; normal draws go through std::log, whose last bit is the
// only thing left to the platform's maths library.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "analysis/characterise.h"
#include "analysis/ladder_circuit.h"
#include "base/expected.h"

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
  // over the nominal ladder's passband grid (characterise.h: from DC to the
  // cut-off of a low-pass ladder), both ends included; at least 2.
  int delay_points = kDelayPoints;
  // A trial passes when each of its band edges (the cut-off of a low-pass
  // ladder) lies within ± this many % of the nominal ladder's; > 0.
  double cutoff_limit_percent = 5.0;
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

struct MonteCarloReport {
  Figures nominal;                    // every figure there
  Spread cutoff_mhz;                  // of a low-pass ladder; else of its lower edge
  Spread delay_variation_ns;
  Spread overshoot_percent;
  double yield_percent;               // trials with every edge within the limit, in %
  std::vector<Figures> trials;        // in trial order, every figure there
  std::optional<MonteCarloBands> bands;  // when frequencies or times were given
  std::optional<Spread> lower_edge_mhz;  // when the shape has one (BandEdges)
  std::optional<Spread> upper_edge_mhz;  // likewise; a low-pass ladder's cut-off
};

// Success when `options` are usable, else what is wrong with them.
[[nodiscard]] Status Validate(const MonteCarloOptions& options);

// The ladder of trial `trial` (0-based): `nominal` with each inductance and
// capacitance scaled by its own draw, from the source end; losses stay as
// given (an inductor keeps its Q).
[[nodiscard]] Expected<LadderCircuit> TrialLadder(const LadderCircuit& nominal,
                                                  const MonteCarloOptions& options, int trial);

// Runs every trial once. With frequencies `mhz` (each ≥ 0) or times `ns`,
// the report also holds the 5–95 % band of |S21|, |S11| and group delay at
// `mhz` and of the step response at `ns` over the same trials; memory grows
// with the trials, not with trials × points. Fails on a bad ladder or
// options, or when the nominal ladder or a trial lacks a figure (no edge,
// or a step response that does not settle), or a trial's shape differs.
[[nodiscard]] Expected<MonteCarloReport> RunMonteCarlo(const LadderCircuit& nominal,
                                                       const MonteCarloOptions& options,
                                                       std::span<const double> mhz = {},
                                                       std::span<const double> ns = {});

// The Spread of `values` (non-empty); reorders them.
[[nodiscard]] Spread SpreadOf(std::span<double> values);

}  // namespace vornel::analysis
