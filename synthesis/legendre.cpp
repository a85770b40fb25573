// SPDX-License-Identifier: GPL-3.0-or-later
#include "synthesis/legendre.h"

#include <cmath>
#include <cstdint>
#include <span>

#include "synthesis/roots.h"

namespace vornel::synthesis {
namespace {

using Complex = std::complex<double>;
using Integers = std::vector<std::int64_t>;
// Coefficients of Tk(u), lowest first, for u = 2x − 1 on [−1, 1] when x is
// on [0, 1]. In this basis Ln's coefficients stay small, where in powers of x
// they alternate up to 1e14 and lose ten digits near x = 1.
using ChebyshevSeries = std::vector<double>;

// The indices i of the Legendre polynomials in q, and the normalising
// integral ∫_{−1}^{1} w·q² du: 2·(k + 1)² for n = 2k + 1, (k + 1)·(k + 2)
// for n = 2k + 2 (orthogonality leaves Σ (2i + 1)²·2 ÷ (2i + 1)).
struct Shape {
  std::vector<int> terms;
  bool weighted;  // w = u + 1
  std::int64_t norm;

  explicit Shape(int n) : weighted(n % 2 == 0) {
    const int k = weighted ? (n - 2) / 2 : (n - 1) / 2;
    for (int i = 0; i <= k; ++i) {
      if (!weighted || i % 2 == k % 2) terms.push_back(i);
    }
    norm = weighted ? std::int64_t{k + 1} * (k + 2) : 2 * std::int64_t{k + 1} * (k + 1);
  }
};

// (n choose k).
std::int64_t Binomial(int n, int k) {
  std::int64_t c = 1;
  for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
  return c;
}

Integers Product(const Integers& a, const Integers& b) {
  Integers c(a.size() + b.size() - 1, 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) c[i + j] += a[i] * b[j];
  }
  return c;
}

// T_j·T_k = (T_{j+k} + T_{|j−k|}) ÷ 2.
ChebyshevSeries Product(const ChebyshevSeries& a, const ChebyshevSeries& b) {
  ChebyshevSeries c(a.size() + b.size() - 1, 0.0);
  for (std::size_t j = 0; j < a.size(); ++j) {
    for (std::size_t k = 0; k < b.size(); ++k) {
      const double half = a[j] * b[k] / 2;
      c[j + k] += half;
      c[j > k ? j - k : k - j] += half;
    }
  }
  return c;
}

// u·Σ ck·Tk: u·T0 = T1, u·Tk = (Tk+1 + Tk−1) ÷ 2.
ChebyshevSeries TimesU(const ChebyshevSeries& c) {
  ChebyshevSeries d(c.size() + 1, 0.0);
  d[1] += c[0];
  for (std::size_t k = 1; k < c.size(); ++k) {
    d[k + 1] += c[k] / 2;
    d[k - 1] += c[k] / 2;
  }
  return d;
}

// ∫_{−1}^{u} Σ ck·Tk: ∫T0 = T1, ∫T1 = T2 ÷ 4, ∫Tk = Tk+1 ÷ 2(k + 1) −
// Tk−1 ÷ 2(k − 1), with the constant that makes it 0 at u = −1.
ChebyshevSeries IntegralFromMinusOne(const ChebyshevSeries& c) {
  ChebyshevSeries d(c.size() + 1, 0.0);
  for (std::size_t k = 0; k < c.size(); ++k) {
    const auto kk = static_cast<double>(k);
    if (k == 0) {
      d[1] += c[0];
    } else if (k == 1) {
      d[2] += c[1] / 4;
    } else {
      d[k + 1] += c[k] / (2 * (kk + 1));
      d[k - 1] -= c[k] / (2 * (kk - 1));
    }
  }
  // Tk(−1) = (−1)^k.
  double at_minus_one = 0;
  for (std::size_t k = 1; k < d.size(); ++k) at_minus_one += k % 2 == 0 ? d[k] : -d[k];
  d[0] = -at_minus_one;
  return d;
}

// Ln and its slope dLn/dx as Chebyshev series in u.
struct StableForm {
  ChebyshevSeries value;
  ChebyshevSeries slope;

  explicit StableForm(int n) {
    const Shape shape(n);
    // Pi by (i + 1)·Pi+1 = (2i + 1)·u·Pi − i·Pi−1.
    std::vector<ChebyshevSeries> p{{1}, {0, 1}};
    for (int i = 1; i < shape.terms.back(); ++i) {
      ChebyshevSeries next = TimesU(p.back());
      const ChebyshevSeries& before = p[p.size() - 2];
      for (std::size_t k = 0; k < next.size(); ++k) {
        next[k] = (next[k] * (2 * i + 1) - (k < before.size() ? before[k] * i : 0.0)) / (i + 1);
      }
      p.push_back(std::move(next));
    }
    ChebyshevSeries q(static_cast<std::size_t>(shape.terms.back()) + 1, 0.0);
    for (const int i : shape.terms) {
      const ChebyshevSeries& pi = p[static_cast<std::size_t>(i)];
      for (std::size_t k = 0; k < pi.size(); ++k) q[k] += (2.0 * i + 1) * pi[k];
    }
    ChebyshevSeries integrand = Product(q, q);
    if (shape.weighted) {
      const ChebyshevSeries shifted = TimesU(integrand);
      integrand.resize(shifted.size(), 0.0);
      for (std::size_t k = 0; k < shifted.size(); ++k) integrand[k] += shifted[k];
    }
    const auto norm = static_cast<double>(shape.norm);
    value = IntegralFromMinusOne(integrand);
    for (double& c : value) c /= norm;
    // dLn/dx = 2·w·q² ÷ norm, as du = 2·dx.
    slope = std::move(integrand);
    for (double& c : slope) c *= 2 / norm;
  }

