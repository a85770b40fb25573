// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The same prototypes carried out a second way, in 100-digit arithmetic, for
// the tests to measure the library against. Nothing here is shared with the
// library: the roots are taken in the s plane of the degree-2n polynomials
// D(s)·D(−s) − K·D(0)² by Durand–Kerner (the library works in ω² with
// Aberth–Ehrlich), D comes straight from θn or from the roots of Σ(−a·s²)^k/k!,
// the scales are found by bisection, and the continued fraction runs from the
// source end. That end loses about two digits per order (50 digits were
// measured to leave only 8 at order 20); 100 leave some 60.

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <optional>
#include <vector>

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/multiprecision/cpp_complex.hpp>

namespace vornel::synthesis::reference {

using Real = boost::multiprecision::cpp_bin_float_100;
using Complex = boost::multiprecision::cpp_complex_100;
using RealPolynomial = std::vector<Real>;  // lowest power first

// Corrections below this (relative) count as converged at 100 digits.
inline const Real kRootTolerance = Real("1e-94");
// Corrections below this that no longer halve from sweep to sweep have met
// the rounding of a (near-)double root.
inline const Real kStalledTolerance = Real("1e-45");

// p(z) by Horner's rule.
inline Complex EvaluateAt(const RealPolynomial& p, const Complex& z) {
  Complex value = 0;
  for (std::size_t k = p.size(); k-- > 0;) value = value * z + Complex(p[k]);
  return value;
}

// p(s)·q(s).
inline RealPolynomial Product(const RealPolynomial& p, const RealPolynomial& q) {
  RealPolynomial r(p.size() + q.size() - 1, Real(0));
  for (std::size_t i = 0; i < p.size(); ++i) {
    for (std::size_t j = 0; j < q.size(); ++j) r[i + j] += p[i] * q[j];
  }
  return r;
}

// p(−s).
inline RealPolynomial Mirrored(RealPolynomial p) {
  for (std::size_t k = 1; k < p.size(); k += 2) p[k] = -p[k];
  return p;
}

// Every root of p (top and bottom coefficients nonzero) by Durand–Kerner:
// first in doubles from a circle, then in 100 digits until the corrections
// fall below kRootTolerance or stall below kStalledTolerance. Empty when
// neither happens.
inline std::vector<Complex> DurandKernerRoots(const RealPolynomial& p) {
  const std::size_t m = p.size() - 1;
  std::vector<std::complex<double>> monic(m + 1);
  for (std::size_t k = 0; k <= m; ++k) monic[k] = static_cast<double>(p[k] / p[m]);
  const double radius = std::pow(std::abs(monic[0].real()), 1.0 / static_cast<double>(m));
  std::vector<std::complex<double>> z(m);
  for (std::size_t i = 0; i < m; ++i) {
    z[i] = std::polar(radius, 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(m) + 0.4);
  }
  // The double stage only has to bring every start near its root; what it
  // leaves is settled by the 100-digit stage, which checks convergence.
  bool settled = false;
  for (int sweep = 0; sweep < 500 && !settled; ++sweep) {
    double largest = 0;
    for (std::size_t i = 0; i < m; ++i) {
      std::complex<double> value = 0, spread = 1;
      for (std::size_t k = m + 1; k-- > 0;) value = value * z[i] + monic[k];
      for (std::size_t j = 0; j < m; ++j) {
        if (j != i) spread *= z[i] - z[j];
      }
      const std::complex<double> step = value / spread;
      z[i] -= step;
      largest = std::max(largest, std::abs(step) / std::max(std::abs(z[i]), 1e-300));
    }
    settled = largest < 1e-9;
  }

  RealPolynomial exact_monic(m + 1);
  for (std::size_t k = 0; k <= m; ++k) exact_monic[k] = p[k] / p[m];
  // A near-double root stops the corrections at about 1e-94 ÷ its split,
  // an exact double root at about 1e-50; either ends the iteration once the
  // corrections stop falling.
  std::vector<Complex> w(z.begin(), z.end());
  Real previous = 1;
  for (int sweep = 0; sweep < 2000; ++sweep) {
    Real largest = 0;
    for (std::size_t i = 0; i < m; ++i) {
      Complex spread = 1;
      for (std::size_t j = 0; j < m; ++j) {
        if (j != i) spread *= w[i] - w[j];
      }
      const Complex step = EvaluateAt(exact_monic, w[i]) / spread;
      w[i] -= step;
      largest = std::max(largest, Real(abs(step) / abs(w[i])));
    }
    if (largest < kRootTolerance) return w;
    if (largest < kStalledTolerance && largest > previous / 2) return w;
    previous = largest;
  }
  return {};
}

// Π (s − z) over roots that hold every complex root with its conjugate.
inline RealPolynomial FromRoots(const std::vector<Complex>& roots) {
  std::vector<Complex> c{Complex(1)};
  for (const Complex& z : roots) {
    std::vector<Complex> next(c.size() + 1, Complex(0));
    for (std::size_t k = 0; k < c.size(); ++k) {
      next[k + 1] += c[k];
      next[k] -= z * c[k];
    }
    c = std::move(next);
  }
  RealPolynomial real(c.size());
  for (std::size_t k = 0; k < c.size(); ++k) real[k] = c[k].real();
  return real;
}

// The zero of an increasing function on [lo, hi], by 200 halvings.
template <class F>
Real Bisect(const F& f, Real lo, Real hi) {
  for (int i = 0; i < 200; ++i) {
    const Real mid = (lo + hi) / 2;
    (f(mid) < 0 ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

// n!
inline Real Factorial(int n) {
  Real f = 1;
  for (int i = 2; i <= n; ++i) f *= i;
  return f;
}

// D(s) of the Bessel family with D(0) = 1 and |D(j)|² = 2: θn(w·s) ÷ θn(0)
// with θ_k = (2n−k)! ÷ (2^(n−k)·k!·(n−k)!), exact in 100 digits.
inline RealPolynomial BesselDenominator(int n) {
  RealPolynomial theta(static_cast<std::size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) {
    theta[static_cast<std::size_t>(k)] = Factorial(2 * n - k) / (pow(Real(2), n - k) * Factorial(k) * Factorial(n - k));
  }
  const auto excess = [&theta](const Real& w) {
    return norm(EvaluateAt(theta, Complex(0, w))) - 2 * theta[0] * theta[0];
  };
  const Real w = Bisect(excess, Real(0), Real(4 * n + 4));
  RealPolynomial d(theta.size());
  Real power = 1;
  for (std::size_t k = 0; k < d.size(); ++k, power *= w) d[k] = theta[k] * power / theta[0];
  return d;
}

// D(s) of the Gaussian family: the left half-plane factor of
// Σ_k (−a·s²)^k ÷ k!, with a such that Σ_k a^k ÷ k! = 2; D(0) = 1.
inline RealPolynomial GaussianDenominator(int n) {
  const auto excess = [n](const Real& a) {
    Real sum = 0;
    for (int k = 0; k <= n; ++k) sum += pow(a, k) / Factorial(k);
    return sum - 2;
  };
  const Real a = Bisect(excess, Real(0), Real(1));
  RealPolynomial even(2 * static_cast<std::size_t>(n) + 1, Real(0));
  for (int k = 0; k <= n; ++k) even[2 * static_cast<std::size_t>(k)] = pow(-a, k) / Factorial(k);
  std::vector<Complex> left;
  for (const Complex& z : DurandKernerRoots(even)) {
    if (z.real() < 0) left.push_back(z);
  }
  if (left.size() != static_cast<std::size_t>(n)) return {};
  RealPolynomial d = FromRoots(left);
  const Real d0 = d[0];
  for (Real& c : d) c /= d0;
  return d;
}

// One reference design.
struct Design {
  std::vector<Real> g;        // g1..gn from the source
  bool right_half_plane;      // the zeros of N seen from the source
  Real tail_error;            // |tail ÷ expected − 1| of the expansion
};

// Everything that depends on the family, order and ratio only.
class Synthesis {
 public:
  // `ratio` is RL ÷ RS, taken exactly as the double it is.
  Synthesis(bool gaussian, int order, double ratio)
      : n_(static_cast<std::size_t>(order)), ratio_(ratio) {
    d_ = gaussian ? GaussianDenominator(order) : BesselDenominator(order);
    if (d_.empty()) return;
    // E(s) = D(s)·D(−s) − K·D(0)², K = 4·RL·RS ÷ (RL + RS)².
    RealPolynomial e = Product(d_, Mirrored(d_));
    e[0] -= 4 * ratio_ / ((1 + ratio_) * (1 + ratio_)) * d_[0] * d_[0];
    std::size_t zeros = 0;
    while (zeros < e.size() && e[zeros] == 0) ++zeros;  // at ratio 1: a double zero at s = 0
    const RealPolynomial rest(e.begin() + static_cast<std::ptrdiff_t>(zeros), e.end());
    const std::vector<Complex> roots = DurandKernerRoots(rest);
    if (roots.size() + zeros != 2 * n_) return;
    for (std::size_t i = 0; i < zeros / 2; ++i) {
      left_.push_back(Complex(0));
      right_.push_back(Complex(0));
    }
    for (const Complex& z : roots) (z.real() < 0 ? left_ : right_).push_back(z);
    valid_ = left_.size() == n_ && right_.size() == n_;
  }

  [[nodiscard]] bool valid() const { return valid_; }

  // The design whose first element is a series inductor when `series_first`,
  // with the zeros of N in the left half-plane when that realises the ratio,
  // else in the right half-plane; nullopt when neither does.
  [[nodiscard]] std::optional<Design> Ladder(bool series_first) const {
    for (const bool right : {false, true}) {
      RealPolynomial nr = FromRoots(right ? right_ : left_);
      const Real top = series_first ? d_[n_] : -d_[n_];
      for (Real& c : nr) c *= top;
      // N(0) ÷ D(0) must be (RL − RS) ÷ (RL + RS).
      const Real wanted = (ratio_ - 1) / (ratio_ + 1);
      if (abs(nr[0] - wanted) > Real("1e-30")) continue;
      return Expand(nr, series_first, right);
    }
    return std::nullopt;
  }

 private:
  // The continued fraction of z = (D + N) ÷ (D − N) from the source.
  [[nodiscard]] Design Expand(const RealPolynomial& nr, bool series_first, bool right) const {
    RealPolynomial plus(n_ + 1), minus(n_ + 1);
    for (std::size_t k = 0; k <= n_; ++k) {
      plus[k] = d_[k] + nr[k];
      minus[k] = d_[k] - nr[k];
    }
    // The immittance whose numerator has the higher degree: z or 1/z.
    RealPolynomial num = series_first ? plus : minus;
    RealPolynomial den = series_first ? minus : plus;
    den.pop_back();  // exactly zero: N's top coefficient is ±D's
    Design design{{}, right, 0};
    for (std::size_t k = 0; k < n_; ++k) {
      const std::size_t m = den.size() - 1;
      const Real e = num[m + 1] / den[m];
      design.g.push_back(e);
      RealPolynomial rest(m + 1);
      for (std::size_t i = 0; i <= m; ++i) rest[i] = num[i] - (i > 0 ? e * den[i - 1] : Real(0));
      if (m > 0) rest.pop_back();
      num = std::move(den);
      den = std::move(rest);
    }
    // After the last element: the load, as an impedance r after a series
    // element, as an admittance 1/r after a shunt one.
    const bool last_series = series_first == (n_ % 2 == 1);
    const Real tail = den[0] / num[0];
    const Real expected = last_series ? Real(ratio_) : 1 / Real(ratio_);
    design.tail_error = abs(tail / expected - 1);
    return design;
  }

  std::size_t n_;
  Real ratio_;
  RealPolynomial d_;
  std::vector<Complex> left_, right_;
  bool valid_ = false;
};

}  // namespace vornel::synthesis::reference
