// SPDX-License-Identifier: GPL-3.0-or-later
#include "synthesis/prototype.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "synthesis/continued_fraction.h"
#include "synthesis/roots.h"

namespace vornel::synthesis {
namespace {

// How far the expansion's tail may stray from the far-end resistance before
// the design is refused as lost; the expansion from the small-element end
// keeps it within 1.5e-12 over the whole range of orders and ratios.
constexpr double kTailTolerance = 1e-6;

// The shortest text that reads back as `x`.
std::string Text(double x) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

[[nodiscard]] SynthesisError Refuse(Failure failure, std::string message) {
  return {failure, std::move(message)};
}

// Whether position `k` (from 1) of a ladder whose position 1 is a series
// element `series_first` is a series inductor.
[[nodiscard]] bool IsSeries(bool series_first, std::size_t k) { return series_first == (k % 2 == 1); }

// g1..gn listed from port A, for the design whose reflection zeros seen from
// A lie in the left half-plane, with a 1-ohm resistor at A, `ratio` ohms at
// the far end B, and a series inductor next to A when `series_at_a`. The
// expansion runs from B, where the elements are small; nullopt when it fails.
std::optional<std::vector<double>> LeftHalfPlaneFrom(const AllPoleResponse& response, double ratio,
                                                     bool series_at_a) {
  const std::size_t n = response.denominator.size() - 1;
  // |N(jω)|² = |D(jω)|² − 4·ratio ÷ (1 + ratio)², whose constant term is
  // written as a square to keep it exact near ratio 1.
  const double rho = (ratio - 1) / (ratio + 1);
  Polynomial reflection_power = response.power;
  reflection_power[0] = rho * rho;
  const auto x_roots = PolynomialRoots(reflection_power);
  if (!x_roots) return std::nullopt;
  const Polynomial monic = MonicFromRoots(LeftHalfPlaneRoots(*x_roots));

  // N(s) = ±dn·monic at A; the reflection seen from B is −N(−s).
  const Polynomial& d = response.denominator;
  const double top = series_at_a ? d[n] : -d[n];
  Polynomial at_b = Reflected(monic);
  for (double& c : at_b) c *= -top;

  // Seen from B, z = (D + Nb) ÷ (D − Nb) in units of B's resistance. Nb's top
  // coefficient is ±dn exactly, so one of the two loses its top power.
  Polynomial sum(n + 1), difference(n + 1);
  for (std::size_t k = 0; k <= n; ++k) {
    sum[k] = d[k] + at_b[k];
    difference[k] = d[k] - at_b[k];
  }
  const bool series_at_b = at_b[n] > 0;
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

}  // namespace

SynthesisResult Synthesize(Family family, int order, double load_ratio, Ladder ladder) {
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
                  "the load-to-source ratio RL/RS must be from 0.1 to 10 (got " + Text(load_ratio) + ")");
  }
  const bool series_first = ladder == Ladder::SeriesFirst;
  const bool direct = series_first ? load_ratio >= 1 : load_ratio <= 1;
  if (!direct && order % 2 == 0) {
    const std::string got = " (got RL/RS = " + Text(load_ratio) + ")";
    return Refuse(Failure::LadderCannotRealise,
                  series_first ? "an even-order series-first ladder needs a load of at least the source "
                                 "resistance" + got + "; the shunt-first ladder realises it"
                               : "an even-order shunt-first ladder needs a load of at most the source "
                                 "resistance" + got + "; the series-first ladder realises it");
  }

  const auto lost = [] {
    return Refuse(Failure::LostPrecision, "the synthesis lost its precision");
  };
  const std::optional<AllPoleResponse> response = HalfPowerResponse(family, order);
  if (!response) return lost();

  Prototype prototype;
  prototype.load = load_ratio;
  if (direct) {
    auto g = LeftHalfPlaneFrom(*response, load_ratio, series_first);
    if (!g) return lost();
    prototype.g = std::move(*g);
    prototype.zeros = ReflectionZeros::LeftHalfPlane;
  } else {
    // The odd-order mirror image: designed from the load, with the load as
    // its 1 ohm, then turned round and scaled to a 1-ohm source.
    auto from_load = LeftHalfPlaneFrom(*response, 1 / load_ratio, series_first);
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
