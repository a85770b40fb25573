// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/response_analysis.h"

#include <algorithm>
#include <cmath>

#include "analysis/cutoff.h"
#include "analysis/sweep.h"
#include "base/number_format.h"
#include "calc/number_text.h"

namespace vornel::cli {
namespace {

using analysis::LadderCircuit;

// The significant digits of the frequencies between a sweep's ends: as many
// as a person reads, more only where neighbours would otherwise meet.
constexpr int kFrequencyDigits = 12;
constexpr int kDoubleDigits = 17;

// clang-format off
// Steps of a "round" span within one decade, ascending.
constexpr double kRoundSteps[] = {1.0, 2.0, 2.5, 5.0, 10.0};
// clang-format on

// The value of `e` in µH or pF in `set`, or why it has none.
Expected<double> ElementValueIn(const DesignedElement& e, ValueSet set) {
  switch (set) {
    case ValueSet::Ideal: return e.value;
    case ValueSet::Shown: {
      const std::optional<double> shown = NumericValue(e.shown);
      if (!shown || !(*shown > 0) || !std::isfinite(*shown)) {
        return Fail(ElementDescription(e) + " shows no positive value");
      }
      return *shown;
    }
    case ValueSet::Standard:
      if (!e.standard) return Fail(ElementDescription(e) + " has no standard value");
      return Scaled(*e.standard);
  }
  return Fail("unknown value set");
}

// `circuit` with the losses `options` ask for; the Q's frequency is
// `q_mhz`.
LadderCircuit WithLosses(LadderCircuit circuit, const ResponseOptions& options, double q_mhz) {
  if (options.inductor_q) circuit = analysis::WithInductorQ(std::move(circuit), *options.inductor_q, q_mhz);
  if (options.esr_ohms) circuit = analysis::WithCapacitorEsr(std::move(circuit), *options.esr_ohms);
  return circuit;
}

// The smallest round number (kRoundSteps times a power of ten) ≥ `value` > 0.
double RoundUp(double value) {
  const double decade = std::pow(10.0, std::floor(std::log10(value)));
  for (const double step : kRoundSteps) {
    if (step * decade >= value) return step * decade;
  }
  return 10 * decade;
}

// `grid` with every point but the given ends rounded to the fewest digits
// from kFrequencyDigits up that keep the points strictly ascending.
std::vector<double> Rounded(const std::vector<double>& grid, bool start_given, bool stop_given) {
  for (int digits = kFrequencyDigits; digits < kDoubleDigits; ++digits) {
    std::vector<double> rounded = grid;
    for (std::size_t k = 0; k < rounded.size(); ++k) {
      const bool given = (k == 0 && start_given) || (k + 1 == rounded.size() && stop_given);
      if (!given) rounded[k] = RoundedToDigits(rounded[k], digits);
    }
    if (std::adjacent_find(rounded.begin(), rounded.end(), std::greater_equal<>()) == rounded.end()) {
      return rounded;
    }
  }
  return grid;
}

// A band-pass or band-stop narrow enough to be swept around its centre.
bool NarrowBand(const Design& design) {
  return (design.band == Band::BandPass || design.band == Band::BandStop) &&
         BandwidthMhz(design) <= kNarrowBand * CentreMhz(design);
}

}  // namespace

Expected<LadderCircuit> ValueSetLadder(const Design& design, Ladder ladder, ValueSet set) {
  const std::vector<DesignedElement> elements = LadderElements(design, ladder);
  if (elements.empty()) return Fail("the design has no " + std::string(LadderName(ladder)) + " ladder");
  LadderCircuit circuit{SourceOhms(design), LoadOhms(design), {}};
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const DesignedElement& e = elements[i];
    const Expected<double> value = ElementValueIn(e, set);
    if (!value) return tl::unexpected(value.error());
    const analysis::ElementType type = BranchOf(e);
    // An LC pair is listed as its inductor, then its capacitor, at one position.
    const bool pair = analysis::HoldsInductor(type) && analysis::HoldsCapacitor(type);
    if (!pair) {
      circuit.elements.push_back({type, *value, std::nullopt, 0.0, 0.0});
      continue;
    }
    if (e.kind != ElementKind::Inductor || i + 1 == elements.size() || elements[i + 1].position != e.position ||
        elements[i + 1].kind != ElementKind::Capacitor) {
      return Fail("the LC pair at position " + std::to_string(e.position) + " is not whole");
    }
    const Expected<double> capacitance = ElementValueIn(elements[++i], set);
    if (!capacitance) return tl::unexpected(capacitance.error());
    circuit.elements.push_back({type, *value, std::nullopt, 0.0, *capacitance});
  }
  if (Status valid = analysis::Validate(circuit); !valid) return tl::unexpected(valid.error());
  return circuit;
}

