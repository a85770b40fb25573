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
// Far more sweeps than a well-started iteration needs (about a dozen at
// order 20); reaching it means the polynomial is not one this code can solve.
constexpr int kMaxSweeps = 200;
// Turns the starting points of successive circles against each other, so
// that no start sits on a symmetry line of a real polynomial.
constexpr double kCircleTwist = 0.7;

// Starting points on the circles of the Newton polygon: the upper convex hull
// of (k, log |c[k]|) splits the degree into runs, and a run from k to k + m
// holds m roots of modulus near (|c[k]| ÷ |c[k + m]|)^(1/m).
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

}  // namespace

std::optional<std::vector<Complex>> PolynomialRoots(std::span<const double> c) {
  if (c.empty() || c.back() == 0) return std::nullopt;
  if (!std::all_of(c.begin(), c.end(), [](double x) { return std::isfinite(x); })) return std::nullopt;

  std::size_t zeros = 0;
  while (c[zeros] == 0) ++zeros;
  const std::span<const double> p = c.subspan(zeros);
  const std::size_t n = p.size() - 1;

  std::vector<Complex> z = StartingPoints(p);
  std::vector<bool> settled(n, false);
  std::size_t open = n;
  for (int sweep = 0; sweep < kMaxSweeps && open > 0; ++sweep) {
    for (std::size_t i = 0; i < n; ++i) {
      if (settled[i]) continue;
      // p(z), p'(z) and Σ|p[k]|·|z|^k, the scale of the rounding in p(z).
      Complex value = 0, slope = 0;
      double scale = 0;
      const double modulus = std::abs(z[i]);
      for (std::size_t k = n + 1; k-- > 0;) {
        slope = slope * z[i] + value;
        value = value * z[i] + p[k];
        scale = scale * modulus + std::abs(p[k]);
      }
      if (std::abs(value) <= 2 * kEpsilon * scale) {
        settled[i] = true;
        --open;
        continue;
      }
      const Complex newton = value / slope;
      Complex repulsion = 0;
      for (std::size_t j = 0; j < n; ++j) {
        if (j != i) repulsion += 1.0 / (z[i] - z[j]);
      }
      const Complex step = newton / (1.0 - newton * repulsion);
      if (!std::isfinite(step.real()) || !std::isfinite(step.imag())) return std::nullopt;
      z[i] -= step;
      if (std::abs(step) <= 2 * kEpsilon * std::abs(z[i])) {
        settled[i] = true;
        --open;
      }
    }
  }
  if (open > 0) return std::nullopt;
  z.insert(z.end(), zeros, Complex(0));
  return z;
}

}  // namespace vornel::synthesis
