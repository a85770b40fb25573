// SPDX-License-Identifier: GPL-3.0-or-later
// Monte Carlo: repeatable from its random-number start value, exact at 0 %
// tolerance, drawing each part from the distribution it claims, and
// reporting spreads and yield that agree with the trials measured one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/band_edges.h"
#include "analysis/cutoff.h"
#include "analysis/monte_carlo.h"
#include "design/plan_ladder.h"
#include "analysis/step_response.h"
#include "analysis/sweep.h"
#include "calc/plans.h"

namespace vornel::analysis {
namespace {

// The nominal design for every test below: the fifth-order Bessel plan drawn series first, at 10
// MHz and 50 Ω, with ideal part values.
LadderCircuit Bessel5() {
  return *PlanLadder(*FindPlan(Family::Bessel, 5), Ladder::SeriesFirst, 10, 50, ValueSet::Ideal);
}

// Both tolerances take the same percentage. The random state is fixed so that every run of a test
// draws the same parts. A cut-off limit of 2 % means a trial passes when |cutoff ÷ nominal − 1| ≤
// 0.02, as recounted at the yield check further down.
MonteCarloOptions Options(double tolerance, Distribution distribution, int trials) {
  MonteCarloOptions o;
  o.inductor_tolerance_percent = tolerance;
  o.capacitor_tolerance_percent = tolerance;
  o.distribution = distribution;
  o.trials = trials;
  o.random_state = 20240601;
  o.cutoff_limit_percent = 2;
  return o;
}

// Exact equality on purpose: repeatability is only shown if a rerun gives bit-identical figures,
// so no tolerance is allowed.
bool SameFigures(const Figures& a, const Figures& b) {
  return a.cutoff_mhz == b.cutoff_mhz && a.delay_variation_ns == b.delay_variation_ns &&
         a.step->overshoot_percent == b.step->overshoot_percent;
}

TEST(MonteCarloTest, SameStartValueGivesTheSameFigures) {
  for (const Distribution d : {Distribution::Uniform, Distribution::Normal}) {
    const MonteCarloOptions options = Options(5, d, 100);
    const MonteCarloReport a = *RunMonteCarlo(Bessel5(), options);
    const MonteCarloReport b = *RunMonteCarlo(Bessel5(), options);
    ASSERT_EQ(a.trials.size(), 100u);
    for (std::size_t k = 0; k < a.trials.size(); ++k) EXPECT_TRUE(SameFigures(a.trials[k], b.trials[k]));
    EXPECT_EQ(a.cutoff_mhz.median, b.cutoff_mhz.median);
    EXPECT_EQ(a.yield_percent, b.yield_percent);

    // Another start value draws other parts.
    MonteCarloOptions other = options;
    // One step in the start value is enough for trial 0 to get a different cut-off.
    other.random_state += 1;
    const MonteCarloReport c = *RunMonteCarlo(Bessel5(), other);
    EXPECT_NE(a.trials[0].cutoff_mhz, c.trials[0].cutoff_mhz);

    // Trial k is the same trial however many trials run.
    MonteCarloOptions fewer = options;
    // Trial k must depend only on the start value and k, not on the trial count. A 7-trial run
    // therefore matches the first 7 of the 100.
    fewer.trials = 7;
    const MonteCarloReport f = *RunMonteCarlo(Bessel5(), fewer);
    for (std::size_t k = 0; k < f.trials.size(); ++k) EXPECT_TRUE(SameFigures(f.trials[k], a.trials[k]));
  }
}

TEST(MonteCarloTest, ZeroToleranceRepeatsTheIdealDesign) {
  const LadderCircuit ideal = Bessel5();
  const Expected<double> cutoff = CutoffMhz(ideal);
  const double overshoot = StepResponse::Of(ideal)->Metrics()->overshoot_percent;
  for (const Distribution d : {Distribution::Uniform, Distribution::Normal}) {
    const MonteCarloReport r = *RunMonteCarlo(ideal, Options(0, d, 50));
    EXPECT_EQ(r.nominal.cutoff_mhz, *cutoff);
    EXPECT_EQ(r.nominal.step->overshoot_percent, overshoot);
    // With 0 % tolerance each trial's figures equal the nominal's exactly, not just nearly.
    for (const Figures& t : r.trials) EXPECT_TRUE(SameFigures(t, r.nominal));
    for (const Spread& s : {r.cutoff_mhz, r.delay_variation_ns, r.overshoot_percent}) {
      // Since all trials are identical, each spread collapses to one value.
      EXPECT_EQ(s.min, s.max);
    }
    EXPECT_EQ(r.cutoff_mhz.median, *cutoff);
    // Every cut-off equals the nominal, so every trial lies inside the 2 % window.
    EXPECT_EQ(r.yield_percent, 100);
    // An arbitrary trial index with zero tolerance gives back the very same ladder.
    EXPECT_EQ(*TrialLadder(ideal, Options(0, d, 50), 3), ideal);
  }
}

// The spread of the shares drawn (value ÷ nominal − 1, ÷ tolerance) over
// many trials: all within ±1, mean near 0, variance as the distribution has.
TEST(MonteCarloTest, DrawsFollowTheirDistribution) {
  // Uniform on (−1, 1): variance 1/3. Normal with σ = 1/3 cut at ±1 (±3σ):
  // variance (1 − 2·3·φ(3) / (2·Φ(3) − 1)) / 9.
  const double phi3 = std::exp(-4.5) / std::sqrt(2 * std::numbers::pi);
  // φ(3) = e^−4.5/√(2π) ≈ 0.004432 and the mass inside ±3σ is erf(3/√2) ≈ 0.9973. The normal
  // case's variance is then (1 − 6·0.004432/0.9973)/9 ≈ 0.1081.
  const double mass = std::erf(3 / std::sqrt(2.0));
  struct Case {
    Distribution distribution;
    double variance;
  };
  const Case cases[] = {{Distribution::Uniform, 1.0 / 3}, {Distribution::Normal, (1 - 6 * phi3 / mass) / 9}};
  const LadderCircuit nominal = Bessel5();
  constexpr int kTrials = 4000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distribution == Distribution::Uniform ? "uniform" : "normal");
    // Starting from 0 and then setting 10 % and 4 % apart lets each element's share be scaled by
    // its own tolerance.
    MonteCarloOptions options = Options(0, c.distribution, kTrials);
    options.inductor_tolerance_percent = 10;
    options.capacitor_tolerance_percent = 4;
    double sum = 0, squares = 0, widest = 0;
    int n = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
      const LadderCircuit drawn = *TrialLadder(nominal, options, trial);
      ASSERT_EQ(drawn.elements.size(), nominal.elements.size());
      for (std::size_t k = 0; k < drawn.elements.size(); ++k) {
        // Every element that is not a series inductor is scaled by the capacitor tolerance.
        const bool inductor = drawn.elements[k].type == ElementType::SeriesInductor;
        // For example, an inductor drawn at 1.05 × nominal gives (0.05)/0.10 = 0.5, and a
        // capacitor at 0.98 × gives −0.02/0.04 = −0.5.
        const double share = (drawn.elements[k].value / nominal.elements[k].value - 1) / (inductor ? 0.10 : 0.04);
        widest = std::max(widest, std::abs(share));
        sum += share;
        squares += share * share;
        ++n;
      }
    }
    // The 1e-12 slack absorbs rounding in value ÷ nominal. A share beyond ±1 would be a draw
    // outside the tolerance.
    EXPECT_LE(widest, 1 + 1e-12);
    EXPECT_GT(widest, 0.95) << "the whole range is used";
    const double mean = sum / n;
    const double variance = squares / n - mean * mean;
    // n = 20000 draws: the mean's standard error is √(variance/n) ≈ 0.004.
    EXPECT_NEAR(mean, 0, 0.02);
    // The measured variance must come within 5 % of the distribution's own. This check tells
    // uniform (≈0.333) from the truncated normal (≈0.108).
    EXPECT_NEAR(variance / c.variance, 1, 0.05);
  }
}

