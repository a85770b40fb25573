// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The same prototypes carried out a second way, in 100-digit arithmetic, for
// the tests to measure the library against. Nothing here is shared with the
// library: for Bessel and Gaussian the roots are taken in the s plane of the
// degree-2n polynomials D(s)·D(−s) − K·D(0)² by Durand–Kerner (the library
// works in ω² with Aberth–Ehrlich), D comes straight from θn or from the
// roots of Σ(−a·s²)^k/k!; Butterworth, Chebyshev and Legendre start from
// their defining |D(jω)|² written out in powers of ω² (the library uses closed
// forms for the first two and a Chebyshev series for the third), whose
// roots Durand–Kerner finds in the ω² plane. The scales are found by
// bisection, and the continued fraction runs from the source end. That end
// loses about two digits per order (50 digits were measured to leave only 8
// at order 20); 100 leave some 60.

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <optional>
#include <vector>

#include <boost/math/constants/constants.hpp>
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
      if (!std::isfinite(std::abs(step))) {
        // Two iterates met, as the two of a root pair closer than doubles
        // resolve can: move this one off and go on.
        z[i] *= std::complex<double>(1, 1e-3);
        largest = 1;
        continue;
      }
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
      if (!isfinite(step.real()) || !isfinite(step.imag())) return {};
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

// |D(jω)|² ÷ D(0)² = 1 + ω^{2n} of Butterworth, in powers of x = ω².
inline RealPolynomial ButterworthPower(int n) {
  RealPolynomial p(static_cast<std::size_t>(n) + 1, Real(0));
  p.front() = 1;
  p.back() = 1;
  return p;
}

// Tn(ω) in powers of ω, by Tk+1 = 2ω·Tk − Tk−1.
inline RealPolynomial ChebyshevT(int n) {
  RealPolynomial previous{Real(1)}, current{Real(0), Real(1)};
  for (int k = 1; k < n; ++k) {
    RealPolynomial next(current.size() + 1, Real(0));
    for (std::size_t i = 0; i < current.size(); ++i) next[i + 1] += 2 * current[i];
    for (std::size_t i = 0; i < previous.size(); ++i) next[i] -= previous[i];
    previous = std::move(current);
    current = std::move(next);
  }
  return current;
}

// (1 + ε²·Tn(σω)²) ÷ (1 + ε²·Tn(0)²) of Chebyshev with ε² = 10^(ripple ÷ 10)
// − 1, in powers of x = ω². σ is 1 for the ripple edge at ω = 1, or the
// root of ε²·Tn(σ)² = 1, by bisection, for the half-power point there.
inline RealPolynomial ChebyshevPower(int n, double ripple_db, bool half_power_edge) {
  const Real epsilon_squared = pow(Real(10), Real(ripple_db) / 10) - 1;
  const RealPolynomial t = ChebyshevT(n);
  const auto at = [&t](const Real& w) -> Real {
    Real value = 0;
    for (std::size_t k = t.size(); k-- > 0;) value = value * w + t[k];
    return value;
  };
  const Real sigma = half_power_edge
                         ? Bisect([&](const Real& w) -> Real { return epsilon_squared * at(w) * at(w) - 1; }, Real(1), 1 + 1 / sqrt(epsilon_squared))
                         : Real(1);
  const RealPolynomial square = Product(t, t);
  RealPolynomial p(static_cast<std::size_t>(n) + 1);
  Real stretch = 1;
  for (std::size_t k = 0; k < p.size(); ++k, stretch *= sigma * sigma) {
    p[k] = epsilon_squared * square[2 * k] * stretch;
  }
  p[0] += 1;
  const Real at_zero = p[0];
  for (Real& c : p) c /= at_zero;
  return p;
}