  // Σ |ck| + |constant|: the scale of the rounding in At on [0, 1].
  [[nodiscard]] double Scale(double constant) const {
    double sum = std::abs(constant);
    for (const double c : value) sum += std::abs(c);
    return sum;
  }

  // constant + Ln(x) and its slope, by Tk+1(u) = 2u·Tk − Tk−1 with u = 2x − 1,
  // and Σ |ck|·|Tk(u)|₁ (which bounds Σ |ck|·|Tk(u)|) as the scale.
  [[nodiscard]] RootEvaluation At(Complex x, double constant) const {
    const Complex u = 2.0 * x - 1.0;
    Complex t_previous = 1, t = u;
    RootEvaluation e{constant + value[0], slope[0], std::abs(constant) + std::abs(value[0])};
    for (std::size_t k = 1; k < value.size(); ++k) {
      e.value += value[k] * t;
      if (k < slope.size()) e.slope += slope[k] * t;
      e.scale += std::abs(value[k]) * (std::abs(t.real()) + std::abs(t.imag()));
      const Complex next = 2.0 * u * t - t_previous;
      t_previous = t;
      t = next;
    }
    return e;
  }
};

// The radius below which Horner's rule on `p` rounds less than the
// Chebyshev series, whose scale is `chebyshev_scale`: where Σ |pk|·r^k,
// which rises with r, meets it. By bisection.
double HornerRadius(std::span<const double> p, double chebyshev_scale) {
  const auto scale = [p](double r) {
    double sum = 0;
    for (std::size_t k = p.size(); k-- > 0;) sum = sum * r + std::abs(p[k]);
    return sum;
  };
  double inside = 0, outside = 1;
  for (int i = 0; i < 64 && scale(outside) <= chebyshev_scale; ++i) outside *= 2;
  for (int i = 0; i < 60; ++i) {
    const double r = (inside + outside) / 2;
    (scale(r) <= chebyshev_scale ? inside : outside) = r;
  }
  return inside;
}

// The roots x of ρ² + Ln(x), by Aberth–Ehrlich from the circles of its
// power series' Newton polygon. Each point is evaluated by whichever of the
// power series and the Chebyshev series rounds less there: the first near
// x = 0, the second wherever the power series' terms reach 1e14 and cancel.
// Exact zero coefficients give exact zero roots, and the Chebyshev series is
// divided by as many powers of x.
std::optional<std::vector<Complex>> Roots(int n, double rho_squared) {
  Polynomial p = OptimumLPolynomial(n);
  p[0] = rho_squared;
  std::size_t zeros = 0;
  while (p[zeros] == 0) ++zeros;
  const std::span<const double> deflated = std::span<const double>(p).subspan(zeros);
  const StableForm form(n);
  const double radius = HornerRadius(deflated, form.Scale(rho_squared));

  std::vector<Complex> roots = StartingPoints(deflated);
  const bool settled = AberthIterate(roots, [&](Complex x) {
    if (std::norm(x) <= radius * radius) return EvaluateWithScale(deflated, x);
    const RootEvaluation e = form.At(x, rho_squared);
    if (zeros == 0) return e;
    // f ÷ x^m and its slope (f' − m·f ÷ x) ÷ x^m.
    const Complex power = std::pow(x, static_cast<int>(zeros));
    const auto m = static_cast<double>(zeros);
    return RootEvaluation{e.value / power, (e.slope - m * e.value / x) / power, e.scale / std::abs(power)};
  });
  if (!settled) return std::nullopt;
  roots.insert(roots.end(), zeros, Complex(0));
  return roots;
}

}  // namespace

Polynomial OptimumLPolynomial(int n) {
  if (n < kMinOrder || n > kMaxOrder) return {};
  const Shape shape(n);
  // q(x) with u = 2x − 1: the shifted Legendre polynomials
  // Pi(2x − 1) = Σ_j (−1)^(i+j)·C(i, j)·C(i + j, j)·x^j.
  Integers q(static_cast<std::size_t>(shape.terms.back()) + 1, 0);
  for (const int i : shape.terms) {
    for (int j = 0; j <= i; ++j) {
      const std::int64_t c = (2 * i + 1) * Binomial(i, j) * Binomial(i + j, j);
      q[static_cast<std::size_t>(j)] += (i + j) % 2 == 0 ? c : -c;
    }
  }
  // The integrand in x: w·q² with w = u + 1 = 2x, and du = 2·dx.
  Integers f = Product(q, q);
  if (shape.weighted) f = Product(f, Integers{0, 2});
  // Ln(x) = 2 ÷ norm · ∫_0^x f.
  Polynomial l(f.size() + 1, 0.0);
  for (std::size_t j = 1; j < l.size(); ++j) {
    l[j] = 2 * static_cast<double>(f[j - 1]) / (static_cast<double>(j) * static_cast<double>(shape.norm));
  }
  return l;
}

std::optional<AllPoleResponse> LegendreResponse(int n) {
  if (n < kMinOrder || n > kMaxOrder) return std::nullopt;
  const auto x = Roots(n, 1);
  if (!x) return std::nullopt;
  AllPoleResponse response;
  response.poles = LeftHalfPlaneRoots(*x);
  response.denominator = UnitAtZeroFromRoots(response.poles);
  response.power = OptimumLPolynomial(n);
  response.power[0] = 1;
  return response;
}

std::optional<std::vector<Complex>> LegendreReflectionZeros(int n, double rho) {
  if (n < kMinOrder || n > kMaxOrder) return std::nullopt;
  const auto x = Roots(n, rho * rho);
  if (!x) return std::nullopt;
  return LeftHalfPlaneRoots(*x);
}

}  // namespace vornel::synthesis
