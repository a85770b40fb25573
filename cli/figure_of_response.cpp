// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/figure_of_response.h"

#include <algorithm>
#include <cmath>

#include "analysis/plan_ladder.h"
#include "analysis/step_response.h"
#include "cli/output_formats.h"
#include "cli/response_formats.h"

namespace vornel::cli {
namespace {

using Out = analysis::Result<plot::ResponseFigure>;

// clang-format off
// Steps of a "round" span within one decade, ascending.
static constexpr double kRoundSteps[] = {1.0, 2.0, 2.5, 5.0, 10.0};
// clang-format on

// The smallest round number (kRoundSteps times a power of ten) ≥ `value` > 0.
double RoundUp(double value) {
  const double decade = std::pow(10.0, std::floor(std::log10(value)));
  for (const double step : kRoundSteps) {
    if (step * decade >= value) return step * decade;
  }
  return 10 * decade;
}

std::string Title(const Design& design, const ResponseAnalysis& analysis) {
  std::string title = DesignName(design, analysis.ladder) + ", " +
                      std::string(LadderName(analysis.ladder)) + " ladder, f = " +
                      RoundTripText(design.frequency) + " MHz, R = " +
                      TerminationText(analysis.source_ohms, analysis.load_ohms) + "\n";
  if (design.plan) {
    title += "normalised to cut-off = f × 6.28 ÷ 2π = " +
             ShortText(analysis::DesignCutoffMhz(design.frequency)) + " MHz; ";
  }
  return title + LossText(analysis);
}

}  // namespace

double StepSpanNs(const ResponseAnalysis& analysis) {
  double settling = 0, delay = 0;
  for (const SetResponse& s : analysis.sets) {
    if (s.step) settling = std::max(settling, s.step->settling_ns);
    for (const double d : s.response.group_delay_ns) delay = std::max(delay, d);
  }
  const double span = settling > 0 ? 2 * settling : 10 * delay;
  return span > 0 && std::isfinite(span) ? RoundUp(span) : 1.0;
}

analysis::Result<plot::ResponseFigure> FigureOfResponse(const Design& design,
                                                        const ResponseAnalysis& analysis) {
  plot::ResponseFigure figure;
  figure.texts = {Title(design, analysis), "frequency (MHz)", "magnitude (dB)", "group delay (ns)",
                  "time after a 1 V source step (ns)", "load voltage (V)", "|S21|", "|S11|"};

  const double span = StepSpanNs(analysis);
  std::vector<double> times(kStepSamples);
  for (int i = 0; i < kStepSamples; ++i) times[i] = span * i / (kStepSamples - 1);

  for (const SetResponse& s : analysis.sets) {
    const auto step = analysis::StepResponse::Of(s.circuit);
    if (!step) return Out::Fail("no step response of the " + s.name + " values: " + step.error());
    figure.curves.push_back({s.name, s.response.mhz, analysis::Db(s.response.s21),
                             analysis::Db(s.response.s11), s.response.group_delay_ns, times,
                             step->Volts(times)});
  }
  if (const auto& mc = analysis.monte_carlo) {
    const auto nominal = std::find_if(analysis.sets.begin(), analysis.sets.end(),
                                      [&](const SetResponse& s) { return s.name == mc->around; });
    if (nominal == analysis.sets.end()) return Out::Fail("no nominal values for the band");
    const auto bands = analysis::RunMonteCarloBands(nominal->circuit, mc->options, analysis.mhz, times);
    if (!bands) return Out::Fail("no Monte Carlo band: " + bands.error());
    figure.bands = plot::FigureBands{
        "Monte Carlo 5–95 % (" + std::to_string(mc->options.trials) + " trials)",
        analysis.mhz,
        {bands->s21_db.p5, bands->s21_db.p95},
        {bands->s11_db.p5, bands->s11_db.p95},
        {bands->group_delay_ns.p5, bands->group_delay_ns.p95},
        times,
        {bands->step_volts.p5, bands->step_volts.p95}};
  }
  if (const auto problem = plot::Validate(figure)) return Out::Fail(*problem);
  return Out::Ok(std::move(figure));
}

}  // namespace vornel::cli
