// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The response of one ladder of a design, for each value set: its
// characterisation (sweep, step response, figures), and the Monte Carlo
// spread, worked out by the analysis library from the design's own elements
// (values, kinds, positions) and terminations.

#include <optional>
#include <string>
#include <vector>

#include "analysis/characterise.h"
#include "analysis/ladder_circuit.h"
#include "analysis/monte_carlo.h"
#include "base/expected.h"
#include "cli/response_options.h"
#include "design/design.h"

namespace vornel::cli {

// The ladder `ladder` of `design` with the values of `set`, between the
// design's source and load resistances, lossless. Fails when the design has
// no such values (no standard series was asked for; a shown text that does
// not read as a positive number, as for a synthesised design without texts)
// or they make no usable ladder.
[[nodiscard]] Expected<analysis::LadderCircuit> ValueSetLadder(const Design& design, Ladder ladder,
                                                               ValueSet set);

// The sweep's frequencies in MHz: `options`' range, or f/100 to 10·f of the
// design frequency f, log or evenly spaced; the ends as given, the points
// between (and ends worked out from f) to 12 significant digits. Fails,
// naming the options, when the range is unusable (start ≥ stop, a log sweep
// from 0, ...).
[[nodiscard]] Expected<std::vector<double>> SweepMhz(const Design& design,
                                                     const ResponseOptions& options);

// One value set's results.
struct SetResponse {
  ValueSet set;
  std::string name;                         // "ideal", "shown", "E24"
  analysis::LadderCircuit circuit;          // with the losses
  analysis::Characterisation result;        // over the sweep, between the terminations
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
  analysis::MonteCarloReport report;  // with the band when a plot was asked for
};

struct ResponseAnalysis {
  Ladder ladder;
  double source_ohms;
  double load_ohms;
  std::optional<analysis::InductorQ> inductor_q;  // when inductor losses were asked for
  double esr_ohms = 0.0;
  std::vector<double> mhz;
  std::vector<double> step_ns;       // a plot's times: kStepSamples over StepSpanNs
  std::vector<SetResponse> sets;     // ideal, shown, standard, as far as they exist
  std::vector<OmittedSet> omitted;   // the others, with reasons
  std::optional<MonteCarloResult> monte_carlo;
};

// Which ladder of `design` the response is about: `chosen`, else the first
// the design fills.
[[nodiscard]] Ladder ResponseLadder(const Design& design, std::optional<Ladder> chosen);

// The step response's time span for a plot of `sets`, ns: twice the longest
// settling time of the sets (else ten times their largest group delay),
// rounded up to 1, 2, 2.5 or 5 times a power of ten.
[[nodiscard]] double StepSpanNs(const std::vector<SetResponse>& sets);

// The whole analysis of `ladder` of `design` over the frequencies `mhz`
// (SweepMhz). The standard set is analysed when `series` is given; Monte
// Carlo runs once around it then, around the ideal set otherwise, when
// `options` give a tolerance, with the band of its trials when a plot is
// asked for. Fails when the ideal set cannot be analysed (or has no cut-off
// to take an inductor's Q at by default), or Monte Carlo fails.
[[nodiscard]] Expected<ResponseAnalysis> AnalyseResponse(const Design& design, Ladder ladder,
                                                         std::vector<double> mhz,
                                                         const ResponseOptions& options,
                                                         std::optional<Series> series);

// The Monte Carlo options `options` ask for (tolerances, distribution,
// trials, random state, yield limit).
[[nodiscard]] analysis::MonteCarloOptions MonteCarloSettings(const ResponseOptions& options);

}  // namespace vornel::cli
