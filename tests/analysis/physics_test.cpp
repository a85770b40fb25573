// SPDX-License-Identifier: GPL-3.0-or-later
// Physical facts every design must show: a lossless ladder passes or reflects
// all power, equal terminations pass DC without loss, the Bessel and Gaussian
// designs cut off where they promise, and the step overshoot of each family
// is what an independent calculation gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/cutoff.h"
#include "design/plan_ladder.h"
#include "analysis/step_response.h"
#include "analysis/sweep.h"
#include "calc/plans.h"

namespace vornel::analysis {
namespace {

constexpr double kMegahertz = 10;
constexpr double kOhms = 50;

struct Design {
  const LadderPlan* plan;
  Ladder drawing;
  LadderCircuit ladder;
};

std::string Name(const Design& d) {
  static constexpr const char* kFamilies[] = {"Bessel", "Gaussian", "constant-K"};
  return std::string(kFamilies[static_cast<int>(d.plan->family)]) + " order " +
         std::to_string(d.plan->order) +
         (d.drawing == Ladder::SeriesFirst ? " series-first" : " shunt-first");
}

// Every drawing of every plan at 10 MHz and 50 ohms, exact values.
std::vector<Design> AllDesigns() {
  std::vector<Design> designs;
  for (const LadderPlan& plan : AllPlans()) {
    for (const Ladder drawing : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
      if (!Fills(plan.ladders, drawing)) continue;
      const Expected<LadderCircuit> ladder = PlanLadder(plan, drawing, kMegahertz, kOhms, ValueSet::Ideal);
      EXPECT_TRUE(ladder.has_value()) << ladder.error();
      if (ladder) designs.push_back({&plan, drawing, *ladder});
    }
  }
  EXPECT_EQ(designs.size(), 43u) << "16 Bessel, 16 Gaussian and 11 constant-K drawings";
  return designs;
}

// DC and 400 frequencies from f/100 to 100·f.
std::vector<double> Frequencies() {
  std::vector<double> mhz = *LogMhz(kMegahertz / 100, kMegahertz * 100, 400);
  mhz.insert(mhz.begin(), 0.0);
  return mhz;
}

TEST(PowerTest, LosslessLadderPassesOrReflectsAllPower) {
  std::vector<Design> designs = AllDesigns();
  // Unequal terminations too: power waves keep the balance at any RS and RL.
  for (const double load : {25.0, 200.0}) {
    Design d = designs[4];
    d.ladder.load_ohms = load;
    designs.push_back(d);
  }
  const std::vector<double> mhz = Frequencies();
  double worst = 0;
  for (const Design& d : designs) {
    SCOPED_TRACE(Name(d) + " into " + std::to_string(d.ladder.load_ohms) + " ohms");
    const Response r = *Sweep(d.ladder, mhz);
    for (std::size_t k = 0; k < r.size(); ++k) {
      const double in = std::norm(r.s11[k]) + std::norm(r.s21[k]) - 1;
      const double out = std::norm(r.s22[k]) + std::norm(r.s21[k]) - 1;
      ASSERT_LT(std::abs(in), 1e-12) << r.mhz[k] << " MHz";
      ASSERT_LT(std::abs(out), 1e-12) << r.mhz[k] << " MHz";
      worst = std::max({worst, std::abs(in), std::abs(out)});
    }
  }
  std::printf("worst |S11|² + |S21|² − 1: %.1e\n", worst);
}

TEST(PowerTest, EqualTerminationsPassDcWithoutLoss) {
  const double dc[] = {0.0};
  for (const Design& d : AllDesigns()) {
    SCOPED_TRACE(Name(d));
    const Response r = *Sweep(d.ladder, dc);
    EXPECT_NEAR(Db(r.s21)[0], 0.0, 1e-12);
    EXPECT_EQ(Db(r.s11)[0], kDbFloor) << "no reflection at all";
  }
  // Between 50 and 200 ohms the DC transducer gain is 4·RS·RL/(RS + RL)² = 0.64.
  LadderCircuit unequal = AllDesigns()[0].ladder;
  unequal.load_ohms = 200;
  const Response r = *Sweep(unequal, dc);
  EXPECT_NEAR(std::norm(r.s21[0]), 0.64, 1e-15);
}

TEST(CutoffTest, BesselAndGaussianDesignsCutOffWhereTheyPromise) {
  const double promised = kMegahertz * 6.28 / (2 * std::numbers::pi);
  EXPECT_EQ(DesignCutoffMhz(kMegahertz), promised);
  for (const Design& d : AllDesigns()) {
    SCOPED_TRACE(Name(d));
    const Expected<double> cutoff = CutoffMhz(d.ladder);
    ASSERT_TRUE(cutoff.has_value()) << cutoff.error();
    const double off = *cutoff / promised - 1;
    if (d.plan->family == Family::ConstantK) {
      // An image-parameter design: its −3 dB point is reported, not promised.
      std::printf("%-28s −3.0103 dB at %.6f MHz (%+.2f %% from %.6f MHz)\n", Name(d).c_str(),
                  *cutoff, 100 * off, promised);
      continue;
    }
    EXPECT_LT(std::abs(off), 1e-5) << *cutoff << " MHz";
  }
}

// clang-format off
// Overshoot in % of the final value, from tests/analysis/reference/
// step_overshoot.py (the transfer function's poles and residues at 50 digits).
// They agree with the published 2 / 5 / 9 figures: Bessel 0.43 / 0.77 / 0.22 %,
// constant-K 4.3 / 14.7 / 19.2 %, Gaussian under 0.07 %; constant-K order 2
// is exactly 100·e^−π = 4.3214 % (poles −1 ± j).
struct Overshoot {
  Family family;
  int order;
  double percent;
};
constexpr Overshoot kOvershoots[] = {
  {Family::Bessel,    2, 0.43334387},  {Family::Gaussian,  2, 0.050828497},  {Family::ConstantK, 2,  4.3213918},
  {Family::Bessel,    3, 0.75374741},  {Family::Gaussian,  3, 0.063149859},  {Family::ConstantK, 3,  8.1465441},
  {Family::Bessel,    4, 0.83541673},  {Family::Gaussian,  4, 0.033464326},  {Family::ConstantK, 4, 12.073609},
  {Family::Bessel,    5, 0.77267355},  {Family::Gaussian,  5, 0.00095378734}, {Family::ConstantK, 5, 14.697549},
  {Family::Bessel,    6, 0.64184541},  {Family::Gaussian,  6, 0.001347287},  {Family::ConstantK, 6, 16.318452},
  {Family::Bessel,    7, 0.49003107},  {Family::Gaussian,  7, 0.0014693525}, {Family::ConstantK, 7, 17.535747},
  {Family::Bessel,    8, 0.34393344},  {Family::Gaussian,  8, 0.0013202906}, {Family::ConstantK, 8, 18.458751},
  {Family::Bessel,    9, 0.21738422},  {Family::Gaussian,  9, 0.00062147706}, {Family::ConstantK, 9, 19.193355},
};
// clang-format on
constexpr double kOvershootTolerance = 1e-4;  // percentage points

TEST(OvershootTest, EachDesignOvershootsAsComputedIndependently) {
  for (const Design& d : AllDesigns()) {
    SCOPED_TRACE(Name(d));
    const auto expected = std::find_if(std::begin(kOvershoots), std::end(kOvershoots), [&](const Overshoot& o) {
      return o.family == d.plan->family && o.order == d.plan->order;
    });
    ASSERT_NE(expected, std::end(kOvershoots));
    const StepResponse step = *StepResponse::Of(d.ladder);
    const Expected<StepMetrics> m = step.Metrics();
    ASSERT_TRUE(m.has_value()) << m.error();
    EXPECT_NEAR(m->overshoot_percent, expected->percent, kOvershootTolerance);
    EXPECT_EQ(*step.OvershootPercent(), m->overshoot_percent) << "the quick path finds the same peak";
    EXPECT_NEAR(m->final_volts, 0.5, 1e-15);
    if (d.plan->family == Family::Gaussian) {
      EXPECT_LT(m->overshoot_percent, 0.07);
    }
  }
}

TEST(OvershootTest, GaussianBelowBesselBelowConstantKAtEveryOrder) {
  const auto overshoot = [](Family family, int order) {
    const LadderPlan& plan = *FindPlan(family, order);
    const Ladder drawing = Fills(plan.ladders, Ladder::SeriesFirst) ? Ladder::SeriesFirst : Ladder::ShuntFirst;
    return StepResponse::Of(*PlanLadder(plan, drawing, kMegahertz, kOhms, ValueSet::Ideal))
        ->Metrics()
        ->overshoot_percent;
  };
  for (int order = kMinOrder; order <= kMaxOrder; ++order) {
    SCOPED_TRACE("order " + std::to_string(order));
    const double gaussian = overshoot(Family::Gaussian, order);
    const double bessel = overshoot(Family::Bessel, order);
    const double constant_k = overshoot(Family::ConstantK, order);
    EXPECT_LT(gaussian, bessel);
    EXPECT_LT(bessel, constant_k);
    std::printf("order %d overshoot: Gaussian %.5f %%, Bessel %.5f %%, constant-K %.4f %%\n", order,
                gaussian, bessel, constant_k);
  }
}

}  // namespace
}  // namespace vornel::analysis
