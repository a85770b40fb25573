// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/figure_of_response.h"

#include "base/number_format.h"
#include "cli/response_formats.h"

namespace vornel::cli {
namespace {

// The first line names the design for the analysed ladder, that ladder, the frequency and both
// terminations; the normalisation and loss texts follow after the line break, joined as they come.
std::string Title(const Design& design, const ResponseAnalysis& analysis) {
  return DesignName(design, analysis.ladder) + ", " + std::string(LadderName(analysis.ladder)) +
         " ladder, f = " + RoundTripText(design.frequency) + " MHz, R = " +
         TerminationText(analysis.source_ohms, analysis.load_ohms) + "\n" +
         NormalisationText(design, analysis) + LossText(analysis);
}

// The shown values are the chosen ones; a standard set is named by its series.
plot::CurveRole RoleOf(const SetResponse& set) {
  switch (set.set) {
    case ValueSet::Shown: return plot::CurveRole::Chosen;
    case ValueSet::Ideal: return plot::CurveRole::Ideal;
    // A standard set's name is read as a series name; a name that is not one falls back to the E24
    // role instead of failing the figure.
    case ValueSet::Standard: return plot::StandardRole(SeriesFromName(set.name).value_or(Series::E24));
  }
  // Reached only for a set kind outside the three cases, which is then drawn as the chosen values.
  return plot::CurveRole::Chosen;
}

}  // namespace

Expected<plot::ResponseFigure> FigureOfResponse(const Design& design, const ResponseAnalysis& analysis) {
  plot::ResponseFigure figure;
  figure.texts = {Title(design, analysis), "frequency (MHz)", "|S21| (dB)", "|S11| (dB)", "group delay (ns)",
                  "time after a 1 V source step (ns)", "load voltage (V)", "|S21|", "|S11|"};
  for (const SetResponse& s : analysis.sets) {
    // Every curve carries a step response, so one set without it fails the whole figure rather
    // than leaving a partial plot.
    if (!s.result.step) return Fail("no step response of the " + s.name + " values");
    const analysis::Response& sweep = s.result.sweep;
    // Both S-parameters go to dB here, and every set's step voltages are sampled at the same
    // analysis.step_ns times.
    figure.curves.push_back({s.name, RoleOf(s), sweep.mhz, analysis::Db(sweep.s21), analysis::Db(sweep.s11),
                             sweep.group_delay_ns, analysis.step_ns,
                             s.result.step->Volts(analysis.step_ns)});
  }
  // The first set's pass band sets the delay axis: the sets are drawn to be
  // compared with it.
  if (!analysis.sets.empty()) {
    if (const auto& edges = analysis.sets.front().result.figures.edges) figure.passband = analysis::PassbandOf(*edges);
  }
  figure.frequency_scale = analysis.linear_mhz ? plot::FrequencyScale::Linear : plot::FrequencyScale::Log;
  // The band is added only when Monte Carlo ran and its report holds bands; a run of 200 trials is
  // labelled "(200 trials)".
  if (const auto& mc = analysis.monte_carlo; mc && mc->report.bands) {
    figure.bands = plot::BandFigure(
        "Monte Carlo 5–95 % (" + std::to_string(mc->options.trials) + " trials)", *mc->report.bands,
        analysis.mhz, analysis.step_ns);
  }
  // Validation runs on the finished figure, so whatever the plot library refuses fails here with
  // its own error rather than at drawing time.
  if (Status drawable = plot::Validate(figure); !drawable) return tl::unexpected(drawable.error());
  return figure;
}

}  // namespace vornel::cli
