// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/response_analysis.h"

#include <algorithm>
#include <cmath>

#include "analysis/cutoff.h"
#include "analysis/sweep.h"
#include "calc/number_text.h"
#include "cli/output_formats.h"

namespace vornel::cli {
namespace {

using analysis::LadderCircuit;
using analysis::Result;

// Points of the passband grid on which a set's group-delay variation is
// taken, as Monte Carlo takes a trial's.
constexpr int kDelayPoints = 201;

// The value of `e` in µH or pF in `set`, or why it has none.
Result<double> ElementValueIn(const DesignedElement& e, ValueSet set) {
  switch (set) {
    case ValueSet::Ideal: return Result<double>::Ok(e.value);
    case ValueSet::Shown: {
      const std::optional<double> shown = NumericValue(e.shown);
      if (!shown || !(*shown > 0) || !std::isfinite(*shown)) {
        return Result<double>::Fail(ElementDescription(e) + " shows no positive value");
      }
      return Result<double>::Ok(*shown);
    }
    case ValueSet::Standard:
      if (!e.standard) return Result<double>::Fail(ElementDescription(e) + " has no standard value");
      return Result<double>::Ok(Scaled(*e.standard));
  }
  return Result<double>::Fail("unknown value set");
}

// `circuit` with the losses `options` ask for; the Q's frequency is
// `q_mhz`.
LadderCircuit WithLosses(LadderCircuit circuit, const ResponseOptions& options, double q_mhz) {
  if (options.inductor_q) circuit = analysis::WithInductorQ(std::move(circuit), *options.inductor_q, q_mhz);
  if (options.esr_ohms) circuit = analysis::WithCapacitorEsr(std::move(circuit), *options.esr_ohms);
  return circuit;
}

// The largest minus the smallest group delay from DC to `cutoff_mhz`, ns.
std::optional<double> DelayVariation(const LadderCircuit& circuit, double cutoff_mhz) {
  const auto grid = analysis::LinearMhz(0, cutoff_mhz, kDelayPoints);
  if (!grid) return std::nullopt;
  const auto swept = analysis::Sweep(circuit, *grid);
  if (!swept) return std::nullopt;
  const auto [lo, hi] = std::minmax_element(swept->group_delay_ns.begin(), swept->group_delay_ns.end());
  return *hi - *lo;
}

// Everything about one set, or why it cannot be had.
Result<SetResponse> AnalyseSet(ValueSet set, std::string name, LadderCircuit circuit,
                               const std::vector<double>& mhz) {
  auto response = analysis::Sweep(circuit, mhz);
  if (!response) return Result<SetResponse>::Fail(response.error());
  SetResponse out{set, std::move(name), std::move(circuit), std::move(response).value(),
                  std::nullopt, std::nullopt, std::nullopt};
  if (const auto cutoff = analysis::CutoffMhz(out.circuit)) {
    out.cutoff_mhz = *cutoff;
    out.delay_variation_ns = DelayVariation(out.circuit, *cutoff);
  }
  if (const auto step = analysis::StepResponse::Of(out.circuit)) {
    if (const auto metrics = step->Metrics()) out.step = *metrics;
  }
  return Result<SetResponse>::Ok(std::move(out));
}

}  // namespace

Result<LadderCircuit> ValueSetLadder(const Design& design, Ladder ladder, ValueSet set) {
  using Out = Result<LadderCircuit>;
  const std::vector<DesignedElement> elements = LadderElements(design, ladder);
  if (elements.empty()) return Out::Fail("the design has no " + std::string(LadderName(ladder)) + " ladder");
  LadderCircuit circuit{SourceOhms(design), LoadOhms(design), {}};
  for (const DesignedElement& e : elements) {
    const Result<double> value = ElementValueIn(e, set);
    if (!value) return Out::Fail(value.error());
    circuit.elements.push_back({e.kind == ElementKind::Inductor ? analysis::ElementType::SeriesInductor
                                                                : analysis::ElementType::ShuntCapacitor,
                                *value, std::nullopt, 0.0});
  }
  if (const auto problem = analysis::Validate(circuit)) return Out::Fail(*problem);
  return Out::Ok(std::move(circuit));
}

Result<std::vector<double>> SweepMhz(const Design& design, const ResponseOptions& options) {
  const double start = options.start_mhz.value_or(design.frequency / 100);
  const double stop = options.stop_mhz.value_or(design.frequency * 10);
  if (!(start < stop)) {
    return Result<std::vector<double>>::Fail(
        "the sweep's start (" + RoundTripText(start) + " MHz" +
        (options.start_mhz ? "" : ", f/100") + ") is not below its stop (" + RoundTripText(stop) +
        " MHz" + (options.stop_mhz ? "" : ", 10 × f") + ")");
  }
  if (!options.linear && !(start > 0)) {
    return Result<std::vector<double>>::Fail("a log sweep cannot start at 0 MHz (give --linear)");
  }
  auto grid = options.linear ? analysis::LinearMhz(start, stop, options.points)
                             : analysis::LogMhz(start, stop, options.points);
  if (!grid) return Result<std::vector<double>>::Fail("unusable sweep: " + grid.error());
  // A range beyond what the chain can take in rad/µs shows as a failed
  // sweep later; the list itself must be finite throughout.
  if (!std::all_of(grid->begin(), grid->end(), [](double f) { return std::isfinite(f); })) {
    return Result<std::vector<double>>::Fail("the sweep lies beyond the double range");
  }
  return grid;
}

Ladder ResponseLadder(const Design& design, std::optional<Ladder> chosen) {
  if (chosen) return *chosen;
  return design.elements.empty() ? Ladder::SeriesFirst : design.elements.front().ladder;
}

analysis::MonteCarloOptions MonteCarloSettings(const ResponseOptions& options) {
  analysis::MonteCarloOptions settings;
  settings.inductor_tolerance_percent = options.inductor_tolerance_percent.value_or(0.0);
  settings.capacitor_tolerance_percent = options.capacitor_tolerance_percent.value_or(0.0);
  settings.distribution = options.distribution;
  settings.trials = options.trials;
  settings.random_state = options.random_state;
  settings.cutoff_limit_percent = options.yield_limit_percent;
  return settings;
}

Result<ResponseAnalysis> AnalyseResponse(const Design& design, Ladder ladder,
                                         std::vector<double> mhz, const ResponseOptions& options,
                                         std::optional<Series> series) {
  using Out = Result<ResponseAnalysis>;
  ResponseAnalysis out{ladder, SourceOhms(design), LoadOhms(design), std::nullopt,
                       options.esr_ohms.value_or(0.0), std::move(mhz), {}, {}, std::nullopt};

  const Result<LadderCircuit> ideal = ValueSetLadder(design, ladder, ValueSet::Ideal);
  if (!ideal) return Out::Fail("cannot analyse the ideal values: " + ideal.error());
  if (options.inductor_q) {
    double q_mhz = 0;
    if (options.q_mhz) {
      q_mhz = *options.q_mhz;
    } else {
      // The Q is stated at the lossless ideal ladder's own cut-off.
      const Result<double> cutoff = analysis::CutoffMhz(*ideal);
      if (!cutoff) return Out::Fail("cannot find the cut-off to take the Q at: " + cutoff.error());
      q_mhz = *cutoff;
    }
    out.inductor_q = analysis::InductorQ{*options.inductor_q, q_mhz};
  }
  const double q_mhz = out.inductor_q ? out.inductor_q->mhz : 0.0;

  // A synthesised design has no box and so no shown texts.
  std::vector<std::pair<ValueSet, std::string>> wanted = {{ValueSet::Ideal, "ideal"}};
  if (!design.synthesised) wanted.emplace_back(ValueSet::Shown, "shown");
  if (series) wanted.emplace_back(ValueSet::Standard, std::string(SeriesName(*series)));
  for (auto& [set, name] : wanted) {
    const Result<LadderCircuit> lossless = ValueSetLadder(design, ladder, set);
    Result<SetResponse> analysed =
        lossless ? AnalyseSet(set, name, WithLosses(*lossless, options, q_mhz), out.mhz)
                 : Result<SetResponse>::Fail(lossless.error());
    if (analysed) {
      out.sets.push_back(std::move(analysed).value());
    } else if (set == ValueSet::Ideal) {
      return Out::Fail("cannot analyse the ideal values: " + analysed.error());
    } else {
      out.omitted.push_back({name, analysed.error()});
    }
  }

  if (options.MonteCarlo()) {
    const ValueSet around = series ? ValueSet::Standard : ValueSet::Ideal;
    const auto nominal = std::find_if(out.sets.begin(), out.sets.end(),
                                      [&](const SetResponse& s) { return s.set == around; });
    if (nominal == out.sets.end()) return Out::Fail("Monte Carlo has no nominal values to start from");
    const analysis::MonteCarloOptions settings = MonteCarloSettings(options);
    auto report = analysis::RunMonteCarlo(nominal->circuit, settings);
    if (!report) return Out::Fail("Monte Carlo failed: " + report.error());
    out.monte_carlo = MonteCarloResult{nominal->name, settings, std::move(report).value()};
  }
  return Out::Ok(std::move(out));
}

}  // namespace vornel::cli
