// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/monte_carlo.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "analysis/chain.h"
#include "analysis/cutoff.h"
#include "analysis/cutoff_search.h"
#include "analysis/random.h"
#include "analysis/response.h"
#include "analysis/step_response.h"

namespace vornel::analysis {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kNanosecondsPerMicrosecond = 1000;
// Normal draws: the tolerance is three standard deviations.
constexpr double kSigmasPerTolerance = 3;

[[nodiscard]] Status CheckTolerance(double percent, const char* what) {
  if (!(std::isfinite(percent) && percent >= 0 && percent < 100)) {
    return std::string("the ") + what + " tolerance must be at least 0 % and below 100 %";
  }
  return std::nullopt;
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

// Scales each value of `ladder` by one draw, element by element.
void Draw(LadderCircuit& ladder, const MonteCarloOptions& options, detail::Random& random) {
  for (Element& e : ladder.elements) {
    const double percent = e.type == ElementType::SeriesInductor
                               ? options.inductor_tolerance_percent
                               : options.capacitor_tolerance_percent;
    const double tolerance = percent / 100;
    double share;  // in (−1, 1): the fraction of the tolerance drawn
    if (options.distribution == Distribution::Uniform) {
      share = random.Symmetric();
    } else {
      do share = random.Normal() / kSigmasPerTolerance;
      while (!(std::abs(share) <= 1));
    }
    e.value *= 1 + tolerance * share;
  }
}

// The figures of one ladder, given the nominal cut-off's passband grid.
Result<TrialFigures> Measure(const LadderCircuit& ladder, std::span<const double> passband_omega,
                             std::vector<detail::ChainElement>& chain) {
  using Out = Result<TrialFigures>;
  chain = detail::ChainElements(ladder);
  const double r1 = ladder.source_ohms;
  const double r2 = ladder.load_ohms;
  const std::optional<double> cutoff =
      detail::HalfPowerOmega(chain, r1, r2, detail::RoughCutoffOmega(chain, r1, r2) / 16);
  if (!cutoff) return Out::Fail("a trial's response never falls 3 dB below its DC level");

  double lowest = std::numeric_limits<double>::infinity();
  double highest = -lowest;
  for (const double omega : passband_omega) {
    const double delay = detail::GroupDelay(chain, omega, r1, r2);
    lowest = std::min(lowest, delay);
    highest = std::max(highest, delay);
  }

  const Result<StepResponse> step = StepResponse::Of(ladder);
  if (!step) return Out::Fail(step.error());
  const Result<double> overshoot = step->OvershootPercent();
  if (!overshoot) return Out::Fail(overshoot.error());
  return Out::Ok({*cutoff / kTwoPi, (highest - lowest) * kNanosecondsPerMicrosecond, *overshoot});
}

}  // namespace

Status Validate(const MonteCarloOptions& options) {
  if (Status bad = CheckTolerance(options.inductor_tolerance_percent, "inductor")) return bad;
  if (Status bad = CheckTolerance(options.capacitor_tolerance_percent, "capacitor")) return bad;
  if (options.trials < 1 || options.trials > kMaxTrials) {
    return "the number of trials must be 1 to " + std::to_string(kMaxTrials);
  }
  if (options.delay_points < 2 || options.delay_points > 1'000'000) {
    return "the passband group delay needs 2 to 1000000 points";
  }
  if (!(std::isfinite(options.cutoff_limit_percent) && options.cutoff_limit_percent > 0)) {
    return "the cut-off limit must be a positive number of %";
  }
  return std::nullopt;
}

Spread SpreadOf(std::span<double> values) {
  std::sort(values.begin(), values.end());
  return {values.front(), Percentile(values, 0.05), Percentile(values, 0.5),
          Percentile(values, 0.95), values.back()};
}

Result<LadderCircuit> TrialLadder(const LadderCircuit& nominal, const MonteCarloOptions& options,
                                  int trial) {
  using Out = Result<LadderCircuit>;
  if (Status bad = Validate(nominal)) return Out::Fail(std::move(*bad));
  if (Status bad = Validate(options)) return Out::Fail(std::move(*bad));
  if (trial < 0) return Out::Fail("trials are numbered from 0");
  LadderCircuit ladder = nominal;
  detail::Random random(options.random_state, static_cast<std::uint64_t>(trial));
  Draw(ladder, options, random);
  return Out::Ok(std::move(ladder));
}

Result<MonteCarloReport> RunMonteCarlo(const LadderCircuit& nominal,
                                       const MonteCarloOptions& options) {
  using Out = Result<MonteCarloReport>;
  if (Status bad = Validate(nominal)) return Out::Fail(std::move(*bad));
  if (Status bad = Validate(options)) return Out::Fail(std::move(*bad));

  // The passband grid runs from DC to the nominal cut-off.
  const Result<double> cutoff = CutoffMhz(nominal);
  if (!cutoff) return Out::Fail(cutoff.error());
  const double top = *cutoff * kTwoPi;
  std::vector<double> passband(static_cast<std::size_t>(options.delay_points));
  for (std::size_t k = 0; k < passband.size(); ++k) {
    passband[k] = top * (static_cast<double>(k) / static_cast<double>(passband.size() - 1));
  }
  passband.back() = top;

  std::vector<detail::ChainElement> chain;
  MonteCarloReport report{};
  const Result<TrialFigures> ideal = Measure(nominal, passband, chain);
  if (!ideal) return Out::Fail(ideal.error());
  report.nominal = *ideal;
  report.trials.reserve(static_cast<std::size_t>(options.trials));
  LadderCircuit ladder = nominal;
  int passed = 0;
  for (int trial = 0; trial < options.trials; ++trial) {
    ladder.elements = nominal.elements;
    detail::Random random(options.random_state, static_cast<std::uint64_t>(trial));
    Draw(ladder, options, random);
    const Result<TrialFigures> figures = Measure(ladder, passband, chain);
    if (!figures) return Out::Fail("trial " + std::to_string(trial) + ": " + figures.error());
    report.trials.push_back(*figures);
    const double off = std::abs(figures->cutoff_mhz / ideal->cutoff_mhz - 1) * 100;
    if (off <= options.cutoff_limit_percent) ++passed;
  }
  report.yield_percent = 100.0 * passed / options.trials;

  std::vector<double> column(report.trials.size());
  const auto spread = [&](double TrialFigures::*field) {
    for (std::size_t k = 0; k < column.size(); ++k) column[k] = report.trials[k].*field;
    return SpreadOf(column);
  };
  report.cutoff_mhz = spread(&TrialFigures::cutoff_mhz);
  report.delay_variation_ns = spread(&TrialFigures::delay_variation_ns);
  report.overshoot_percent = spread(&TrialFigures::overshoot_percent);
  return Out::Ok(std::move(report));
}

Result<MonteCarloBands> RunMonteCarloBands(const LadderCircuit& nominal,
                                           const MonteCarloOptions& options,
                                           std::span<const double> mhz,
                                           std::span<const double> ns) {
  using Out = Result<MonteCarloBands>;
  if (Status bad = Validate(nominal)) return Out::Fail(std::move(*bad));
  if (Status bad = Validate(options)) return Out::Fail(std::move(*bad));
  for (const double f : mhz) {
    if (!(std::isfinite(f) && f >= 0)) {
      return Out::Fail("every frequency must be a number of at least 0 MHz");
    }
  }
  for (const double t : ns) {
    if (!std::isfinite(t)) return Out::Fail("every time must be a finite number");
  }

  const auto trials = static_cast<std::size_t>(options.trials);
  std::vector<std::vector<detail::ChainElement>> chains;
  std::vector<StepResponse> steps;
  chains.reserve(trials);
  if (!ns.empty()) steps.reserve(trials);
  LadderCircuit ladder = nominal;
  for (std::size_t trial = 0; trial < trials; ++trial) {
    ladder.elements = nominal.elements;
    detail::Random random(options.random_state, trial);
    Draw(ladder, options, random);
    chains.push_back(detail::ChainElements(ladder));
    if (ns.empty()) continue;
    Result<StepResponse> step = StepResponse::Of(ladder);
    if (!step) return Out::Fail("trial " + std::to_string(trial) + ": " + step.error());
    steps.push_back(std::move(step).value());
  }

  const double r1 = nominal.source_ohms;
  const double r2 = nominal.load_ohms;
  const double s21_numerator = 2 * std::sqrt(r1 * r2);
  const auto level = [](std::complex<double> s) {
    const double power = std::norm(s);
    return power > 0 ? std::max(10 * std::log10(power), kDbFloor) : kDbFloor;
  };
  const auto add = [](Band& band, std::span<double> values) {
    band.p5.push_back(Percentile(values, 0.05));
    band.p95.push_back(Percentile(values, 0.95));
  };

  MonteCarloBands bands;
  std::vector<double> s21(trials), s11(trials), delay(trials);
  for (const double f : mhz) {
    for (std::size_t k = 0; k < trials; ++k) {
      const detail::ChainPoint p = detail::EvaluateChain(chains[k], kTwoPi * f, r1, r2);
      s21[k] = level(s21_numerator / p.den);
      s11[k] = level(p.s11_numerator / p.den);
      delay[k] = (p.dden / p.den).imag() * kNanosecondsPerMicrosecond;
      if (!std::isfinite(delay[k]) || !std::isfinite(std::norm(p.den))) {
        return Out::Fail("the response at " + std::to_string(f) +
                         " MHz lies beyond the range of numbers");
      }
    }
    add(bands.s21_db, s21);
    add(bands.s11_db, s11);
    add(bands.group_delay_ns, delay);
  }
  std::vector<double> volts(trials);
  for (const double t : ns) {
    for (std::size_t k = 0; k < trials; ++k) volts[k] = steps[k].VoltsAt(t);
    add(bands.step_volts, volts);
  }
  return Out::Ok(std::move(bands));
}

}  // namespace vornel::analysis