bool LinearSweep(const Design& design, const ResponseOptions& options) {
  return options.linear.value_or(NarrowBand(design));
}

Expected<std::vector<double>> SweepMhz(const Design& design, const ResponseOptions& options) {
  // A band design's sweep spans both its edges; a narrow one's its skirts.
  const bool band = design.band != Band::LowPass;
  const bool narrow = NarrowBand(design);
  const double centre = narrow ? CentreMhz(design) : 0.0;
  const double span = narrow ? kNarrowSpan * BandwidthMhz(design) : 0.0;
  const double start = options.start_mhz.value_or(RoundedToDigits(
      narrow ? centre - span : (band ? design.lower_mhz : design.frequency) / 100, kFrequencyDigits));
  const double stop = options.stop_mhz.value_or(RoundedToDigits(
      narrow ? centre + span : (band ? design.upper_mhz : design.frequency) * 10, kFrequencyDigits));
  if (!(start < stop)) {
    // Each default end is named by what it was worked out from.
    const std::string from = narrow ? ", f0 − 3 × bandwidth" : band ? ", f1/100" : ", f/100";
    const std::string to = narrow ? ", f0 + 3 × bandwidth" : band ? ", 10 × f2" : ", 10 × f";
    return Fail("the sweep's start (" + ShortText(start) + " MHz" + (options.start_mhz ? "" : from) +
                    ") is not below its stop (" + ShortText(stop) + " MHz" + (options.stop_mhz ? "" : to) + ")",
                ErrorKind::Usage);
  }
  const bool linear = LinearSweep(design, options);
  if (!linear && !(start > 0)) {
    return Fail("a log sweep cannot start at 0 MHz (give --linear)", ErrorKind::Usage);
  }
  auto grid = linear ? analysis::LinearMhz(start, stop, options.points) : analysis::LogMhz(start, stop, options.points);
  if (!grid) return Fail("unusable sweep: ", Error{ErrorKind::Usage, grid.error().message});
  // A range beyond what the chain can take in rad/µs shows as a failed
  // sweep later; the list itself must be finite throughout.
  if (!std::all_of(grid->begin(), grid->end(), [](double f) { return std::isfinite(f); })) {
    return Fail("the sweep lies beyond the double range", ErrorKind::Usage);
  }
  return Rounded(*grid, options.start_mhz.has_value(), options.stop_mhz.has_value());
}

Ladder ResponseLadder(const Design& design, std::optional<Ladder> chosen) {
  if (chosen) return *chosen;
  return design.elements.empty() ? Ladder::SeriesFirst : design.elements.front().ladder;
}

