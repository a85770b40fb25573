// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/monte_carlo.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/chain.h"
#include "analysis/random.h"
#include "analysis/response.h"
#include "base/number_format.h"
#include "base/units.h"

namespace vornel::analysis {
namespace {

// Normal draws: the tolerance is three standard deviations.
constexpr double kSigmasPerTolerance = 3;

[[nodiscard]] Status CheckTolerance(double percent, const char* what) {
  if (!(std::isfinite(percent) && percent >= 0 && percent < 100)) {
    return Fail(std::string("the ") + what + " tolerance must be at least 0 % and below 100 %");
  }
  return {};
}

// The value at rank p·(N − 1) of `values`, interpolated; reorders them.
[[nodiscard]] double Percentile(std::span<double> values, double p) {
  const double rank = p * static_cast<double>(values.size() - 1);
  const auto lo = static_cast<std::size_t>(rank);
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(lo), values.end());
  const double low = values[lo];
  const double frac = rank - static_cast<double>(lo);
  if (frac == 0 || lo + 1 >= values.size()) return low;
  const double high = *std::min_element(values.begin() + static_cast<std::ptrdiff_t>(lo) + 1, values.end());
  return low + frac * (high - low);
}

// Scales each inductance and capacitance of `ladder` by a draw of its own,
// element by element (an LC pair's inductance, then its capacitance).
void Draw(LadderCircuit& ladder, const MonteCarloOptions& options, detail::Random& random) {
  const auto factor = [&](double percent) {
    const double tolerance = percent / 100;
    double share;  // in (−1, 1): the fraction of the tolerance drawn
    if (options.distribution == Distribution::Uniform) {
      share = random.Symmetric();
    } else {
      do share = random.Normal() / kSigmasPerTolerance;
      while (!(std::abs(share) <= 1));
    }
    return 1 + tolerance * share;
  };
  for (Element& e : ladder.elements) {
    const bool inductor = HoldsInductor(e.type);
    const bool capacitor = HoldsCapacitor(e.type);
    if (!inductor && !capacitor) continue;  // a resistor is taken as exact
    e.value *= factor(inductor ? options.inductor_tolerance_percent : options.capacitor_tolerance_percent);
    if (inductor && capacitor) e.capacitance_pf *= factor(options.capacitor_tolerance_percent);
  }
}

// What a Monte Carlo run needs of one ladder's figures: every one of them.
[[nodiscard]] Status CheckFigures(const Figures& figures, Shape shape) {
  if (!figures.edges || !figures.delay_variation_ns) {
    return Fail(std::string("the response never falls 3 dB below its ") +
                (shape == Shape::LowPass ? "DC" : "pass") + " level");
  }
  // A ladder that blocks DC settles to 0 V: it has no step figures to spread.
  if (!figures.step && (shape == Shape::LowPass || shape == Shape::BandStop)) {
    return Fail("the step response cannot be measured");
  }
  return {};
}

// The edges of `figures` (which has them) in order: lower, then upper.
[[nodiscard]] std::vector<double> EdgeList(const Figures& figures) {
  std::vector<double> edges;
  if (figures.edges->lower_mhz) edges.push_back(*figures.edges->lower_mhz);
  if (figures.edges->upper_mhz) edges.push_back(*figures.edges->upper_mhz);
  return edges;
}

// Times of the step band taken together, a block at a time.
constexpr std::size_t kTimeBlock = 256;
constexpr std::size_t kFrequencyBlock = 32;

// Whether `ns` (ascending from 0 or later) are evenly spaced, to the
// rounding of a span divided into steps.
bool EvenlySpaced(std::span<const double> ns) {
  if (ns.size() < 2 || !(ns.front() >= 0)) return ns.size() == 1 && ns.front() >= 0;
  const double span = ns.back() - ns.front();
  const double step = span / static_cast<double>(ns.size() - 1);
  for (std::size_t i = 0; i < ns.size(); ++i) {
    if (!(std::abs(ns[i] - (ns.front() + step * static_cast<double>(i))) <= 1e-12 * span)) return false;
  }
  return true;
}

// Every trial's model, kept for the bands: its chain and its step response.
struct TrialModel {
  std::vector<detail::ChainElement> chain;
  StepResponse step;
  bool low_pass;  // IsLowPassChain(chain)
};

// The 5–95 % bands over the trials' models at `mhz` and `ns`.
Expected<MonteCarloBands> Bands(const std::vector<TrialModel>& models, double r1, double r2,
                                std::span<const double> mhz, std::span<const double> ns) {
  const double s21_numerator = 2 * std::sqrt(r1 * r2);
  const auto level = [](std::complex<double> s) {
    const double power = std::norm(s);
    return power > 0 ? std::max(10 * std::log10(power), kDbFloor) : kDbFloor;
  };
  const auto add = [](Band& band, std::span<double> values) {
    band.p5.push_back(Percentile(values, 0.05));
    band.p95.push_back(Percentile(values, 0.95));
  };

  const std::size_t trials = models.size();
  MonteCarloBands bands;
  // Frequencies a block at a time, each trial's model visited once a block:
  // the models of many trials do not stay in the cache from one frequency to
  // the next.
  std::vector<double> s21(kFrequencyBlock * trials), s11(kFrequencyBlock * trials),
      delay(kFrequencyBlock * trials);
  for (std::size_t first = 0; first < mhz.size(); first += kFrequencyBlock) {
    const std::size_t count = std::min(kFrequencyBlock, mhz.size() - first);
    std::size_t unbounded = count;  // the block's lowest frequency beyond the range of numbers
    for (std::size_t k = 0; k < trials; ++k) {
      for (std::size_t j = 0; j < std::min(count, unbounded); ++j) {
        const detail::ChainPoint p = models[k].low_pass
                                         ? detail::EvaluateChain<false>(models[k].chain, kTwoPi * mhz[first + j], r1, r2)
                                         : detail::EvaluateChain(models[k].chain, kTwoPi * mhz[first + j], r1, r2);
        const std::size_t at = j * trials + k;
        // A low-pass chain's scale is 1: its arithmetic stays as it always was.
        s21[at] = level(p.scale == 1.0 ? s21_numerator / p.den : s21_numerator * p.scale / p.den);
        s11[at] = level(p.s11_numerator / p.den);
        delay[at] = ((p.dden / p.den).imag() - p.scale_slope) * kNanosecondsPerMicrosecond;
        if (!std::isfinite(delay[at]) || !std::isfinite(std::norm(p.den))) unbounded = j;
      }
    }
    if (unbounded < count) {
      return Fail("the response at " + ShortText(mhz[first + unbounded]) + " MHz lies beyond the range of numbers");
    }
    for (std::size_t j = 0; j < count; ++j) {
      add(bands.s21_db, std::span(s21).subspan(j * trials, trials));
      add(bands.s11_db, std::span(s11).subspan(j * trials, trials));
      add(bands.group_delay_ns, std::span(delay).subspan(j * trials, trials));
    }
  }
  // Times spaced evenly, as a plot's are, are taken a block at a time, each
  // trial stepping through the block; any others one by one.
  std::vector<double> volts(trials);
  if (!EvenlySpaced(ns)) {
    for (const double t : ns) {
      for (std::size_t k = 0; k < trials; ++k) volts[k] = models[k].step.VoltsAt(t);
      add(bands.step_volts, volts);
    }
    return bands;
  }
  const double step = ns.size() > 1 ? (ns.back() - ns.front()) / static_cast<double>(ns.size() - 1) : 0.0;
  std::vector<double> block(kTimeBlock * trials), trial(kTimeBlock);
  for (std::size_t first = 0; first < ns.size(); first += kTimeBlock) {
    const std::size_t count = std::min(kTimeBlock, ns.size() - first);
    for (std::size_t k = 0; k < trials; ++k) {
      models[k].step.VoltsOnGrid(ns[first], step, std::span(trial).first(count));
      for (std::size_t j = 0; j < count; ++j) block[j * trials + k] = trial[j];
    }
    for (std::size_t j = 0; j < count; ++j) add(bands.step_volts, std::span(block).subspan(j * trials, trials));
  }
  return bands;
}

}  // namespace

