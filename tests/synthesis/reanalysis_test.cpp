// SPDX-License-Identifier: GPL-3.0-or-later
// Every synthesised ladder analysed anew by the analysis library: its |S21|²
// must be the family's defining response on 2001 points from 0 to 3 rad/s,
// within 1e-12 of its DC value, for every family, order 2 to 20, ratio RL/RS
// in {0.1, 1/3, 0.5, 1, 2, 3, 10} and ladder that realises it.
//
// The defining responses are worked out here from their definitions, in long
// double, sharing nothing with the library: the reverse Bessel polynomial
// from its closed-form coefficients, the Gaussian power series as it is
// written, Chebyshev's Tn by its recurrence, Legendre's integral of Legendre
// polynomials by Gauss–Legendre quadrature, and each scale found by
// bisection.

#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/ladder_circuit.h"
#include "analysis/sweep.h"
#include "synthesis/prototype.h"
#include "test_families.h"

namespace vornel::synthesis {
namespace {

using Real = long double;

constexpr int kPoints = 2001;
constexpr double kTopRadPerSecond = 3;
constexpr double kRatios[] = {0.1, 1.0 / 3, 0.5, 1, 2, 3, 10};
constexpr double kTolerance = 1e-12;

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

// Tn(x) by T(k+1) = 2x·Tk − T(k−1).
Real ChebyshevT(int n, Real x) {
  Real previous = 1, current = x;
  for (int k = 1; k < n; ++k) {
    const Real next = 2 * x * current - previous;
    previous = current;
    current = next;
  }
  return current;
}

// Pk(x) for k = 0..m by (k + 1)·P(k+1) = (2k + 1)·x·Pk − k·P(k−1), and
// P'm(x) = m·(x·Pm − P(m−1)) ÷ (x² − 1).
struct LegendreValues {
  std::vector<Real> p;
  Real slope;

  LegendreValues(int m, Real x) : p{1, x} {
    for (int k = 1; k < m; ++k) p.push_back(((2 * k + 1) * x * p[k] - k * p[k - 1]) / (k + 1));
    p.resize(static_cast<std::size_t>(m) + 1);
    slope = m >= 1 ? m * (x * p[m] - p[m - 1]) / (x * x - 1) : 0;
  }
};

// The Gauss–Legendre rule of `m` points on [−1, 1]: the roots of Pm by
// Newton's method from cos(π(i − ¼) ÷ (m + ½)), weights 2 ÷ ((1 − x²)·P'm²).
struct GaussLegendre {
  std::vector<Real> nodes, weights;

  explicit GaussLegendre(int m) {
    for (int i = 1; i <= m; ++i) {
      Real x = std::cos(std::numbers::pi_v<Real> * (i - Real(0.25)) / (m + Real(0.5)));
      for (int step = 0; step < 100; ++step) {
        const LegendreValues v(m, x);
        const Real next = x - v.p[m] / v.slope;
        if (next == x) break;
        x = next;
      }
      const LegendreValues v(m, x);
      nodes.push_back(x);
      weights.push_back(2 / ((1 - x * x) * v.slope * v.slope));
    }
  }
};

// The optimum-L polynomial Ln(x) = ∫_{−1}^{2x−1} w·q² du ÷ ∫_{−1}^{1} w·q² du
// with, for n = 2k + 1, w = 1 and q = Σ_{i≤k} (2i + 1)·Pi, and for n = 2k + 2,
// w = 1 + u and q the same sum over the i ≤ k of k's parity. The integrand
// has degree n − 1, so n Gauss–Legendre points give both integrals exactly.
class OptimumL {
 public:
  explicit OptimumL(int n) : n_(n), k_((n - 1) / 2), rule_(n), total_(Integral(1)) {}

  [[nodiscard]] Real operator()(Real x) const { return Integral(2 * x - 1) / total_; }

 private:
  [[nodiscard]] Real Integrand(Real u) const {
    const LegendreValues v(k_, u);
    Real q = 0;
    for (int i = 0; i <= k_; ++i) {
      if (n_ % 2 == 0 && i % 2 != k_ % 2) continue;
      q += (2 * i + 1) * v.p[i];
    }
    return (n_ % 2 == 0 ? 1 + u : 1) * q * q;
  }