TEST(MonteCarloTest, InductorAndCapacitorTolerancesApplyApart) {
  // Inductors get 0 % and capacitors 5 %. Trial 4 is just one draw; any trial shows the tolerances
  // are kept separate.
  MonteCarloOptions options = Options(0, Distribution::Uniform, 10);
  options.capacitor_tolerance_percent = 5;
  const LadderCircuit nominal = Bessel5();
  const LadderCircuit drawn = *TrialLadder(nominal, options, 4);
  for (std::size_t k = 0; k < drawn.elements.size(); ++k) {
    if (drawn.elements[k].type == ElementType::SeriesInductor) {
      EXPECT_EQ(drawn.elements[k].value, nominal.elements[k].value);
    } else {
      EXPECT_NE(drawn.elements[k].value, nominal.elements[k].value);
    }
  }
}

// Linear interpolation at rank p·(N − 1) of sorted values.
double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  // Example: 60 values at p = 0.05 give rank 2.95, so the result is v[2] + 0.95·(v[3] − v[2]).
  const double rank = p * static_cast<double>(v.size() - 1);
  const auto lo = static_cast<std::size_t>(std::floor(rank));
  // hi is clamped so that p = 1 reads the last value rather than one past it. v is taken by value,
  // so the caller's vector stays unsorted.
  const std::size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (rank - static_cast<double>(lo)) * (v[hi] - v[lo]);
}

