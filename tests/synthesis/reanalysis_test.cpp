// SPDX-License-Identifier: GPL-3.0-or-later
// Every synthesised ladder analysed anew by the analysis library: its |S21|²
// must be the family's defining response on 2001 points from 0 to 3 rad/s,
// within 1e-9 of its DC value, for every family, order 2 to 20, ratio RL/RS
// in {0.1, 0.5, 1, 2, 10} and ladder that realises it.
//
// The defining responses are worked out here from their definitions, in long
// double, sharing nothing with the library: the reverse Bessel polynomial
// from its closed-form coefficients, the Gaussian power series as it is
// written, and each scale found by bisection.

#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/ladder_circuit.h"
#include "analysis/sweep.h"
#include "synthesis/prototype.h"

namespace vornel::synthesis {
namespace {

using Real = long double;

constexpr int kPoints = 2001;
constexpr double kTopRadPerSecond = 3;
constexpr double kRatios[] = {0.1, 0.5, 1, 2, 10};
constexpr double kTolerance = 1e-9;

// The reverse Bessel polynomial θn(s) = Σ a_k s^k, lowest power first, with
// a_k = (2n − k)! ÷ (2^(n−k) · k! · (n − k)!), built down from a_n = 1 by
// a_k ÷ a_(k+1) = (2n − k)(k + 1) ÷ (2(n − k)).
std::vector<Real> ReverseBessel(int n) {
  std::vector<Real> a(static_cast<std::size_t>(n) + 1);
  a[static_cast<std::size_t>(n)] = 1;
  for (int k = n - 1; k >= 0; --k) {
    a[static_cast<std::size_t>(k)] = a[static_cast<std::size_t>(k) + 1] * Real(2 * n - k) *
                                     Real(k + 1) / (2 * Real(n - k));
  }
  return a;
}

// |θ(jw)|² ÷ θ(0)².
Real BesselPowerRatio(const std::vector<Real>& a, Real w) {
  std::complex<Real> value = 0;
  for (std::size_t k = a.size(); k-- > 0;) value = value * std::complex<Real>(0, w) + a[k];
  return std::norm(value) / (a[0] * a[0]);
}

// Σ_{k=0..n} (c·x)^k ÷ k!, the Gaussian 1/|H|² at x = ω² for the scale c.
Real GaussianSum(int n, Real c, Real x) {
  Real term = 1, sum = 1;
  for (int k = 1; k <= n; ++k) {
    term *= c * x / k;
    sum += term;
  }
  return sum;
}

// The root of an increasing `f` with f(lo) < 0 < f(hi), by bisection to the
// last bit.
template <class F>
Real Bisect(F f, Real lo, Real hi) {
  for (int i = 0; i < 200; ++i) {
    const Real mid = (lo + hi) / 2;
    if (mid == lo || mid == hi) break;
    (f(mid) < 0 ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

// 1 ÷ (|S21|² ÷ its DC value) of `family` at order `n`, as a function of ω:
// 2 at ω = 1.
struct DefiningResponse {
  Family family;
  int n;
  std::vector<Real> bessel;  // θn, when Bessel
  Real scale;                // ω of θn, or c of the Gaussian sum, that puts the half power at 1

  DefiningResponse(Family f, int order) : family(f), n(order) {
    if (family == Family::Bessel) {
      bessel = ReverseBessel(n);
      scale = Bisect([&](Real w) { return BesselPowerRatio(bessel, w) - 2; }, 0, 100);
    } else {
      scale = Bisect([&](Real c) { return GaussianSum(n, c, 1) - 2; }, 0, 10);
    }
  }

  [[nodiscard]] Real InversePower(Real omega) const {
    return family == Family::Bessel ? BesselPowerRatio(bessel, scale * omega)
                                    : GaussianSum(n, scale, omega * omega);
  }
};

bool Realisable(int order, double ratio, Ladder ladder) {
  if (order % 2 == 1) return true;
  return ladder == Ladder::SeriesFirst ? ratio >= 1 : ratio <= 1;
}

// The prototype as the analysis library's ladder: a 1-ohm source, and with ω
// in rad/s read as MHz × 2π, so that g henries are g µH and g farads g·1e6 pF
// at 1 Mrad/s.
analysis::LadderCircuit PrototypeLadder(const Prototype& prototype, Ladder ladder) {
  std::vector<double> values;
  for (std::size_t k = 0; k < prototype.g.size(); ++k) {
    const bool inductor = (ladder == Ladder::SeriesFirst) == (k % 2 == 0);
    values.push_back(inductor ? prototype.g[k] : prototype.g[k] * 1e6);
  }
  const auto first = ladder == Ladder::SeriesFirst ? analysis::ElementType::SeriesInductor
                                                   : analysis::ElementType::ShuntCapacitor;
  const auto circuit = analysis::AlternatingLadder(first, values, 1.0, prototype.load);
  EXPECT_TRUE(circuit.has_value()) << circuit.error();
  return circuit.has_value() ? *circuit : analysis::LadderCircuit{};
}

TEST(ReanalysisTest, LaddersHaveTheDefiningResponse) {
  std::vector<double> mhz(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    mhz[static_cast<std::size_t>(i)] =
        kTopRadPerSecond * i / (kPoints - 1) / (2 * std::numbers::pi);
  }
  std::printf("family    order  ladders  largest ||S21|² − defining| ÷ DC value\n");
  for (const Family family : {Family::Bessel, Family::Gaussian}) {
    const char* name = family == Family::Bessel ? "Bessel" : "Gaussian";
    for (int order = kMinOrder; order <= kMaxOrder; ++order) {
      const DefiningResponse defining(family, order);
      double largest = 0;
      int ladders = 0;
      for (const double ratio : kRatios) {
        for (const Ladder ladder : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
          if (!Realisable(order, ratio, ladder)) continue;
          SCOPED_TRACE(testing::Message() << name << " order " << order << " RL/RS " << ratio
                                          << (ladder == Ladder::SeriesFirst ? " series-first"
                                                                            : " shunt-first"));
          const SynthesisResult result = Synthesize(family, order, ratio, ladder);
          const auto* prototype = std::get_if<Prototype>(&result);
          ASSERT_NE(prototype, nullptr) << std::get<SynthesisError>(result).message;
          const auto response = analysis::Sweep(PrototypeLadder(*prototype, ladder), mhz);
          ASSERT_TRUE(response.has_value()) << response.error();
          const double dc = 4 * ratio / ((1 + ratio) * (1 + ratio));
          for (int i = 0; i < kPoints; ++i) {
            const double omega = kTopRadPerSecond * i / (kPoints - 1);
            const auto expected =
                static_cast<double>(dc / defining.InversePower(static_cast<Real>(omega)));
            const double error =
                std::abs(std::norm(response->s21[static_cast<std::size_t>(i)]) - expected) / dc;
            ASSERT_LE(error, kTolerance) << "at " << omega << " rad/s";
            largest = std::max(largest, error);
          }
          ++ladders;
        }
      }
      std::printf("%-8s  %5d  %7d  %.1e\n", name, order, ladders, largest);
    }
  }
}

// The reference responses themselves against values worked out by hand: the
// half power at ω = 1 by construction, θ2 = s² + 3s + 3 and θ3 = s³ + 6s² +
// 15s + 15, and the order-2 Gaussian's scale c with c + c²/2 = 1, c = √3 − 1.
TEST(ReanalysisTest, ReferenceResponsesAreTheirDefinitions) {
  EXPECT_EQ(ReverseBessel(2), (std::vector<Real>{3, 3, 1}));
  EXPECT_EQ(ReverseBessel(3), (std::vector<Real>{15, 15, 6, 1}));
  EXPECT_NEAR(static_cast<double>(DefiningResponse(Family::Gaussian, 2).scale), std::sqrt(3.0) - 1,
              1e-15);
  for (const Family family : {Family::Bessel, Family::Gaussian}) {
    for (const int order : {2, 11, 20}) {
      EXPECT_NEAR(static_cast<double>(DefiningResponse(family, order).InversePower(1)), 2.0, 1e-15);
    }
  }
}

}  // namespace
}  // namespace vornel::synthesis
