// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What vornel-ladder is asked to work out about a design's response, as read
// from its options: the sweep, the losses, the tolerances and the files.

#include <cstdint>
#include <optional>
#include <string_view>

#include "analysis/monte_carlo.h"
#include "design/design.h"

namespace vornel::cli {

// The most frequencies of a sweep and the most Monte Carlo trials the
// command line takes: enough for any plot or table, and a run that ends.
inline constexpr int kMaxCliPoints = 100'000;
inline constexpr int kMaxCliTrials = 100'000;

// Samples of the step response drawn in a plot.
inline constexpr int kStepSamples = 1001;

struct ResponseOptions {
  bool table = false;                          // --response: print the response
  std::optional<std::string_view> plot_path;   // --plot FILE.png|FILE.svg
  std::optional<std::string_view> touchstone_path;  // --touchstone FILE.s2p
  std::optional<ValueSet> touchstone_set;      // --touchstone-set; ideal when not given

  // The frequencies, MHz: from f/100 to 10·f when not given (SweepMhz).
  std::optional<double> start_mhz;
  std::optional<double> stop_mhz;
  int points = 201;
  // Equally spaced, or on a log scale; when not given, as suits the design
  // (LinearSweep).
  std::optional<bool> linear;
  bool sweep_given = false;

  // Losses: every inductor's Q at q_mhz (the ideal ladder's cut-off when not
  // given), every capacitor's ESR in ohms.
  std::optional<double> inductor_q;
  std::optional<double> q_mhz;
  std::optional<double> esr_ohms;

  // Monte Carlo, run when a tolerance is given.
  std::optional<double> inductor_tolerance_percent;
  std::optional<double> capacitor_tolerance_percent;
  analysis::Distribution distribution = analysis::Distribution::Uniform;
  int trials = 1000;
  std::uint64_t random_state = 1;
  double yield_limit_percent = 5.0;
  bool monte_carlo_settings_given = false;  // --distribution, --trials, ... given

  // Whether anything is asked of the response at all.
  [[nodiscard]] bool Wanted() const { return table || plot_path || touchstone_path; }
  // Whether tolerances are given, so Monte Carlo runs.
  [[nodiscard]] bool MonteCarlo() const {
    return inductor_tolerance_percent.has_value() || capacitor_tolerance_percent.has_value();
  }
};

}  // namespace vornel::cli