Status Validate(const MonteCarloOptions& options) {
  if (Status ok = CheckTolerance(options.inductor_tolerance_percent, "inductor"); !ok) return ok;
  if (Status ok = CheckTolerance(options.capacitor_tolerance_percent, "capacitor"); !ok) return ok;
  if (options.trials < 1 || options.trials > kMaxTrials) {
    return Fail("the number of trials must be 1 to " + std::to_string(kMaxTrials));
  }
  if (options.delay_points < 2 || options.delay_points > 1'000'000) {
    return Fail("the passband group delay needs 2 to 1000000 points");
  }
  if (!(std::isfinite(options.cutoff_limit_percent) && options.cutoff_limit_percent > 0)) {
    return Fail("the cut-off limit must be a positive number of %");
  }
  return {};
}

Spread SpreadOf(std::span<double> values) {
  std::sort(values.begin(), values.end());
  return {values.front(), Percentile(values, 0.05), Percentile(values, 0.5),
          Percentile(values, 0.95), values.back()};
}

Expected<LadderCircuit> TrialLadder(const LadderCircuit& nominal, const MonteCarloOptions& options,
                                    int trial) {
  if (Status valid = Validate(nominal); !valid) return tl::unexpected(valid.error());
  if (Status valid = Validate(options); !valid) return tl::unexpected(valid.error());
  if (trial < 0) return Fail("trials are numbered from 0");
  LadderCircuit ladder = nominal;
  detail::Random random(options.random_state, static_cast<std::uint64_t>(trial));
  Draw(ladder, options, random);
  return ladder;
}

