// SPDX-License-Identifier: GPL-3.0-or-later
// The synthesis's pieces on small cases worked out by hand: roots, the
// continued fraction, the scale constants.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "synthesis/all_pole.h"
#include "synthesis/continued_fraction.h"
#include "synthesis/legendre.h"
#include "synthesis/polynomial.h"
#include "synthesis/roots.h"

namespace vornel::synthesis {
namespace {

using Complex = std::complex<double>;

// Roots sorted by real part, then imaginary part.
std::vector<Complex> Sorted(std::vector<Complex> z) {
  std::sort(z.begin(), z.end(), [](Complex a, Complex b) {
    return a.real() != b.real() ? a.real() < b.real() : a.imag() < b.imag();
  });
  return z;
}

struct RootCase {
  const char* what;
  std::vector<double> c;       // lowest power first
  std::vector<Complex> roots;  // sorted as above
};

TEST(PolynomialRootsTest, FindsKnownRoots) {
  // clang-format off
  const RootCase cases[] = {
    {"z − 2",                 {-2, 1},                {2}},
    {"(z − 1)(z − 2)(z − 3)", {-6, 11, -6, 1},        {1, 2, 3}},
    {"z² + 1",                {1, 0, 1},              {Complex(0, -1), Complex(0, 1)}},
    {"z²·(z + 4)",            {0, 0, 4, 1},           {-4, 0, 0}},
    {"(z² + 2z + 5)(z + 1e-6)", {5e-6, 5 + 2e-6, 2 + 1e-6, 1}, {Complex(-1, -2), Complex(-1, 2), -1e-6}},
  };
  // clang-format on
  for (const RootCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto roots = PolynomialRoots(c.c);
    ASSERT_TRUE(roots);
    const std::vector<Complex> found = Sorted(*roots);
    ASSERT_EQ(found.size(), c.roots.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
      // The roots of these have condition numbers up to 20.
      EXPECT_LE(std::abs(found[i] - c.roots[i]), 1e-14 * std::max(1e-6, std::abs(c.roots[i]))) << i;
    }
  }
}

// (z + 1)²·(z + 3): each of the double pair is uncertain by about 1e-8, but
// refined as a pair their sum and product are exact to the rounding.
TEST(PolynomialRootsTest, DoubleRootKeepsItsSumAndProduct) {
  const auto roots = PolynomialRoots(std::vector<double>{3, 7, 5, 1});
  ASSERT_TRUE(roots);
  const std::vector<Complex> z = Sorted(*roots);
  EXPECT_NEAR(std::abs(z[0] + 3.0), 0, 1e-15);
  EXPECT_NEAR(std::abs(z[1] + 1.0), 0, 1e-7);
  EXPECT_NEAR(std::abs(z[2] + 1.0), 0, 1e-7);
  EXPECT_NEAR(std::abs(z[1] + z[2] + 2.0), 0, 1e-15);
  EXPECT_NEAR(std::abs(z[1] * z[2] - 1.0), 0, 1e-15);
}

TEST(PolynomialRootsTest, RefusesWhatHasNoDegree) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(PolynomialRoots(std::vector<double>{}));
  EXPECT_FALSE(PolynomialRoots(std::vector<double>{1, 2, 0}));
  EXPECT_FALSE(PolynomialRoots(std::vector<double>{1, kNaN, 1}));
  EXPECT_FALSE(PolynomialRoots(std::vector<double>{1, std::numeric_limits<double>::infinity()}));
}

// z = 2s + 1 ÷ (3s + 1 ÷ (5s + 7)) = (30s³ + 42s² + 7s + 7) ÷ (15s² + 21s + 1).
TEST(ExpandAtInfinityTest, RecoversAHandBuiltLadder) {
  const auto expansion = ExpandAtInfinity<double>({7, 7, 42, 30}, {1, 21, 15});
  ASSERT_TRUE(expansion);
  ASSERT_EQ(expansion->elements.size(), 3u);
  EXPECT_DOUBLE_EQ(expansion->elements[0], 2);
  EXPECT_DOUBLE_EQ(expansion->elements[1], 3);
  EXPECT_DOUBLE_EQ(expansion->elements[2], 5);
  EXPECT_DOUBLE_EQ(expansion->tail, 7);
}

TEST(ExpandAtInfinityTest, RefusesWhatIsNoLadder) {
  EXPECT_FALSE(ExpandAtInfinity<double>({7, 7, 42, 30}, {1, 21}));   // degrees two apart
  EXPECT_FALSE(ExpandAtInfinity<double>({7, -2}, {1}));              // a negative element
  EXPECT_FALSE(ExpandAtInfinity<double>({-7, 2}, {1}));              // a negative tail
  EXPECT_FALSE(ExpandAtInfinity<double>({7, 2}, {0}));               // an infinite element
}

// The scale constants in closed form: Gaussian order 2 has 1 + a + a²/2 = 2,
// a = √3 − 1; Bessel order 2 has 1 + x/3 + x²/9 = 2 for x = ω² at the
// half-power point, x = (√45 − 3) ÷ 2.
TEST(SolveUnitSumTest, MatchesClosedForms) {
  EXPECT_NEAR(SolveUnitSum(std::vector<double>{1, 1, 0.5}), std::sqrt(3.0) - 1, 4e-16);
  EXPECT_NEAR(SolveUnitSum(std::vector<double>{1, 1.0 / 3, 1.0 / 9}), (std::sqrt(45.0) - 3) / 2, 4e-16);
}

// The same constants arrive in the responses: Bessel order 2 is
// 1 + w·s + w²·s²/3 with w² = (√45 − 3) ÷ 2; Gaussian order 2 has
// |D(jω)|² = 1 + a·ω² + a²·ω⁴/2.
TEST(HalfPowerResponseTest, OrderTwoInClosedForm) {
  const auto bessel = DefiningResponse(Family::Bessel, 2);
  ASSERT_TRUE(bessel);
  const double w2 = (std::sqrt(45.0) - 3) / 2;
  EXPECT_NEAR(bessel->denominator[1], std::sqrt(w2), 1e-15);
  EXPECT_NEAR(bessel->denominator[2], w2 / 3, 1e-15);
  const auto gaussian = DefiningResponse(Family::Gaussian, 2);
  ASSERT_TRUE(gaussian);
  const double a = std::sqrt(3.0) - 1;
  EXPECT_NEAR(gaussian->power[1], a, 1e-15);
  EXPECT_NEAR(gaussian->power[2], a * a / 2, 1e-15);
  // D(s)·D(−s) = 1 − a·s² + a²·s⁴/2: d2² = a²/2 and d1² − 2·d2 = a.
  const double d1 = gaussian->denominator[1], d2 = gaussian->denominator[2];
  EXPECT_NEAR(d2 * d2, a * a / 2, 1e-15);
  EXPECT_NEAR(d1 * d1 - 2 * d2, a, 2e-15);
}

// The optimum-L polynomials as Papoulis tabulated them; the coefficients
// were checked with Python's exact fractions from the defining integral.
TEST(OptimumLPolynomialTest, IsTheTabulatedPolynomial) {
  // clang-format off
  const std::vector<double> kTables[] = {
    {0, 0, 1},                                  // L2 = x²
    {0, 1, -3, 3},                              // L3
    {0, 0, 3, -8, 6},                           // L4
    {0, 1, -8, 28, -40, 20},                    // L5
    {0, 0, 6, -40, 105, -120, 50},              // L6
    {0, 1, -15, 105, -355, 615, -525, 175},     // L7
  };
  // clang-format on
  for (int n = 2; n <= 7; ++n) EXPECT_EQ(OptimumLPolynomial(n), kTables[n - 2]) << "L" << n;
}

// |D(jω)|² ÷ D(0)² from D's roots, free of the cancellation its coefficients
// suffer on the jω axis at high orders.
double PowerFromPoles(std::span<const Complex> poles, double omega) {
  double power = 1;
  for (const Complex p : poles) power *= std::norm(Complex(0, omega) - p) / std::norm(p);
  return power;
}

// Each family's response puts its band edge at 1 rad/s, |D(jω)|² is its
// power polynomial, and every pole lies in the left half-plane.
TEST(DefiningResponseTest, PutsTheBandEdgeAtOneRadianPerSecond) {
  std::vector<FamilySpec> specs = {Family::Gaussian, Family::Butterworth, Family::Legendre};
  for (const double ripple : {0.01, 0.5, 3.0}) {
    for (const BandEdge edge : {BandEdge::Ripple, BandEdge::HalfPower}) specs.emplace_back(Family::Chebyshev, ripple, edge);
  }
  for (const FamilySpec& family_spec : specs) {
    const double epsilon_squared = std::pow(10.0, family_spec.ripple_db / 10) - 1;
    for (int n = kMinOrder; n <= kMaxOrder; ++n) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(family_spec.family) << " " << family_spec.ripple_db << " dB order " << n);
      const auto response = DefiningResponse(family_spec, n);
      ASSERT_TRUE(response);
      ASSERT_EQ(response->poles.size(), static_cast<std::size_t>(n));
      for (const Complex p : response->poles) EXPECT_LT(p.real(), 0);
      EXPECT_EQ(response->denominator[0], 1);
      // At 1 rad/s: half the passband peak, or the ripple below it; the
      // even-order Chebyshev peak lies 1 + ε² above DC.
      const bool chebyshev = family_spec.family == Family::Chebyshev;
      const double peak_over_dc = chebyshev && n % 2 == 0 ? 1 + epsilon_squared : 1;
      const double at_edge = chebyshev && family_spec.edge == BandEdge::Ripple ? 1 + epsilon_squared : 2;
      EXPECT_NEAR(PowerFromPoles(response->poles, 1) * peak_over_dc / at_edge, 1, 1e-12);
      EXPECT_NEAR(response->least_reflection, 1 - 1 / peak_over_dc, 1e-15);
      if (n > 8) continue;  // beyond, the power series cancels digits on the axis
      for (const double omega : {0.3, 0.7, 1.0, 1.3}) {
        const double power = Evaluate(response->power, omega * omega).real();
        EXPECT_NEAR(power / PowerFromPoles(response->poles, omega), 1, 1e-10) << omega << " rad/s";
      }
    }
  }
}

// The definition the designer prints carries Chebyshev's ripple and its ε².
TEST(ResponseDefinitionTest, WritesOutChebyshevsParameters) {
  const std::string text = ResponseDefinition(FamilySpec(Family::Chebyshev, 0.5, BandEdge::Ripple));
  EXPECT_NE(text.find("0.5 dB"), std::string::npos) << text;
  const std::size_t at = text.find("= 0.");
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_NEAR(std::strtod(text.c_str() + at + 2, nullptr), std::pow(10.0, 0.05) - 1, 1e-16) << text;
}

}  // namespace
}  // namespace vornel::synthesis