TEST(MonteCarloTest, ReportAgreesWithTheTrialsMeasuredOneByOne) {
  MonteCarloOptions options = Options(5, Distribution::Normal, 60);
  // The recount finds the delay variation over 51 evenly spaced points from 0 to the nominal's
  // cut-off. It expects the report's figure to agree to 1e-12, so the report must use that same
  // grid.
  options.delay_points = 51;
  const LadderCircuit nominal = Bessel5();
  const MonteCarloReport r = *RunMonteCarlo(nominal, options);
  const double top = *CutoffMhz(nominal);
  const std::vector<double> passband = *LinearMhz(0, top, options.delay_points);

  std::vector<double> cutoffs, variations, overshoots;
  int passed = 0;
  for (int trial = 0; trial < options.trials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const LadderCircuit ladder = *TrialLadder(nominal, options, trial);
    const double cutoff = *CutoffMhz(ladder);
    const Response sweep = *Sweep(ladder, passband);
    // A trial's delay variation is the largest minus the smallest group delay across that
    // passband.
    const auto [low, high] = std::minmax_element(sweep.group_delay_ns.begin(), sweep.group_delay_ns.end());
    const double overshoot = StepResponse::Of(ladder)->Metrics()->overshoot_percent;
    const Figures& t = r.trials[static_cast<std::size_t>(trial)];
    EXPECT_EQ(t.cutoff_mhz, cutoff);
    EXPECT_NEAR(*t.delay_variation_ns, *high - *low, 1e-12);
    EXPECT_EQ(t.step->overshoot_percent, overshoot);
    cutoffs.push_back(cutoff);
    variations.push_back(*t.delay_variation_ns);
    overshoots.push_back(overshoot);
    // The same ±2 % window on the cut-off that Options sets with cutoff_limit_percent.
    if (std::abs(cutoff / top - 1) <= 0.02) ++passed;
  }
  // Exact equality holds as long as the yield is computed as 100 · passed ÷ trials.
  EXPECT_EQ(r.yield_percent, 100.0 * passed / options.trials);
  EXPECT_GT(r.yield_percent, 0);
  // A yield strictly between 0 and 100 shows the ±2 % window actually separates trials.
  EXPECT_LT(r.yield_percent, 100) << "±5 % parts move some cut-offs beyond ±2 %";
  const auto check = [](const Spread& s, const std::vector<double>& v) {
    EXPECT_EQ(s.min, *std::min_element(v.begin(), v.end()));
    EXPECT_EQ(s.max, *std::max_element(v.begin(), v.end()));
    // EXPECT_DOUBLE_EQ allows a few units in the last place, since interpolation can round
    // differently from Percentile.
    EXPECT_DOUBLE_EQ(s.p5, Percentile(v, 0.05));
    EXPECT_DOUBLE_EQ(s.median, Percentile(v, 0.5));
    EXPECT_DOUBLE_EQ(s.p95, Percentile(v, 0.95));
  };
  check(r.cutoff_mhz, cutoffs);
  check(r.delay_variation_ns, variations);
  check(r.overshoot_percent, overshoots);
}

