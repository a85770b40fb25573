// SPDX-License-Identifier: GPL-3.0-or-later
#include "synthesis/all_pole.h"

#include <cmath>
#include <utility>

#include "synthesis/equal_ripple.h"
#include "synthesis/legendre.h"
#include "synthesis/roots.h"

namespace vornel::synthesis {
namespace {

// Coefficients θ_k ÷ θ_0 of the reverse Bessel polynomial of order n,
// θ_k = (2n−k)! ÷ (2^(n−k)·k!·(n−k)!), from the ratio of neighbours
// θ_(k+1) ÷ θ_k = 2·(n−k) ÷ ((2n−k)·(k+1)).
Polynomial ReverseBesselRatios(int n) {
  Polynomial theta(static_cast<std::size_t>(n) + 1);
  theta[0] = 1;
  for (int k = 0; k < n; ++k) {
    const auto i = static_cast<std::size_t>(k);
    theta[i + 1] = theta[i] * (2.0 * (n - k)) / ((2.0 * n - k) * (k + 1));
  }
  return theta;
}

// Coefficients b_k ÷ b_0 of |θn(jω)|² = Σ b_k·ω^{2k}. The direct square
// subtracts large products of alternating sign; the closed form
// b_k = (2n−k)!·(2n−2k)! ÷ ((n−k)!²·k!·2^(2n−2k)) has none, and its ratio of
// neighbours is b_(k+1) ÷ b_k = 2·(n−k) ÷ ((2n−k)·(2n−2k−1)·(k+1)).
Polynomial BesselPowerRatios(int n) {
  Polynomial b(static_cast<std::size_t>(n) + 1);
  b[0] = 1;
  for (int k = 0; k < n; ++k) {
    const auto i = static_cast<std::size_t>(k);
    b[i + 1] = b[i] * (2.0 * (n - k)) / ((2.0 * n - k) * (2.0 * n - 2 * k - 1) * (k + 1));
  }
  return b;
}

// 1 ÷ k! for k = 0..n.
Polynomial ExponentialTerms(int n) {
  Polynomial c(static_cast<std::size_t>(n) + 1);
  c[0] = 1;
  for (int k = 1; k <= n; ++k) c[static_cast<std::size_t>(k)] = c[static_cast<std::size_t>(k) - 1] / k;
  return c;
}

// c[k]·t^k for every k.
Polynomial ScaledArgument(Polynomial c, double t) {
  double power = 1;
  for (double& ck : c) {
    ck *= power;
    power *= t;
  }
  return c;
}

std::optional<AllPoleResponse> Bessel(int n) {
  const Polynomial b = BesselPowerRatios(n);
  // ω² at the half-power point of θn(s)/θn(0).
  const double x = SolveUnitSum(b);
  return AllPoleResponse{ScaledArgument(ReverseBesselRatios(n), std::sqrt(x)), ScaledArgument(b, x), 0, {}};
}

std::optional<AllPoleResponse> Gaussian(int n) {
  const Polynomial terms = ExponentialTerms(n);
  // Σ (a·x)^k/k! = 2 at x = 1.
  const double a = SolveUnitSum(terms);
  Polynomial power = ScaledArgument(terms, a);
  // The roots in y = a·x, where the coefficients are exactly the 1/k! terms.
  const auto y = PolynomialRoots(terms);
  if (!y) return std::nullopt;
  std::vector<std::complex<double>> x(y->begin(), y->end());
  for (auto& root : x) root /= a;
  std::vector<std::complex<double>> poles = LeftHalfPlaneRoots(x);
  Polynomial d = UnitAtZeroFromRoots(poles);
  return AllPoleResponse{std::move(d), std::move(power), 0, std::move(poles)};
}

}  // namespace

double SolveUnitSum(std::span<const double> c) {
  double x = 0;
  for (int i = 0; i < 200; ++i) {
    double sum = 0, slope = 0;
    for (std::size_t k = c.size(); k-- > 1;) {
      slope = slope * x + sum;
      sum = sum * x + c[k];
    }
    // sum = Σ c[k]·x^(k−1) here; one more factor x gives the value.
    const double value = sum * x - 1;
    slope = slope * x + sum;
    const double next = x - value / slope;
    // After the first step the iterates only fall; once rounding stops
    // that, x is as close as doubles allow.
    if (i > 0 && !(next < x)) break;
    x = next;
  }
  return x;
}

std::vector<std::complex<double>> LeftHalfPlaneRoots(std::span<const std::complex<double>> x) {
  std::vector<std::complex<double>> s;
  s.reserve(x.size());
  for (const auto root : x) s.push_back(-std::sqrt(-root));
  return s;
}

std::optional<AllPoleResponse> DefiningResponse(const FamilySpec& family_spec, int order) {
  if (order < kMinOrder || order > kMaxOrder) return std::nullopt;
  switch (family_spec.family) {
    case Family::Bessel: return Bessel(order);
    case Family::Gaussian: return Gaussian(order);
    case Family::Butterworth: return ButterworthResponse(order);
    case Family::Chebyshev:
      if (!(family_spec.ripple_db >= kMinRippleDb && family_spec.ripple_db <= kMaxRippleDb)) return std::nullopt;
      return ChebyshevResponse(order, family_spec.ripple_db, family_spec.edge);
    case Family::Legendre: return LegendreResponse(order);
  }
  return std::nullopt;
}

}  // namespace vornel::synthesis