double StepSpanNs(const std::vector<SetResponse>& sets) {
  double settling = 0, delay = 0;
  for (const SetResponse& s : sets) {
    if (s.result.figures.step) settling = std::max(settling, s.result.figures.step->settling_ns);
    for (const double d : s.result.sweep.group_delay_ns) delay = std::max(delay, d);
  }
  const double span = settling > 0 ? 2 * settling : 10 * delay;
  return span > 0 && std::isfinite(span) ? RoundUp(span) : 1.0;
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

Expected<ResponseAnalysis> AnalyseResponse(const Design& design, Ladder ladder,
                                           std::vector<double> mhz, const ResponseOptions& options,
                                           std::optional<Series> series) {
  ResponseAnalysis out{.ladder = ladder,
                       .source_ohms = SourceOhms(design),
                       .load_ohms = LoadOhms(design),
                       .inductor_q = std::nullopt,
                       .esr_ohms = options.esr_ohms.value_or(0.0),
                       .mhz = std::move(mhz),
                       .linear_mhz = LinearSweep(design, options),
                       .step_ns = {},
                       .sets = {},
                       .omitted = {},
                       .monte_carlo = std::nullopt};

  const Expected<LadderCircuit> ideal = ValueSetLadder(design, ladder, ValueSet::Ideal);
  if (!ideal) return Fail("cannot analyse the ideal values: ", ideal.error());
  if (options.inductor_q) {
    double q_mhz = 0;
    if (options.q_mhz) {
      q_mhz = *options.q_mhz;
    } else {
      // The Q is stated at the lossless ideal ladder's own cut-off, or a
      // band design's asked centre (a high-pass's edge).
      const Expected<double> cutoff = design.band != Band::LowPass ? Expected<double>(CentreMhz(design))
                                                                   : analysis::CutoffMhz(*ideal);
      if (!cutoff) return Fail("cannot find the cut-off to take the Q at: ", cutoff.error());
      q_mhz = *cutoff;
    }
    out.inductor_q = analysis::InductorQ{*options.inductor_q, q_mhz};
  }
  const double q_mhz = out.inductor_q ? out.inductor_q->mhz : 0.0;

  // A design without boxes has no shown texts.
  std::vector<std::pair<ValueSet, std::string>> wanted = {{ValueSet::Ideal, "ideal"}};
  if (design.Shown()) wanted.emplace_back(ValueSet::Shown, "shown");
  if (series) wanted.emplace_back(ValueSet::Standard, std::string(SeriesName(*series)));
  for (auto& [set, name] : wanted) {
    const Expected<LadderCircuit> lossless = ValueSetLadder(design, ladder, set);
    const LadderCircuit circuit = lossless ? WithLosses(*lossless, options, q_mhz) : LadderCircuit{};
    Expected<analysis::Characterisation> analysed =
        lossless ? analysis::Characterise(circuit, out.mhz, {}) : tl::unexpected(lossless.error());
    if (analysed) {
      std::optional<analysis::BandEdges> ripple_edges;
      if (const std::optional<double> ripple = RippleEdgeDb(design)) {
        if (Expected<analysis::BandEdges> edges = analysis::RippleEdgesMhz(circuit, *ripple)) ripple_edges = *edges;
      }
      out.sets.push_back({set, name, circuit, std::move(*analysed), ripple_edges});
    } else if (set == ValueSet::Ideal) {
      return Fail("cannot analyse the ideal values: ", analysed.error());
    } else {
      out.omitted.push_back({name, analysed.error().message});
    }
  }

  // A plot samples every set's step response, and the band, on one grid.
  const double span = StepSpanNs(out.sets);
  out.step_ns.resize(kStepSamples);
  for (int i = 0; i < kStepSamples; ++i) out.step_ns[i] = span * i / (kStepSamples - 1);

  if (options.MonteCarlo()) {
    const ValueSet around = series ? ValueSet::Standard : ValueSet::Ideal;
    const auto nominal = std::find_if(out.sets.begin(), out.sets.end(),
                                      [&](const SetResponse& s) { return s.set == around; });
    if (nominal == out.sets.end()) return Fail("Monte Carlo has no nominal values to start from");
    const analysis::MonteCarloOptions settings = MonteCarloSettings(options);
    // One run gives the spread and, for a plot, the band of the same trials.
    const bool banded = options.plot_path.has_value();
    const auto grid = [&](const std::vector<double>& points) {
      return banded ? std::span<const double>(points) : std::span<const double>();
    };
    auto report = analysis::RunMonteCarlo(nominal->circuit, settings, grid(out.mhz), grid(out.step_ns));
    if (!report) return Fail("Monte Carlo failed: ", report.error());
    out.monte_carlo = MonteCarloResult{nominal->name, settings, std::move(*report)};
  }
  return out;
}

}  // namespace vornel::cli