TEST(MonteCarloTest, BandsHoldTheMiddleNinetyPercentOfTheTrials) {
  const LadderCircuit nominal = Bessel5();
  const std::vector<double> mhz = {0, 5, 10, 20};
  const std::vector<double> ns = {0, 20, 40, 80};

  // At 0 % every trial is the ideal design, so the band closes on it.
  const MonteCarloBands closed = *RunMonteCarlo(nominal, Options(0, Distribution::Uniform, 20), mhz, ns)->bands;
  const Response ideal = *Sweep(nominal, mhz);
  const std::vector<double> ideal_db = Db(ideal.s21);
  const std::vector<double> ideal_volts = StepResponse::Of(nominal)->Volts(ns);
  for (std::size_t k = 0; k < mhz.size(); ++k) {
    EXPECT_EQ(closed.s21_db.p5[k], ideal_db[k]);
    EXPECT_EQ(closed.s21_db.p95[k], ideal_db[k]);
    EXPECT_EQ(closed.group_delay_ns.p5[k], ideal.group_delay_ns[k]);
    EXPECT_EQ(closed.step_volts.p95[k], ideal_volts[k]);
  }

  // With tolerances, each band is the 5th and 95th percentile of the trials.
  const MonteCarloOptions options = Options(5, Distribution::Uniform, 41);
  const MonteCarloReport report = *RunMonteCarlo(nominal, options, mhz, ns);
  ASSERT_TRUE(report.bands.has_value());
  const MonteCarloBands& bands = *report.bands;
  // The same trials as the figures: the spread's extremes are two of them.
  EXPECT_EQ(report.trials.size(), static_cast<std::size_t>(options.trials));
  ASSERT_EQ(bands.s11_db.p5.size(), mhz.size());
  ASSERT_EQ(bands.step_volts.p5.size(), ns.size());
  std::vector<std::vector<double>> s21(mhz.size()), s11(mhz.size()), delay(mhz.size()), volts(ns.size());
  for (int trial = 0; trial < options.trials; ++trial) {
    const LadderCircuit ladder = *TrialLadder(nominal, options, trial);
    const Response r = *Sweep(ladder, mhz);
    const std::vector<double> v = StepResponse::Of(ladder)->Volts(ns);
    for (std::size_t k = 0; k < mhz.size(); ++k) {
      s21[k].push_back(Db(r.s21)[k]);
      s11[k].push_back(Db(r.s11)[k]);
      delay[k].push_back(r.group_delay_ns[k]);
      volts[k].push_back(v[k]);
    }
  }
  for (std::size_t k = 0; k < mhz.size(); ++k) {
    SCOPED_TRACE("point " + std::to_string(k));
    EXPECT_DOUBLE_EQ(bands.s21_db.p5[k], Percentile(s21[k], 0.05));
    EXPECT_DOUBLE_EQ(bands.s21_db.p95[k], Percentile(s21[k], 0.95));
    EXPECT_DOUBLE_EQ(bands.s11_db.p95[k], Percentile(s11[k], 0.95));
    EXPECT_DOUBLE_EQ(bands.group_delay_ns.p5[k], Percentile(delay[k], 0.05));
    EXPECT_DOUBLE_EQ(bands.step_volts.p5[k], Percentile(volts[k], 0.05));
    EXPECT_DOUBLE_EQ(bands.step_volts.p95[k], Percentile(volts[k], 0.95));
  }
}

// A plot's times, evenly spaced, are stepped through rather than each worked
// out anew: the band is the same to near the last digit.
TEST(MonteCarloTest, EvenlySpacedTimesGiveTheSameStepBand) {
  const LadderCircuit nominal = Bessel5();
  const MonteCarloOptions options = Options(5, Distribution::Uniform, 41);
  std::vector<double> even(700);
  // 700 times spaced 250/699 ns apart, from 0 to 250 ns inclusive.
  for (std::size_t i = 0; i < even.size(); ++i) even[i] = 250.0 * static_cast<double>(i) / 699;
  const MonteCarloBands bands = *RunMonteCarlo(nominal, options, {}, even)->bands;
  ASSERT_EQ(bands.step_volts.p5.size(), even.size());
  std::vector<double> volts;
  // Every 97th time is checked: indices 0, 97, … 679, eight points spread over the plot.
  for (std::size_t i = 0; i < even.size(); i += 97) {
    SCOPED_TRACE("time " + std::to_string(even[i]));
    volts.clear();
    for (int trial = 0; trial < options.trials; ++trial) {
      volts.push_back(StepResponse::Of(*TrialLadder(nominal, options, trial))->VoltsAt(even[i]));
    }
    // An absolute 1e-12 allows for the rounding of stepping through times instead of evaluating
    // each one anew.
    EXPECT_NEAR(bands.step_volts.p5[i], Percentile(volts, 0.05), 1e-12);
    EXPECT_NEAR(bands.step_volts.p95[i], Percentile(volts, 0.95), 1e-12);
  }
}