Expected<MonteCarloReport> RunMonteCarlo(const LadderCircuit& nominal,
                                         const MonteCarloOptions& options,
                                         std::span<const double> mhz, std::span<const double> ns) {
  if (Status valid = Validate(nominal); !valid) return tl::unexpected(valid.error());
  if (Status valid = Validate(options); !valid) return tl::unexpected(valid.error());
  for (const double f : mhz) {
    if (!(std::isfinite(f) && f >= 0)) return Fail("every frequency must be a number of at least 0 MHz");
  }
  for (const double t : ns) {
    if (!std::isfinite(t)) return Fail("every time must be a finite number");
  }

  // Every trial's passband grid is the nominal ladder's.
  const Shape shape = ShapeOf(nominal);
  CharacteriseOptions measure{std::nullopt, options.delay_points};
  Expected<Characterisation> ideal = Characterise(nominal, {}, {}, measure);
  if (!ideal) return tl::unexpected(ideal.error());
  if (Status complete = CheckFigures(ideal->figures, shape); !complete) return tl::unexpected(complete.error());
  const BandEdges& nominal_edges = *ideal->figures.edges;
  measure.passband = PassbandOf(nominal_edges);
  const std::vector<double> nominal_list = EdgeList(ideal->figures);

  const bool banded = !mhz.empty() || !ns.empty();
  std::vector<TrialModel> models;
  if (banded) models.reserve(static_cast<std::size_t>(options.trials));
  MonteCarloReport report{ideal->figures, {}, {}, {}, 0.0, {}, std::nullopt, std::nullopt, std::nullopt};
  report.trials.reserve(static_cast<std::size_t>(options.trials));
  LadderCircuit ladder = nominal;
  int passed = 0;
  for (int trial = 0; trial < options.trials; ++trial) {
    ladder.elements = nominal.elements;
    detail::Random random(options.random_state, static_cast<std::uint64_t>(trial));
    Draw(ladder, options, random);
    Expected<Characterisation> measured = Characterise(ladder, {}, {}, measure);
    Status complete = measured ? CheckFigures(measured->figures, shape) : Status(tl::unexpected(measured.error()));
    if (!complete) return Fail("trial " + std::to_string(trial) + ": ", complete.error());
    const Figures& figures = measured->figures;
    report.trials.push_back(figures);
    const std::vector<double> list = EdgeList(figures);
    bool within = list.size() == nominal_list.size();
    for (std::size_t k = 0; within && k < list.size(); ++k) {
      const double off = std::abs(list[k] / nominal_list[k] - 1) * 100;
      within = off <= options.cutoff_limit_percent;
    }
    if (within) ++passed;
    if (banded) {
      std::vector<detail::ChainElement> chain = detail::ChainElements(ladder);
      const bool low_pass = detail::IsLowPassChain(chain);
      if (!measured->step) return Fail("trial " + std::to_string(trial) + ": the step response cannot be solved");
      models.push_back({std::move(chain), std::move(*measured->step), low_pass});
    }
  }
  report.yield_percent = 100.0 * passed / options.trials;

  std::vector<double> column(report.trials.size());
  const auto spread = [&](const auto& field) {
    for (std::size_t k = 0; k < column.size(); ++k) column[k] = field(report.trials[k]);
    return SpreadOf(column);
  };
  if (nominal_edges.lower_mhz) report.lower_edge_mhz = spread([](const Figures& f) { return *f.edges->lower_mhz; });
  if (nominal_edges.upper_mhz) report.upper_edge_mhz = spread([](const Figures& f) { return *f.edges->upper_mhz; });
  report.cutoff_mhz = nominal_edges.shape == Shape::LowPass ? *report.upper_edge_mhz : *report.lower_edge_mhz;
  report.delay_variation_ns = spread([](const Figures& f) { return *f.delay_variation_ns; });
  if (ideal->figures.step) {
    report.overshoot_percent = spread([](const Figures& f) { return f.step->overshoot_percent; });
  }

  if (banded) {
    Expected<MonteCarloBands> bands = Bands(models, nominal.source_ohms, nominal.load_ohms, mhz, ns);
    if (!bands) return tl::unexpected(bands.error());
    report.bands = std::move(*bands);
  }
  return report;
}

}  // namespace vornel::analysis