  // ∫_{−1}^{top} of the integrand, the rule mapped onto [−1, top].
  [[nodiscard]] Real Integral(Real top) const {
    const Real half = (top + 1) / 2;
    Real sum = 0;
    for (std::size_t i = 0; i < rule_.nodes.size(); ++i) {
      sum += rule_.weights[i] * Integrand(-1 + half * (rule_.nodes[i] + 1));
    }
    return sum * half;
  }

  int n_, k_;
  GaussLegendre rule_;
  Real total_;
};

// |S21(0)|² ÷ |S21(jω)|² of `spec` at order `n`, worked out from its
// definition, and the DC value as a share of the passband peak.
class ReferenceResponse {
 public:
  ReferenceResponse(const FamilySpec& spec, int n) : spec_(spec), n_(n), optimum_l_(n) {
    switch (spec.family) {
      case Family::Bessel:
        bessel_ = ReverseBessel(n);
        scale_ = Bisect([&](Real w) { return BesselPowerRatio(bessel_, w) - 2; }, 0, 100);
        break;
      case Family::Gaussian:
        scale_ = Bisect([&](Real c) { return GaussianSum(n, c, 1) - 2; }, 0, 10);
        break;
      case Family::Chebyshev:
        epsilon_squared_ = std::pow(Real(10), Real(spec.ripple_db) / 10) - 1;
        scale_ = spec.edge == BandEdge::HalfPower
                     ? Bisect([&](Real w) { return epsilon_squared_ * ChebyshevT(n, w) * ChebyshevT(n, w) - 1; }, 1,
                              1 + 1 / std::sqrt(epsilon_squared_))
                     : 1;
        break;
      case Family::Butterworth:
      case Family::Legendre: break;
    }
  }

  // 2 at ω = 1 but for Chebyshev at its ripple edge.
  [[nodiscard]] Real InversePower(Real omega) const {
    switch (spec_.family) {
      case Family::Bessel: return BesselPowerRatio(bessel_, scale_ * omega);
      case Family::Gaussian: return GaussianSum(n_, scale_, omega * omega);
      case Family::Butterworth: return 1 + std::pow(omega, 2 * n_);
      case Family::Chebyshev: {
        const Real t = ChebyshevT(n_, scale_ * omega);
        return (1 + epsilon_squared_ * t * t) / PeakOverDc();
      }
      case Family::Legendre: return 1 + optimum_l_(omega * omega);
    }
    return 0;
  }

  // The passband peak of |S21|² over its DC value: 1 + ε² for even-order
  // Chebyshev, 1 otherwise.
  [[nodiscard]] Real scale() const { return scale_; }

  [[nodiscard]] Real PeakOverDc() const {
    return spec_.family == Family::Chebyshev && n_ % 2 == 0 ? 1 + epsilon_squared_ : 1;
  }

