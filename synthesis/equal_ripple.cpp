// SPDX-License-Identifier: GPL-3.0-or-later
#include "synthesis/equal_ripple.h"

#include <cmath>
#include <numbers>

namespace vornel::synthesis {
namespace {

using Complex = std::complex<double>;

// Tn(2y − 1) as a polynomial in y, by Tk+1 = 2·(2y − 1)·Tk − Tk−1. Its
// coefficients are integers below 2^53 up to n = 20, so exact.
Polynomial ShiftedChebyshev(int n) {
  Polynomial previous{1}, current{-1, 2};
  for (int k = 1; k < n; ++k) {
    Polynomial next(current.size() + 1, 0.0);
    for (std::size_t i = 0; i < current.size(); ++i) {
      next[i] -= 2 * current[i];
      next[i + 1] += 4 * current[i];
    }
    for (std::size_t i = 0; i < previous.size(); ++i) next[i] -= previous[i];
    previous = std::move(current);
    current = std::move(next);
  }
  return current;
}

// The parameters of one Chebyshev response: ε and, for the half-power edge,
// the factor by which ω is stretched so that the ripple edge lies below 1.
struct Chebyshev {
  double epsilon_squared;
  double epsilon;
  double scale;  // ω at 1 rad/s of the ripple-edge prototype: 1, or cosh(acosh(1/ε) ÷ n)

  Chebyshev(int n, double ripple_db, BandEdge edge)
      : epsilon_squared(ChebyshevEpsilonSquared(ripple_db)),
        epsilon(std::sqrt(epsilon_squared)),
        scale(edge == BandEdge::HalfPower ? std::cosh(std::acosh(1 / epsilon) / n) : 1.0) {}
};

}  // namespace

std::vector<Complex> EllipsePoints(int n, double a, double b) {
  std::vector<Complex> points;
  if (n < 1) return points;
  points.reserve(static_cast<std::size_t>(n));
  for (int k = 1; 2 * k <= n; ++k) {
    const double theta = (2 * k - 1) * std::numbers::pi / (2 * n);
    const Complex p(-a * std::sin(theta), b * std::cos(theta));
    points.push_back(p);
    points.push_back(std::conj(p));
  }
  if (n % 2 == 1) points.emplace_back(-a, 0.0);
  return points;
}

AllPoleResponse ButterworthResponse(int n) {
  AllPoleResponse response;
  if (n < kMinOrder || n > kMaxOrder) return response;
  response.poles = EllipsePoints(n, 1, 1);
  response.denominator = UnitAtZeroFromRoots(response.poles);
  response.power.assign(static_cast<std::size_t>(n) + 1, 0.0);
  response.power.front() = 1;
  response.power.back() = 1;
  return response;
}

AllPoleResponse ChebyshevResponse(int n, double ripple_db, BandEdge edge) {
  AllPoleResponse response;
  if (n < kMinOrder || n > kMaxOrder) return response;
  const Chebyshev c(n, ripple_db, edge);
  const double a = std::asinh(1 / c.epsilon) / n;
  response.poles = EllipsePoints(n, std::sinh(a) / c.scale, std::cosh(a) / c.scale);
  response.denominator = UnitAtZeroFromRoots(response.poles);
  // 1 + ε²·Tn(ω)² with Tn(ω)² = (1 + Tn(2ω² − 1)) ÷ 2, at ω·scale, then
  // divided by its value at 0, 1 + ε²·Tn(0)².
  Polynomial power = ShiftedChebyshev(n);
  double stretch = 1;
  for (double& p : power) {
    p *= c.epsilon_squared / 2 * stretch;
    stretch *= c.scale * c.scale;
  }
  power[0] += 1 + c.epsilon_squared / 2;
  const double at_zero = power[0];
  for (double& p : power) p /= at_zero;
  power[0] = 1;
  response.power = std::move(power);
  if (n % 2 == 0) response.least_reflection = c.epsilon_squared / (1 + c.epsilon_squared);
  return response;
}

std::vector<double> EqualRippleLadder(const FamilySpec& family_spec, int n, double rho) {
  if (n < kMinOrder || n > kMaxOrder) return {};
  double gamma = 1, eta = std::pow(std::abs(rho), 1.0 / n), sigma = 0, scale = 1;
  if (family_spec.family == Family::Chebyshev) {
    const Chebyshev c(n, family_spec.ripple_db, family_spec.edge);
    double v = std::abs(rho) / c.epsilon;  // √c ÷ ε at odd orders, Tn(0) = 0
    if (n % 2 == 0) {
      // c ÷ ε² = ρ² ÷ least_reflection − 1, least_reflection = ε² ÷ (1 + ε²).
      const double excess = rho * rho * (1 + c.epsilon_squared) / c.epsilon_squared - 1;
      v = excess <= kClassicRatioSlack ? 0.0 : std::sqrt(excess);
    }
    gamma = std::sinh(std::asinh(1 / c.epsilon) / n);
    eta = std::sinh(std::asinh(v) / n);
    sigma = 1;
    scale = c.scale;
  }
  const double difference = gamma - eta;
  const auto a = [n](int k) { return std::sin((2 * k - 1) * std::numbers::pi / (2 * n)); };
  std::vector<double> g(static_cast<std::size_t>(n));
  g[0] = 2 * a(1) / difference;
  for (int k = 1; k < n; ++k) {
    const double half = std::sin(k * std::numbers::pi / (2 * n));
    const double whole = std::sin(k * std::numbers::pi / n);
    const double b = difference * difference + 4 * gamma * eta * half * half + sigma * whole * whole;
    const auto i = static_cast<std::size_t>(k);
    g[i] = 4 * a(k) * a(k + 1) / (b * g[i - 1]);
  }
  for (double& gk : g) gk *= scale;
  return g;
}

}  // namespace vornel::synthesis
