// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every root of a real polynomial, by the Aberth–Ehrlich iteration.

#include <cmath>
#include <complex>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace vornel::synthesis {

// A polynomial p at one point: p(z), p'(z), and the scale of the rounding in
// the value, which is at most about ε·scale.
struct RootEvaluation {
  std::complex<double> value;
  std::complex<double> slope;
  double scale;
};

// Σ p[k]·x^k with its slope by Horner's rule, and Σ |p[k]|·|x|^k as the scale.
[[nodiscard]] RootEvaluation EvaluateWithScale(std::span<const double> p, std::complex<double> x);

// Starting points on the circles of the Newton polygon of Σ c[k]·z^k: the
// upper convex hull of (k, log |c[k]|) splits the degree into runs, and a
// run from k to k + m holds m roots of modulus near (|c[k]| ÷ |c[k + m]|)^(1/m).
[[nodiscard]] std::vector<std::complex<double>> StartingPoints(std::span<const double> c);

// Refines `z`, one distinct start per root of a polynomial that
// `evaluate(z)` gives as a RootEvaluation, by the Aberth–Ehrlich iteration
// until each correction or each value falls to the rounding level. False
// when a step is not finite or the iteration does not settle.
template <class Evaluate>
[[nodiscard]] bool AberthIterate(std::vector<std::complex<double>>& z, const Evaluate& evaluate) {
  using Complex = std::complex<double>;
  constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
  // Far more sweeps than a well-started iteration needs (about a dozen at
  // order 20); reaching it means the polynomial is not one this code can solve.
  constexpr int kMaxSweeps = 200;
  const auto square = [](double x) { return x * x; };
  // 1 ÷ d, without the care for infinities of the library's complex
  // division, which the iteration spends most of its time in otherwise. The
  // starting points are distinct and a root that meets another ends in a
  // non-finite step, which is caught.
  const auto reciprocal = [](Complex d) {
    const double scale = 1 / std::norm(d);
    return Complex(d.real() * scale, -d.imag() * scale);
  };
  const std::size_t n = z.size();
  std::vector<bool> settled(n, false);
  std::size_t open = n;
  for (int sweep = 0; sweep < kMaxSweeps && open > 0; ++sweep) {
    for (std::size_t i = 0; i < n; ++i) {
      if (settled[i]) continue;
      const RootEvaluation e = evaluate(z[i]);
      if (std::norm(e.value) <= square(2 * kEpsilon * e.scale)) {
        settled[i] = true;
        --open;
        continue;
      }
      const Complex newton = e.value / e.slope;
      Complex repulsion = 0;
      for (std::size_t j = 0; j < n; ++j) {
        if (j != i) repulsion += reciprocal(z[i] - z[j]);
      }
      const Complex step = newton / (1.0 - newton * repulsion);
      if (!std::isfinite(step.real()) || !std::isfinite(step.imag())) return false;
      z[i] -= step;
      if (std::norm(step) <= square(2 * kEpsilon) * std::norm(z[i])) {
        settled[i] = true;
        --open;
      }
    }
  }
  return open == 0;
}

// The roots of Σ c[k]·z^k, as many as its degree, each with its multiplicity.
// Zero coefficients at the low end give exact zero roots; the others start
// on the circles of the Newton polygon of |c[k]| and are refined together by
// the Aberth–Ehrlich iteration until each correction or each value falls to
// the rounding level. Nullopt when the top coefficient is zero, a coefficient
// is not finite, or the iteration does not settle.
[[nodiscard]] std::optional<std::vector<std::complex<double>>> PolynomialRoots(
    std::span<const double> c);

}  // namespace vornel::synthesis
