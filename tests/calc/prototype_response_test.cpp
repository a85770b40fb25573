// SPDX-License-Identifier: GPL-3.0-or-later
// An independent check of the Bessel and Gaussian prototype tables: the ladder
// built from each plan's g values, analysed between 1-ohm terminations, must
// reproduce the family's defining response.

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc/plans.h"

namespace vornel {
namespace {

// Largest |H|² difference allowed between the ladder and the defining
// response. A change of 1 in the fourth decimal of any single g moves |H|² by
// at least 2.4e-5 somewhere on the grid, while the tables as written stay
// within 1.2e-5 (the Gaussian order-9 tail is the least exact); 2e-5 lies
// between the two, so a mistyped digit cannot pass.
constexpr double kTolerance = 2e-5;
// A mistyped fourth decimal.
constexpr double kDigitStep = 1e-4;
// 10·log10(2): the half-power point the tables are scaled to.
constexpr double kHalfPowerDb = 3.0103;
constexpr double kDbTolerance = 0.001;

// Comparison grid 0 ≤ ω ≤ 3 rad/s.
constexpr double kTopOmega = 3.0;
constexpr int kSteps = 3000;

// Root of an increasing function on [lo, hi] by bisection.
double SolveIncreasing(const std::function<double(double)>& f, double lo, double hi) {
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    (f(mid) < 0 ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

// |2·Vout/Vs|² at ω rad/s of the series-first ladder g1 (series L), g2 (shunt
// C), ... between a 1-ohm source and a 1-ohm load, from the chain matrix; 1 at
// ω = 0. The shunt-first drawing is its dual and has the same response.
double LadderPowerGain(std::span<const double> g, double omega) {
  using Complex = std::complex<double>;
  const Complex s(0, omega);
  Complex a = 1, b = 0, c = 0, d = 1;
  for (std::size_t k = 0; k < g.size(); ++k) {
    const Complex x = s * g[k];
    if (k % 2 == 0) {  // series impedance x: right-multiply by [1 x; 0 1]
      b += a * x;
      d += c * x;
    } else {  // shunt admittance x: right-multiply by [1 0; x 1]
      a += b * x;
      c += d * x;
    }
  }
  // Vout/Vs = RL / (A·RL + B + C·Rs·RL + D·Rs) with Rs = RL = 1.
  return std::norm(2.0 / (a + b + c + d));
}

// The Gaussian constant a of order n: 1 + a + a²/2! + … + aⁿ/n! = 2.
double GaussianA(int n) {
  return SolveIncreasing(
      [n](double a) {
        double sum = 0, term = 1;
        for (int k = 1; k <= n; ++k) sum += term *= a / k;
        return sum - 1;
      },
      0, 1);
}

// 1 / (1 + x + x²/2! + … + xⁿ/n!) with x = aω².
double GaussianPowerGain(int n, double a, double omega) {
  const double x = a * omega * omega;
  double sum = 1, term = 1;
  for (int k = 1; k <= n; ++k) sum += term *= x / k;
  return 1 / sum;
}

// Coefficients c0..cn of the reverse Bessel polynomial θn(s) = Σ ck·s^k,
// ck = (2n−k)! / (2^(n−k)·k!·(n−k)!).
std::vector<double> ReverseBessel(int n) {
  std::vector<double> c(static_cast<std::size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) {
    double value = 1;
    for (int i = n - k + 1; i <= 2 * n - k; ++i) value *= i;  // (2n−k)!/(n−k)!
    for (int i = 2; i <= k; ++i) value /= i;
    value /= std::ldexp(1.0, n - k);
    c[static_cast<std::size_t>(k)] = value;
  }
  return c;
}

// |θn(0) / θn(jω)|².
double BesselPowerGain(std::span<const double> c, double omega) {
  std::complex<double> sum = 0;
  for (std::size_t k = c.size(); k-- > 0;) sum = sum * std::complex<double>(0, omega) + c[k];
  return std::norm(c[0] / sum);
}

// The frequency scale w0 that puts the half-power point of θn(0)/θn(s·w0)
// at 1 rad/s.
double BesselScale(std::span<const double> c) {
  return SolveIncreasing([c](double w0) { return 0.5 - BesselPowerGain(c, w0); }, 0, 10);
}

// The family's defining |H(jω)|² for the plan's order.
std::function<double(double)> DefiningResponse(Family family, int order) {
  if (family == Family::Gaussian) {
    return [order, a = GaussianA(order)](double omega) { return GaussianPowerGain(order, a, omega); };
  }
  const std::vector<double> c = ReverseBessel(order);
  return [c, w0 = BesselScale(c)](double omega) { return BesselPowerGain(c, omega * w0); };
}

// Largest |ladder − defining| over the grid.
double MaxDeviation(std::span<const double> g, const std::function<double(double)>& response) {
  double worst = 0;
  for (int i = 0; i <= kSteps; ++i) {
    const double omega = kTopOmega * i / kSteps;
    worst = std::max(worst, std::abs(LadderPowerGain(g, omega) - response(omega)));
  }
  return worst;
}

// The reference responses themselves, against closed forms.
TEST(DefiningResponseTest, MatchesClosedForms) {
  EXPECT_NEAR(GaussianA(2), std::sqrt(3.0) - 1, 1e-12);
  EXPECT_NEAR(GaussianA(9), std::log(2.0), 1e-7);  // e^a = 2 in the limit
  // θ2(s) = s² + 3s + 3; |θ2(jx)|² = x⁴ + 3x² + 9 = 18 at the half-power point.
  const std::vector<double> c2 = ReverseBessel(2);
  EXPECT_EQ(c2, (std::vector<double>{3, 3, 1}));
  EXPECT_NEAR(BesselScale(c2), std::sqrt((std::sqrt(45.0) - 3) / 2), 1e-12);
  // θ5(s) = s⁵ + 15s⁴ + 105s³ + 420s² + 945s + 945.
  EXPECT_EQ(ReverseBessel(5), (std::vector<double>{945, 945, 420, 105, 15, 1}));
}

std::vector<const LadderPlan*> PrototypePlans() {
  std::vector<const LadderPlan*> plans;
  for (const auto family : {BesselPlans(), GaussianPlans()}) {
    for (const LadderPlan& plan : family) plans.push_back(&plan);
  }
  return plans;
}

class PrototypeResponseTest : public testing::TestWithParam<const LadderPlan*> {
 protected:
  const LadderPlan& plan() const { return *GetParam(); }
  std::function<double(double)> response() const { return DefiningResponse(plan().family, plan().order); }
};

TEST_P(PrototypeResponseTest, LadderMatchesDefiningResponse) {
  ASSERT_EQ(plan().g.size(), static_cast<std::size_t>(plan().order));
  EXPECT_LT(MaxDeviation(plan().g, response()), kTolerance);
}

TEST_P(PrototypeResponseTest, HalfPowerAtOneRadianPerSecond) {
  const double attenuation_db = -10 * std::log10(LadderPowerGain(plan().g, 1.0));
  EXPECT_NEAR(attenuation_db, kHalfPowerDb, kDbTolerance);
}

// A wrong fourth decimal in any g must show up as a failure of the check above.
TEST_P(PrototypeResponseTest, MistypedFourthDecimalIsCaught) {
  const auto reference = response();
  for (std::size_t k = 0; k < plan().g.size(); ++k) {
    for (const double step : {-kDigitStep, kDigitStep}) {
      std::vector<double> g(plan().g.begin(), plan().g.end());
      g[k] += step;
      SCOPED_TRACE(testing::Message() << "g" << k + 1 << (step < 0 ? " - " : " + ") << kDigitStep);
      EXPECT_GT(MaxDeviation(g, reference), kTolerance);
    }
  }
}

std::string PlanName(const testing::TestParamInfo<const LadderPlan*>& info) {
  const char* family = info.param->family == Family::Bessel ? "Bessel" : "Gaussian";
  return CommandName(info.param->button) + "_" + family + std::to_string(info.param->order);
}

INSTANTIATE_TEST_SUITE_P(BesselAndGaussian, PrototypeResponseTest, testing::ValuesIn(PrototypePlans()),
                         PlanName);

}  // namespace
}  // namespace vornel
