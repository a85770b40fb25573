// SPDX-License-Identifier: GPL-3.0-or-later
#include "synthesis/roots.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vornel::synthesis {
namespace {

using Complex = std::complex<double>;

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
// Turns the starting points of successive circles against each other, so
// that no start sits on a symmetry line of a real polynomial.
constexpr double kCircleTwist = 0.7;
// Two roots closer than this, relative to their size, are refined as a pair.
// Near-double roots occur: |D(jω)|² − K has one where K is a local minimum
// of |D(jω)|² on the negative ω² axis, as for Bessel order 2 at RL/RS = 3.
constexpr double kPairGap = 1e-3;
// Newton steps on a pair's factor; from Aberth–Ehrlich's pair two or three
// settle it.
constexpr int kMaxPairSteps = 12;
// The last relative step of a pair that has settled.
constexpr double kPairSettled = 1e-10;

}  // namespace

std::vector<Complex> StartingPoints(std::span<const double> c) {
  std::vector<int> hull;
  const auto height = [&c](int k) { return std::log(std::abs(c[static_cast<std::size_t>(k)])); };
  for (int k = 0; k < static_cast<int>(c.size()); ++k) {
    if (c[static_cast<std::size_t>(k)] == 0) continue;
    // Drop the last hull point while it lies on or below the chord.
    while (hull.size() >= 2) {
      const int a = hull[hull.size() - 2];
      const int b = hull.back();
      if ((height(b) - height(a)) * (k - a) > (height(k) - height(a)) * (b - a)) break;
      hull.pop_back();
    }
    hull.push_back(k);
  }
  std::vector<Complex> starts;
  for (std::size_t i = 1; i < hull.size(); ++i) {
    const int m = hull[i] - hull[i - 1];
    const double radius = std::exp((height(hull[i - 1]) - height(hull[i])) / m);
    for (int j = 0; j < m; ++j) {
      const double angle = 2 * std::numbers::pi * j / m + kCircleTwist * static_cast<double>(i);
      starts.push_back(std::polar(radius, angle));
    }
  }
  return starts;
}

namespace {

// Taylor coefficients of p at m: p(m + t) = Σ c[j]·t^j, by repeated
// synthetic division.
std::vector<Complex> TaylorCoefficients(std::span<const double> p, Complex m) {
  std::vector<Complex> c(p.begin(), p.end());
  const std::size_t n = c.size() - 1;
  for (std::size_t j = 0; j < n; ++j) {
    for (std::size_t k = n; k-- > j;) c[k] += m * c[k + 1];
  }
  return c;
}

// Refines two close roots a and b of p as the one factor (z − m)² − h of p,
// by Newton's method on (m, h). The two roots of a near-double root are each
// uncertain by about the square root of the rounding, but this factor is as
// well conditioned as a simple root, and the pair m ± √h it gives has the
// sum and the product of the true pair to the rounding level. Leaves a and b
// as they were when the iteration does not settle.
void RefinePair(std::span<const double> p, Complex& a, Complex& b) {
  Complex m = (a + b) / 2.0;
  Complex h = (a - b) * (a - b) / 4.0;
  double last_step = 1;  // relative to m and m²
  for (int step = 0; step < kMaxPairSteps; ++step) {
    // p(m + t) mod (t² − h) = A·t + B; each c[j]·t^j leaves c[j]·h^(j/2) in
    // B for even j and c[j]·h^((j−1)/2) in A for odd j. ∂c[j]/∂m is
    // (j + 1)·c[j + 1].
    const std::vector<Complex> c = TaylorCoefficients(p, m);
    Complex remainder[2] = {0, 0}, by_m[2] = {0, 0}, by_h[2] = {0, 0};
    Complex power = 1, lower_power = 0;  // h^k and k·h^(k−1)
    for (std::size_t j = 0; j < c.size(); ++j) {
      const std::size_t odd = j % 2;
      remainder[odd] += c[j] * power;
      by_h[odd] += c[j] * lower_power;
      if (j + 1 < c.size()) by_m[odd] += static_cast<double>(j + 1) * c[j + 1] * power;
      if (odd == 1) {
        lower_power = lower_power * h + power;
        power *= h;
      }
    }
    const Complex det = by_m[1] * by_h[0] - by_h[1] * by_m[0];
    const Complex dm = (remainder[1] * by_h[0] - by_h[1] * remainder[0]) / det;
    const Complex dh = (by_m[1] * remainder[0] - remainder[1] * by_m[0]) / det;
    if (!std::isfinite(std::abs(dm)) || !std::isfinite(std::abs(dh))) return;
    m -= dm;
    h -= dh;
    const double scale = std::abs(m);
    last_step = std::max(std::abs(dm) / scale, std::abs(dh) / (scale * scale));
    if (last_step <= 4 * kEpsilon) break;
  }
  // Steps that stay at the rounding noise of p's values settle it too.
  if (last_step <= kPairSettled) {
    const Complex root = std::sqrt(h);
    a = m + root;
    b = m - root;
  }
}

// Pairs of roots closer to each other than kPairGap (relative) and to no
// third root, each refined as one factor.
void RefineClosePairs(std::span<const double> p, std::vector<Complex>& z) {
  const auto close = [&z](std::size_t i, std::size_t j) {
    return std::abs(z[i] - z[j]) <= kPairGap * std::max(std::abs(z[i]), std::abs(z[j]));
  };
  for (std::size_t i = 0; i < z.size(); ++i) {
    for (std::size_t j = i + 1; j < z.size(); ++j) {
      if (!close(i, j)) continue;
      bool alone = true;
      for (std::size_t k = 0; k < z.size(); ++k) {
        if (k != i && k != j && (close(i, k) || close(j, k))) alone = false;
      }
      if (alone) RefinePair(p, z[i], z[j]);
    }
  }
}

}  // namespace

RootEvaluation EvaluateWithScale(std::span<const double> p, Complex x) {
  RootEvaluation e{0, 0, 0};
  const double modulus = std::abs(x);
  for (std::size_t k = p.size(); k-- > 0;) {
    e.slope = e.slope * x + e.value;
    e.value = e.value * x + p[k];
    e.scale = e.scale * modulus + std::abs(p[k]);
  }
  return e;
}

std::optional<std::vector<Complex>> PolynomialRoots(std::span<const double> c) {
  if (c.empty() || c.back() == 0) return std::nullopt;
  if (!std::all_of(c.begin(), c.end(), [](double x) { return std::isfinite(x); })) return std::nullopt;

  std::size_t zeros = 0;
  while (c[zeros] == 0) ++zeros;
  const std::span<const double> p = c.subspan(zeros);
  std::vector<Complex> z = StartingPoints(p);
  const bool settled = AberthIterate(z, [p](Complex x) { return EvaluateWithScale(p, x); });
  if (!settled) return std::nullopt;
  RefineClosePairs(p, z);
  z.insert(z.end(), zeros, Complex(0));
  return z;
}

}  // namespace vornel::synthesis
