// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The response of one ladder of a design, for each value set: the sweep, the
// cut-off, the step response and its figures, and the Monte Carlo spread,
// worked out by the analysis library from the design's own elements (values,
// kinds, positions) and terminations.

#include <optional>
#include <string>
#include <vector>

#include "analysis/ladder_circuit.h"
#include "analysis/monte_carlo.h"
#include "analysis/response.h"
#include "analysis/result.h"
#include "analysis/step_response.h"
#include "cli/design.h"
#include "cli/response_options.h"

namespace vornel::cli {

// The ladder `ladder` of `design` with the values of `set`, between the
// design's source and load resistances, lossless. Fails when the design has
// no such values (no standard series was asked for; a shown text that does
// not read as a positive number, as for a synthesised design without texts)
// or they make no usable ladder.
[[nodiscard]] analysis::Result<analysis::LadderCircuit> ValueSetLadder(const Design& design,
                                                                       Ladder ladder,
                                                                       ValueSet set);

// The sweep's frequencies in MHz: `options`' range, or f/100 to 10·f of the
// design frequency f, log or evenly spaced. Fails, naming the options, when
// the range is unusable (start ≥ stop, a log sweep from 0, ...).
[[nodiscard]] analysis::Result<std::vector<double>> SweepMhz(const Design& design,
                                                             const ResponseOptions& options);

// One value set's results.
struct SetResponse {
  ValueSet set;
  std::string name;                      // "ideal", "shown", "E24"
  analysis::LadderCircuit circuit;       // with the losses
  analysis::Response response;           // over the sweep, referred to the terminations
  std::optional<double> cutoff_mhz;      // none when the level never falls 3.0103 dB
  std::optional<analysis::StepMetrics> step;  // none when the response does not settle
  std::optional<double> delay_variation_ns;   // max − min group delay from DC to the cut-off
};

// A value set that could not be analysed, and why.
struct OmittedSet {
  std::string name;
  std::string reason;
};

// The Monte Carlo run around one value set.
struct MonteCarloResult {
  std::string around;  // the name of the nominal set
  analysis::MonteCarloOptions options;
  analysis::MonteCarloReport report;
};

struct ResponseAnalysis {
  Ladder ladder;
  double source_ohms;
  double load_ohms;
  std::optional<analysis::InductorQ> inductor_q;  // when inductor losses were asked for
  double esr_ohms = 0.0;
  std::vector<double> mhz;
  std::vector<SetResponse> sets;     // ideal, shown, standard, as far as they exist
  std::vector<OmittedSet> omitted;   // the others, with reasons
  std::optional<MonteCarloResult> monte_carlo;
};

// Which ladder of `design` the response is about: `chosen`, else the first
// the design fills.
[[nodiscard]] Ladder ResponseLadder(const Design& design, std::optional<Ladder> chosen);

// The whole analysis of `ladder` of `design` over the frequencies `mhz`
// (SweepMhz). The standard set is analysed when `series` is given; Monte
// Carlo runs around it then, around the ideal set otherwise, when `options`
// give a tolerance. Fails when the ideal set cannot be analysed (or has no
// cut-off to take an inductor's Q at by default), or Monte Carlo fails.
[[nodiscard]] analysis::Result<ResponseAnalysis> AnalyseResponse(const Design& design,
                                                                 Ladder ladder,
                                                                 std::vector<double> mhz,
                                                                 const ResponseOptions& options,
                                                                 std::optional<Series> series);

// The Monte Carlo options `options` ask for (tolerances, distribution,
// trials, random state, yield limit).
[[nodiscard]] analysis::MonteCarloOptions MonteCarloSettings(const ResponseOptions& options);

}  // namespace vornel::cli
