// SPDX-License-Identifier: GPL-3.0-or-later
#include "synthesis/prototype.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "synthesis/continued_fraction.h"
#include "synthesis/double_double.h"
#include "synthesis/equal_ripple.h"
#include "synthesis/legendre.h"
#include "synthesis/number_text.h"
#include "synthesis/roots.h"

namespace vornel::synthesis {
namespace {

// How far the expansion's tail may stray from the far-end resistance before
// the design is refused as lost; the expansion from the small-element end
// keeps it within 1.5e-12 over the whole range of orders and ratios.
constexpr double kTailTolerance = 1e-6;

[[nodiscard]] tl::unexpected<Error> Refuse(Failure failure, std::string message) {
  return tl::unexpected(SynthesisFailure(failure, std::move(message)));
}

// Whether position `k` (from 1) of a ladder whose position 1 is a series
// element `series_first` is a series inductor.
[[nodiscard]] bool IsSeries(bool series_first, std::size_t k) { return series_first == (k % 2 == 1); }

// The zeros of N(s) in the closed left half-plane, where N(s)·N(−s) =
// D(s)·D(−s) − (1 − ρ²)·D(0)² = D(0)²·(power(−s²) − 1 + ρ²).
std::optional<std::vector<std::complex<double>>> LeftReflectionZeros(Family family,
                                                                     const AllPoleResponse& response,
                                                                     double rho) {
  const int n = static_cast<int>(response.denominator.size()) - 1;
  if (family == Family::Legendre) return LegendreReflectionZeros(n, rho);
  // The constant term is written as a square to keep it exact near ρ = 0.
  Polynomial reflection_power = response.power;
  reflection_power[0] = rho * rho;
  const auto x = PolynomialRoots(reflection_power);
  if (!x) return std::nullopt;
  return LeftHalfPlaneRoots(*x);
}

// g1..gn listed from port A, for the design with denominator `d` and the
// reflection at A N = ±dn·`monic`, with a 1-ohm resistor at A, `ratio` ohms
// at the far end B, and a series inductor next to A when `series_at_a`. The
// continued fraction runs from B, where the elements are small, in the
// arithmetic of T. Nullopt when it fails.
template <class T>
std::optional<std::vector<double>> ExpandFromFarEnd(const std::vector<T>& d, const std::vector<T>& monic, double ratio,
                                                    bool series_at_a) {
  const std::size_t n = d.size() - 1;
  // The reflection seen from B is −N(−s).
  const T top = series_at_a ? d[n] : -d[n];
  std::vector<T> at_b(n + 1);
  for (std::size_t k = 0; k <= n; ++k) at_b[k] = (k % 2 == 1 ? -monic[k] : monic[k]) * -top;

  // Seen from B, z = (D + Nb) ÷ (D − Nb) in units of B's resistance. Nb's top
  // coefficient is ±dn exactly, so one of the two loses its top power.
  std::vector<T> sum(n + 1), difference(n + 1);
  for (std::size_t k = 0; k <= n; ++k) {
    sum[k] = d[k] + at_b[k];
    difference[k] = d[k] - at_b[k];
  }
  const bool series_at_b = static_cast<double>(at_b[n]) > 0;
  std::optional<CauerExpansion> expansion;
  if (series_at_b) {
    difference.pop_back();
    expansion = ExpandAtInfinity(std::move(sum), std::move(difference));
  } else {
    sum.pop_back();
    expansion = ExpandAtInfinity(std::move(difference), std::move(sum));
  }
  if (!expansion) return std::nullopt;

  // What is left after the last element is A's 1 ohm, in units of B's
  // resistance: 1 ÷ ratio as an impedance, ratio as an admittance.
  const double tail = IsSeries(series_at_b, n) ? 1 / ratio : ratio;
  if (!(std::abs(expansion->tail / tail - 1) <= kTailTolerance)) return std::nullopt;

  std::vector<double> g(n);
  for (std::size_t j = 1; j <= n; ++j) {
    const double e = expansion->elements[j - 1];
    g[n - j] = IsSeries(series_at_b, j) ? e * ratio : e / ratio;
  }
  return g;
}

// g1..gn listed from port A, for the design whose reflection zeros seen from
// A lie in the left half-plane, with a 1-ohm resistor at A, `ratio` ohms at
// the far end B, and a series inductor next to A when `series_at_a`.
// Butterworth and Chebyshev come from their closed forms, the others from the
// continued fraction: Legendre's in double-double arithmetic, whose
// polynomials rounded to doubles would move its elements by up to 1e-10 at
// order 20. Nullopt when it fails.
std::optional<std::vector<double>> LeftHalfPlaneFrom(const FamilySpec& family_spec, const AllPoleResponse& response,
                                                     double ratio, bool series_at_a) {
  const std::size_t n = response.denominator.size() - 1;
  // |N(jω)|² = |D(jω)|² − 4·ratio ÷ (1 + ratio)² = |D(jω)|² − (1 − ρ²).
  const double rho = (ratio - 1) / (ratio + 1);
  if (family_spec.family == Family::Butterworth || family_spec.family == Family::Chebyshev) {
    return EqualRippleLadder(family_spec, static_cast<int>(n), rho);
  }
  const auto zeros = LeftReflectionZeros(family_spec.family, response, rho);
  if (!zeros) return std::nullopt;
  if (family_spec.family == Family::Legendre) {
    return ExpandFromFarEnd(UnitAtZeroFromRoots<DoubleDouble>(response.poles), MonicFromRoots<DoubleDouble>(*zeros),
                            ratio, series_at_a);
  }
  return ExpandFromFarEnd(response.denominator, MonicFromRoots(*zeros), ratio, series_at_a);
}

// Why an even-order Chebyshev response cannot have the load `ratio`, and
// which loads realise it: |ρ| ≥ ρmin = √least_reflection, that is RL/RS at
// least (1 + ρmin) ÷ (1 − ρmin) or at most its inverse.
std::string UnrealisableRatio(const FamilySpec& family_spec, int order, const AllPoleResponse& response,
                              double ratio) {
  const double rho_min = std::sqrt(response.least_reflection);
  return "an even-order Chebyshev response (order " + std::to_string(order) + ", " + NumberText(family_spec.ripple_db) +
         " dB ripple) needs RL/RS of at least " + NumberText((1 + rho_min) / (1 - rho_min)) +
         " with the series-first ladder or at most " + NumberText((1 - rho_min) / (1 + rho_min)) +
         " with the shunt-first one (got RL/RS = " + NumberText(ratio) + ")";
}

}  // namespace

Error SynthesisFailure(Failure failure, std::string message) {
  const ErrorKind kind = failure == Failure::LostPrecision ? ErrorKind::Range : ErrorKind::Usage;
  return Error{kind, std::move(message), static_cast<int>(failure)};
}

Expected<Prototype> Synthesize(const FamilySpec& family_spec, int order, double load_ratio, Ladder ladder) {
  if (order < kMinOrder || order > kMaxOrder) {
    return Refuse(Failure::OrderOutOfRange,
                  "order must be a whole number from 2 to 20 (got " + std::to_string(order) + ")");
  }
  if (!std::isfinite(load_ratio)) {
    return Refuse(Failure::RatioOutOfRange,
                  "the load-to-source ratio RL/RS must be a finite number from 0.1 to 10");
  }
  if (!(load_ratio >= kMinLoadRatio && load_ratio <= kMaxLoadRatio)) {
    return Refuse(Failure::RatioOutOfRange,
                  "the load-to-source ratio RL/RS must be from 0.1 to 10 (got " + NumberText(load_ratio) + ")");
  }
  if (family_spec.family == Family::Chebyshev) {
    if (!std::isfinite(family_spec.ripple_db)) {
      return Refuse(Failure::RippleOutOfRange, "the passband ripple must be a finite number from 0.01 to 3 dB");
    }
    if (!(family_spec.ripple_db >= kMinRippleDb && family_spec.ripple_db <= kMaxRippleDb)) {
      return Refuse(Failure::RippleOutOfRange,
                    "the passband ripple must be from 0.01 to 3 dB (got " + NumberText(family_spec.ripple_db) + " dB)");
    }
  }
  const auto lost = [] {
    return Refuse(Failure::LostPrecision, "the synthesis lost its precision");
  };
  const std::optional<AllPoleResponse> response = DefiningResponse(family_spec, order);
  if (!response) return lost();
  const double rho = (load_ratio - 1) / (load_ratio + 1);
  if (rho * rho < response->least_reflection * (1 - kClassicRatioSlack)) {
    return Refuse(Failure::RatioNotRealisable, UnrealisableRatio(family_spec, order, *response, load_ratio));
  }

  const bool series_first = ladder == Ladder::SeriesFirst;
  const bool direct = series_first ? load_ratio >= 1 : load_ratio <= 1;
  if (!direct && order % 2 == 0) {
    const std::string got = " (got RL/RS = " + NumberText(load_ratio) + ")";
    return Refuse(Failure::LadderCannotRealise,
                  series_first ? "an even-order series-first ladder needs a load of at least the source "
                                 "resistance" + got + "; the shunt-first ladder realises it"
                               : "an even-order shunt-first ladder needs a load of at most the source "
                                 "resistance" + got + "; the series-first ladder realises it");
  }

  Prototype prototype;
  prototype.load = load_ratio;
  if (direct) {
    auto g = LeftHalfPlaneFrom(family_spec, *response, load_ratio, series_first);
    if (!g) return lost();
    prototype.g = std::move(*g);
    prototype.zeros = ReflectionZeros::LeftHalfPlane;
  } else {
    // The odd-order mirror image: designed from the load, with the load as
    // its 1 ohm, then turned round and scaled to a 1-ohm source.
    auto from_load = LeftHalfPlaneFrom(family_spec, *response, 1 / load_ratio, series_first);
    if (!from_load) return lost();
    const auto n = static_cast<std::size_t>(order);
    prototype.g.resize(n);
    for (std::size_t j = 1; j <= n; ++j) {
      const double e = (*from_load)[j - 1];
      prototype.g[n - j] = IsSeries(series_first, j) ? e * load_ratio : e / load_ratio;
    }
    prototype.zeros = ReflectionZeros::RightHalfPlane;
  }
  if (!std::all_of(prototype.g.begin(), prototype.g.end(),
                   [](double g) { return g > 0 && std::isfinite(g); })) {
    return lost();
  }
  return prototype;
}

}  // namespace vornel::synthesis