// 1 + Ln(x) of Legendre (optimum-L), Ln(x) = ∫_{−1}^{2x−1} w·q² du ÷ the same
// up to 1, with Legendre polynomials Pi from (i + 1)·Pi+1 = (2i + 1)·u·Pi −
// i·Pi−1 and, for n = 2k + 1, w = 1 and q = Σ_{i≤k} (2i + 1)·Pi; for
// n = 2k + 2, w = 1 + u and q the same sum over the i ≤ k of k's parity.
inline RealPolynomial LegendrePower(int n) {
  const int k = (n - 1) / 2;
  std::vector<RealPolynomial> legendre{{Real(1)}, {Real(0), Real(1)}};
  for (int i = 1; i < k; ++i) {
    RealPolynomial next(legendre.back().size() + 1, Real(0));
    for (std::size_t j = 0; j < legendre.back().size(); ++j) next[j + 1] += (2 * i + 1) * legendre.back()[j];
    for (std::size_t j = 0; j < legendre[legendre.size() - 2].size(); ++j) {
      next[j] -= i * legendre[legendre.size() - 2][j];
    }
    for (Real& c : next) c /= i + 1;
    legendre.push_back(std::move(next));
  }
  RealPolynomial q(static_cast<std::size_t>(k) + 1, Real(0));
  for (int i = 0; i <= k; ++i) {
    if (n % 2 == 0 && i % 2 != k % 2) continue;
    const RealPolynomial& p = legendre[static_cast<std::size_t>(i)];
    for (std::size_t j = 0; j < p.size(); ++j) q[j] += (2 * i + 1) * p[j];
  }
  RealPolynomial integrand = Product(q, q);
  if (n % 2 == 0) integrand = Product(integrand, RealPolynomial{Real(1), Real(1)});
  // The antiderivative in u, then u = 2x − 1 by Horner's rule on polynomials.
  RealPolynomial antiderivative(integrand.size() + 1, Real(0));
  for (std::size_t j = 0; j < integrand.size(); ++j) antiderivative[j + 1] = integrand[j] / static_cast<int>(j + 1);
  RealPolynomial in_x{antiderivative.back()};
  for (std::size_t j = antiderivative.size() - 1; j-- > 0;) {
    in_x = Product(in_x, RealPolynomial{Real(-1), Real(2)});
    in_x[0] += antiderivative[j];
  }
  // Ln = (F(2x − 1) − F(−1)) ÷ (F(1) − F(−1)), F(−1) and F(1) at x = 0 and 1.
  const Real at_zero = in_x[0];
  Real at_one = 0;
  for (const Real& c : in_x) at_one += c;
  RealPolynomial power(in_x.size());
  power[0] = 1;
  for (std::size_t j = 1; j < in_x.size(); ++j) power[j] = in_x[j] / (at_one - at_zero);
  return power;
}

// D(s) with D(0) = 1 from |D(jω)|² ÷ D(0)² = power(ω²): the left half-plane
// roots s = −√(−x) of the roots x of power. Empty when they are not found.
inline RealPolynomial DenominatorOf(const RealPolynomial& power) {
  std::vector<Complex> poles;
  for (const Complex& x : DurandKernerRoots(power)) poles.push_back(-sqrt(-x));
  if (poles.size() + 1 != power.size()) return {};
  RealPolynomial d = FromRoots(poles);
  const Real d0 = d[0];
  for (Real& c : d) c /= d0;
  return d;
}

// The closed forms, a third way to the Butterworth and Chebyshev ladders.
// With ak = sin((2k − 1)·π ÷ 2n), g1 = 2·a1 ÷ (γ − η) and
// gk·gk+1 = 4·ak·ak+1 ÷ (γ² + η² − 2γη·cos(kπ ÷ n) + σ·sin²(kπ ÷ n)), where
// Butterworth has γ = 1, η = |ρ|^(1/n), σ = 0 and Chebyshev
// γ = sinh(asinh(1/ε) ÷ n), η = sinh(asinh(√(1 − Kmax) ÷ ε) ÷ n), σ = 1 with
// Kmax = 4·r ÷ (1 + r)² · (1 + ε²·Tn(0)²) the transmission at the passband
// peak. η > 0 puts the reflection zeros in the left half-plane, η < 0 in the
// right. At the half-power edge every g is stretched by cosh(acosh(1/ε) ÷ n).
inline std::vector<Real> EqualRippleClosedForm(bool chebyshev, int n, double ripple_db, bool half_power_edge,
                                               double ratio, bool right_half_plane) {
  const Real pi = boost::math::constants::pi<Real>();
  const Real r = ratio;
  const Real rho = (r - 1) / (r + 1);
  Real gamma = 1, eta = pow(abs(rho), Real(1) / n), sigma = 0, stretch = 1;
  if (chebyshev) {
    const Real epsilon = sqrt(pow(Real(10), Real(ripple_db) / 10) - 1);
    const Real peak_over_dc = n % 2 == 0 ? Real(1 + epsilon * epsilon) : Real(1);
    const Real peak = 4 * r / ((1 + r) * (1 + r)) * peak_over_dc;
    gamma = sinh(asinh(1 / epsilon) / n);
    eta = sinh(asinh(sqrt(1 - peak) / epsilon) / n);
    sigma = 1;
    if (half_power_edge) stretch = cosh(acosh(1 / epsilon) / n);
  }
  if (right_half_plane) eta = -eta;
  const auto a = [&](int k) -> Real { return sin((2 * k - 1) * pi / (2 * n)); };
  std::vector<Real> g{Real(2 * a(1) / (gamma - eta))};
  for (int k = 1; k < n; ++k) {
    const Real b = gamma * gamma + eta * eta - 2 * gamma * eta * cos(k * pi / n) + sigma * pow(sin(k * pi / n), 2);
    g.push_back(4 * a(k) * a(k + 1) / (b * g.back()));
  }
  for (Real& gk : g) gk *= stretch;
  return g;
}