// A band-pass ladder of series resonators and shunt tanks (a Butterworth
// third order between 9 and 11 MHz, with a resistor that stays exact): both
// parts of each pair drawn apart, and a trial passes only with both edges
// within the limit.
TEST(MonteCarloTest, BandPassDrawsBothPartsOfEachPairAndHoldsBothEdges) {
  const double w1 = 2 * std::numbers::pi * 9, w2 = 2 * std::numbers::pi * 11;
  // The centre is the geometric mean: ω0 = 2π·√99 ≈ 2π·9.95 rad/µs. The bandwidth is b = 2π·2
  // rad/µs.
  const double w0 = std::sqrt(w1 * w2), b = w2 - w1;
  // Series L of g·R → L = g·R/B, C = B/(g·R·ω0²); shunt C of g/R → C = g/(R·B), L = B·R/(g·ω0²).
  const auto series = [&](double g) {
    // With ω in rad/µs, L is in µH and C comes out in µF, so the factor 1e6 gives pF. For g = 1 at
    // 50 Ω, L = 50/b ≈ 3.98 µH.
    return Element{ElementType::SeriesSeriesLC, g * 50 / b, std::nullopt, 0.0, 1e6 * b / (g * 50 * w0 * w0)};
  };
  // The middle arm is the prototype shunt capacitor of g = 2, turned into a tank.
  const Element shunt{ElementType::ShuntParallelLC, b * 50 / (2 * w0 * w0), std::nullopt, 0.0, 1e6 * 2 / (50 * b)};
  // The resistor has no tolerance of its own, so every trial must leave it exactly as it is.
  const LadderCircuit nominal{50, 50, {series(1), shunt, series(1), {ElementType::ShuntResistor, 1e5, std::nullopt}}};
  MonteCarloOptions options = Options(3, Distribution::Uniform, 40);
  // A 0.5 % limit on both edges is tight enough that some ±3 % trials fail.
  options.cutoff_limit_percent = 0.5;
  const MonteCarloReport r = *RunMonteCarlo(nominal, options);
  ASSERT_TRUE(r.lower_edge_mhz && r.upper_edge_mhz);
  std::vector<double> lowers, uppers;
  int passed = 0;
  for (int trial = 0; trial < options.trials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const LadderCircuit drawn = *TrialLadder(nominal, options, trial);
    for (std::size_t k = 0; k < 3; ++k) {
      const double l = drawn.elements[k].value / nominal.elements[k].value - 1;
      // Pairs carry their capacitor in capacitance_pf. Its relative change is checked apart from
      // the inductor's.
      const double c = drawn.elements[k].capacitance_pf / nominal.elements[k].capacitance_pf - 1;
      EXPECT_LE(std::abs(l), 0.03);
      EXPECT_LE(std::abs(c), 0.03);
      // Equal relative changes for L and C would suggest one shared draw for both parts.
      EXPECT_NE(l, c) << "each part has its own draw";
    }
    EXPECT_EQ(drawn.elements[3], nominal.elements[3]);
    const BandEdges edges = *EdgesMhz(drawn);
    const Figures& t = r.trials[static_cast<std::size_t>(trial)];
    EXPECT_EQ(t.edges, edges);
    lowers.push_back(*edges.lower_mhz);
    uppers.push_back(*edges.upper_mhz);
    // A trial passes only if both its lower and its upper edge lie within 0.5 % of the nominal's
    // edges.
    if (std::abs(*edges.lower_mhz / *r.nominal.edges->lower_mhz - 1) <= 0.005 &&
        std::abs(*edges.upper_mhz / *r.nominal.edges->upper_mhz - 1) <= 0.005) {
      ++passed;
    }
  }
  EXPECT_EQ(r.yield_percent, 100.0 * passed / options.trials);
  EXPECT_GT(r.yield_percent, 0);
  EXPECT_LT(r.yield_percent, 100);
  EXPECT_EQ(r.lower_edge_mhz->min, *std::min_element(lowers.begin(), lowers.end()));
  EXPECT_EQ(r.upper_edge_mhz->max, *std::max_element(uppers.begin(), uppers.end()));
  // At 0 % the bands close on the nominal sweep, DC (no transmission) included.
  const std::vector<double> mhz = {0, 9, 10, 11, 30};
  // Only a frequency grid is given here; the step-response band is not used.
  const MonteCarloBands closed = *RunMonteCarlo(nominal, Options(0, Distribution::Uniform, 5), mhz)->bands;
  const Response sweep = *Sweep(nominal, mhz);
  for (std::size_t k = 0; k < mhz.size(); ++k) {
    EXPECT_NEAR(closed.s21_db.p95[k], Db(sweep.s21)[k], 1e-12);
    EXPECT_NEAR(closed.group_delay_ns.p5[k], sweep.group_delay_ns[k], 1e-12 * std::abs(sweep.group_delay_ns[k]));
  }
  // The series capacitors block DC, so S21 there is 0 and its dB value is expected to be kDbFloor.
  EXPECT_EQ(closed.s21_db.p5[0], kDbFloor);
  // The 100 kΩ shunt moves the edges of 9 and 11 MHz by under 1e-5 of a part.
  EXPECT_NEAR(*r.nominal.edges->lower_mhz, 9, 1e-3);
  EXPECT_NEAR(*r.nominal.edges->upper_mhz, 11, 1e-3);
}

}  // namespace
}  // namespace vornel::analysis