 private:
  FamilySpec spec_;
  int n_;
  std::vector<Real> bessel_;  // θn, for Bessel
  Real scale_ = 1;            // ω of θn, c of the Gaussian sum, Chebyshev's stretch
  Real epsilon_squared_ = 0;  // Chebyshev's ε²
  OptimumL optimum_l_;
};

// Whether `ladder` realises `spec` at `order` with RL/RS = `ratio`: an even
// order only on its own side of 1, and an even-order Chebyshev only where
// its passband peak, 4·r ÷ (1 + r)² · (1 + ε²), is at most 1.
bool Realisable(const ReferenceResponse& reference, int order, double ratio, Ladder ladder) {
  if (order % 2 == 1) return true;
  const Real r = ratio;
  if (4 * r / ((1 + r) * (1 + r)) * reference.PeakOverDc() > 1) return false;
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

class ReanalysisTest : public testing::TestWithParam<NamedSpec> {};

TEST_P(ReanalysisTest, LaddersHaveTheDefiningResponse) {
  const auto& [name, spec] = GetParam();
  std::vector<double> mhz(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    mhz[static_cast<std::size_t>(i)] = kTopRadPerSecond * i / (kPoints - 1) / (2 * std::numbers::pi);
  }
  std::printf("%s, order: ladders, largest ||S21|² − defining| ÷ DC value\n", name);
  for (int order = kMinOrder; order <= kMaxOrder; ++order) {
    const ReferenceResponse defining(spec, order);
    std::vector<Real> inverse_power(kPoints);
    for (int i = 0; i < kPoints; ++i) {
      inverse_power[static_cast<std::size_t>(i)] = defining.InversePower(Real(kTopRadPerSecond) * i / (kPoints - 1));
    }
    double largest = 0;
    int ladders = 0;
    for (const double ratio : kRatios) {
      for (const Ladder ladder : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
        if (!Realisable(defining, order, ratio, ladder)) continue;
        SCOPED_TRACE(testing::Message() << name << " order " << order << " RL/RS " << ratio
                                        << (ladder == Ladder::SeriesFirst ? " series-first" : " shunt-first"));
        const Expected<Prototype> result = Synthesize(spec, order, ratio, ladder);
        const auto* prototype = result ? &*result : nullptr;
        ASSERT_NE(prototype, nullptr) << result.error().message;
        const auto response = analysis::Sweep(PrototypeLadder(*prototype, ladder), mhz);
        ASSERT_TRUE(response.has_value()) << response.error();
        const double dc = 4 * ratio / ((1 + ratio) * (1 + ratio));
        for (int i = 0; i < kPoints; ++i) {
          const double omega = kTopRadPerSecond * i / (kPoints - 1);
          const auto expected = static_cast<double>(dc / inverse_power[static_cast<std::size_t>(i)]);
          const double error = std::abs(std::norm(response->s21[static_cast<std::size_t>(i)]) - expected) / dc;
          ASSERT_LE(error, kTolerance) << "at " << omega << " rad/s";
          largest = std::max(largest, error);
        }
        ++ladders;
      }
    }
    std::printf("  %2d  %2d  %.1e\n", order, ladders, largest);
  }
}

INSTANTIATE_TEST_SUITE_P(Families, ReanalysisTest, testing::ValuesIn(kTestFamilies), TestFamilyName);

// The reference responses themselves against values worked out by hand: the
// half power at ω = 1 by construction (Chebyshev's ripple edge there, 1 + ε²
// above the peak), θ2 = s² + 3s + 3 and θ3 = s³ + 6s² + 15s + 15, the order-2
// Gaussian's scale c with c + c²/2 = 1, c = √3 − 1, and the optimum-L
// polynomials L3 = 3x³ − 3x² + x and L4 = 6x⁴ − 8x³ + 3x².
TEST(ReferenceResponseTest, IsItsDefinition) {
  EXPECT_EQ(ReverseBessel(2), (std::vector<Real>{3, 3, 1}));
  EXPECT_EQ(ReverseBessel(3), (std::vector<Real>{15, 15, 6, 1}));
  EXPECT_NEAR(static_cast<double>(ReferenceResponse(Family::Gaussian, 2).scale()), std::sqrt(3.0) - 1, 1e-15);
  for (const Real x : {Real(0.3), Real(0.9), Real(1.7)}) {
    EXPECT_NEAR(static_cast<double>(ReferenceResponse(Family::Legendre, 3).InversePower(std::sqrt(x))),
                static_cast<double>(1 + 3 * x * x * x - 3 * x * x + x), 1e-15);
    EXPECT_NEAR(static_cast<double>(ReferenceResponse(Family::Legendre, 4).InversePower(std::sqrt(x))),
                static_cast<double>(1 + 6 * x * x * x * x - 8 * x * x * x + 3 * x * x), 1e-14);
  }
  for (const NamedSpec& family : kTestFamilies) {
    for (const int order : {2, 11, 20}) {
      SCOPED_TRACE(testing::Message() << family.name << " order " << order);
      const ReferenceResponse reference(family.spec, order);
      const bool ripple_edge = family.spec.family == Family::Chebyshev && family.spec.edge == BandEdge::Ripple;
      const Real at_edge = ripple_edge ? std::pow(Real(10), Real(family.spec.ripple_db) / 10) : 2;
      EXPECT_NEAR(static_cast<double>(reference.InversePower(1) * reference.PeakOverDc()),
                  static_cast<double>(at_edge), 1e-15);
    }
  }
}

}  // namespace
}  // namespace vornel::synthesis