// Butterworth with equal ends: gk = 2·sin((2k − 1)·π ÷ 2n).
inline std::vector<Real> ButterworthEqualEnds(int n) {
  const Real pi = boost::math::constants::pi<Real>();
  std::vector<Real> g;
  for (int k = 1; k <= n; ++k) g.push_back(2 * sin((2 * k - 1) * pi / (2 * n)));
  return g;
}

// The classic Chebyshev tables, lossless at the passband peak (equal ends at
// odd n): β = ln coth(ripple ÷ 17.37…), γ = sinh(β ÷ 2n), bk = γ² +
// sin²(kπ ÷ n), g1 = 2·a1 ÷ γ, gk = 4·ak−1·ak ÷ (bk−1·gk−1), and the load
// gn+1 = 1 at odd n, coth²(β ÷ 4) at even n.
struct ClassicDesign {
  std::vector<Real> g;
  Real load;
};

inline ClassicDesign ChebyshevClassic(int n, double ripple_db) {
  const Real pi = boost::math::constants::pi<Real>();
  const Real beta = log(1 / tanh(Real(ripple_db) * log(Real(10)) / 40));
  const Real gamma = sinh(beta / (2 * n));
  const auto a = [&](int k) -> Real { return sin((2 * k - 1) * pi / (2 * n)); };
  const auto b = [&](int k) -> Real { return gamma * gamma + pow(sin(k * pi / n), 2); };
  ClassicDesign design{{Real(2 * a(1) / gamma)}, n % 2 == 1 ? Real(1) : Real(pow(1 / tanh(beta / 4), 2))};
  for (int k = 2; k <= n; ++k) design.g.push_back(4 * a(k - 1) * a(k) / (b(k - 1) * design.g.back()));
  return design;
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

  // The family whose |D(jω)|² ÷ D(0)² is `power` in powers of x = ω², with
  // power[0] = 1, and D = DenominatorOf(power). The roots x of
  // power − 1 + ρ² give N: s = −√(−x) in the left half-plane, +√(−x) in the
  // right. A double root on the positive x axis (N's zeros on the jω axis, as
  // for Chebyshev with equal ends) gives ±j√x to both halves.
  Synthesis(RealPolynomial d, const RealPolynomial& power, double ratio)
      : n_(power.size() - 1), ratio_(ratio), d_(std::move(d)) {
    if (d_.size() != n_ + 1) return;
    RealPolynomial reflection = power;
    const Real rho = (ratio_ - 1) / (ratio_ + 1);
    reflection[0] = rho * rho;
    std::size_t zeros = 0;
    while (zeros < reflection.size() && reflection[zeros] == 0) ++zeros;
    const RealPolynomial rest(reflection.begin() + static_cast<std::ptrdiff_t>(zeros), reflection.end());
    std::vector<Complex> roots = zeros < n_ ? DurandKernerRoots(rest) : std::vector<Complex>{};
    if (roots.size() + zeros != n_) return;
    left_.assign(zeros, Complex(0));
    right_.assign(zeros, Complex(0));
    std::vector<Real> axis;
    for (const Complex& x : roots) {
      if (x.real() > 0 && abs(x.imag()) <= Real("1e-40") * abs(x)) {
        axis.push_back(x.real());
        continue;
      }
      left_.push_back(-sqrt(-x));
      right_.push_back(sqrt(-x));
    }
    std::sort(axis.begin(), axis.end());
    if (axis.size() % 2 != 0) return;
    for (std::size_t i = 0; i < axis.size(); i += 2) {
      const Real w = sqrt((axis[i] + axis[i + 1]) / 2);
      for (auto* half : {&left_, &right_}) {
        half->push_back(Complex(0, w));
        half->push_back(Complex(0, -w));
      }
    }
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
