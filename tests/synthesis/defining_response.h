// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The defining responses of the all-pole families, worked out from their
// definitions in long double, sharing nothing with the synthesis library:
// the reverse Bessel polynomial from its closed-form coefficients, the
// Gaussian power series as it is written, Chebyshev's Tn by its recurrence,
// Legendre's integral of Legendre polynomials by Gauss–Legendre quadrature,
// and each scale found by bisection. The synthesised ladders are analysed
// anew against them, as prototypes and as vornel-ladder prints them.

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "synthesis/family.h"

namespace vornel::synthesis::defining {

using Real = long double;

// The reverse Bessel polynomial θn(s) = Σ a_k s^k, lowest power first, with
// a_k = (2n − k)! ÷ (2^(n−k) · k! · (n − k)!), built down from a_n = 1 by
// a_k ÷ a_(k+1) = (2n − k)(k + 1) ÷ (2(n − k)).
inline std::vector<Real> ReverseBessel(int n) {
  std::vector<Real> a(static_cast<std::size_t>(n) + 1);
  a[static_cast<std::size_t>(n)] = 1;
  for (int k = n - 1; k >= 0; --k) {
    a[static_cast<std::size_t>(k)] = a[static_cast<std::size_t>(k) + 1] * Real(2 * n - k) *
                                     Real(k + 1) / (2 * Real(n - k));
  }
  return a;
}

// |θ(jw)|² ÷ θ(0)².
inline Real BesselPowerRatio(const std::vector<Real>& a, Real w) {
  std::complex<Real> value = 0;
  for (std::size_t k = a.size(); k-- > 0;) value = value * std::complex<Real>(0, w) + a[k];
  return std::norm(value) / (a[0] * a[0]);
}

// Σ_{k=0..n} (c·x)^k ÷ k!, the Gaussian 1/|H|² at x = ω² for the scale c.
inline Real GaussianSum(int n, Real c, Real x) {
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
inline Real Bisect(F f, Real lo, Real hi) {
  for (int i = 0; i < 200; ++i) {
    const Real mid = (lo + hi) / 2;
    if (mid == lo || mid == hi) break;
    (f(mid) < 0 ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

// Tn(x) by T(k+1) = 2x·Tk − T(k−1).
inline Real ChebyshevT(int n, Real x) {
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

// |S21(0)|² ÷ |S21(jω)|² of `family_spec` at order `n`, worked out from its
// definition, and the DC value as a share of the passband peak.
class ReferenceResponse {
 public:
  ReferenceResponse(const FamilySpec& family_spec, int n) : spec_(family_spec), n_(n), optimum_l_(n) {
    switch (family_spec.family) {
      case Family::Bessel:
        bessel_ = ReverseBessel(n);
        scale_ = Bisect([&](Real w) { return BesselPowerRatio(bessel_, w) - 2; }, 0, 100);
        break;
      case Family::Gaussian:
        scale_ = Bisect([&](Real c) { return GaussianSum(n, c, 1) - 2; }, 0, 10);
        break;
      case Family::Chebyshev:
        epsilon_squared_ = std::pow(Real(10), Real(family_spec.ripple_db) / 10) - 1;
        scale_ = family_spec.edge == BandEdge::HalfPower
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

}  // namespace vornel::synthesis::defining
