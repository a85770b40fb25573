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

// A band-pass or band-stop design no wider than this share of its centre
// frequency is swept evenly, over kNarrowSpan bandwidths on either side of
// its centre: on a log scale its band would be a sliver.
inline constexpr double kNarrowBand = 0.25;
inline constexpr double kNarrowSpan = 3.0;

// Whether the sweep is evenly spaced: as `options` say, else for a narrow
// band-pass or band-stop (kNarrowBand) only.
[[nodiscard]] bool LinearSweep(const Design& design, const ResponseOptions& options);

// The sweep's frequencies in MHz: `options`' range, or by default f/100 to
// 10·f of the design frequency f (a band's lower edge/100 to 10 × its upper
// edge; a narrow band's centre ± kNarrowSpan bandwidths), spaced as
// LinearSweep says; the ends as given, the points between (and ends worked
// out from f) to 12 significant digits. Fails, naming the options, when the
// range is unusable (start ≥ stop, a log sweep from 0, ...).
[[nodiscard]] Expected<std::vector<double>> SweepMhz(const Design& design,
                                                     const ResponseOptions& options);

// One value set's results.
struct SetResponse {
  ValueSet set;
  std::string name;                         // "ideal", "shown", "E24"
  analysis::LadderCircuit circuit;          // with the losses
  analysis::Characterisation result;        // over the sweep, between the terminations
  // A ripple-edge design's ripple edges (RippleEdgeDb): where these values
  // leave the ripple; none for other designs, or when they never do.
  std::optional<analysis::BandEdges> ripple_edges;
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
  bool linear_mhz = false;           // mhz is evenly spaced (LinearSweep), else on a log scale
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
