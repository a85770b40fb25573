// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/cutoff.h"

#include <cmath>
#include "analysis/cutoff_search.h"
#include "base/units.h"

namespace vornel::analysis {
namespace detail {
namespace {

// Step of the upward scan: small enough not to step over a ripple that dips
// to half power and back, large enough to reach any cut-off quickly.
constexpr double kScanRatio = 1.02;
// How far the scan goes from its start before giving up, either way.
constexpr int kScanSteps = 6000;  // 1.02^6000 ≈ 1e51
// The bisection ends when the bracket is this narrow, relative.
constexpr double kBracket = 1e-14;

}  // namespace

double RoughCutoffOmega(const std::vector<ChainElement>& chain, double r1, double r2) {
  // The sum of each element's time constant against the terminations seen
  // in series (inductors) or in parallel (capacitors), µs.
  const double series_r = r1 + r2;
  const double parallel_r = r1 * r2 / (r1 + r2);
  double tau = 0;
  for (const ChainElement& e : chain) tau += e.series ? e.reactive / series_r : e.reactive * parallel_r;
  return 1 / tau;
}

std::optional<double> HalfPowerOmega(const std::vector<ChainElement>& chain, double r1, double r2,
                                     double start_omega) {
  return CrossingOmega(chain, r1, r2, PowerGain(chain, 0.0, r1, r2) / 2, start_omega, true);
}

namespace {

template <bool kGeneral>
std::optional<double> Crossing(const std::vector<ChainElement>& chain, double r1, double r2,
                               double level, double start_omega, bool upward) {
  const auto above = [&](double omega) { return PowerGain<kGeneral>(chain, omega, r1, r2) > level; };
  const auto onward = [&](double omega) { return upward ? omega * kScanRatio : omega / kScanRatio; };
  const auto back = [&](double omega) { return upward ? omega / kScanRatio : omega * kScanRatio; };

  // Bracket the first crossing: `pass` above the level, `stop` at or below it.
  double pass = start_omega;
  double stop = start_omega;
  if (above(start_omega)) {
    int steps = 0;
    do {
      pass = stop;
      stop = onward(pass);
      if (++steps > kScanSteps) return std::nullopt;
    } while (above(stop));
  } else {
    // Already past it: walk back until the level is above again, then the
    // crossing lies in the last step.
    int steps = 0;
    do {
      stop = pass;
      pass = back(stop);
      if (++steps > kScanSteps) return std::nullopt;
    } while (!above(pass));
  }
  double lo = upward ? pass : stop;
  double hi = upward ? stop : pass;
  while (hi - lo > kBracket * hi) {
    const double mid = lo + (hi - lo) / 2;
    (above(mid) == upward ? lo : hi) = mid;
  }
  return lo + (hi - lo) / 2;
}

}  // namespace

std::optional<double> CrossingOmega(const std::vector<ChainElement>& chain, double r1, double r2,
                                    double level, double start_omega, bool upward) {
  return IsLowPassChain(chain) ? Crossing<false>(chain, r1, r2, level, start_omega, upward)
                               : Crossing<true>(chain, r1, r2, level, start_omega, upward);
}

}  // namespace detail

Expected<double> CutoffMhz(const LadderCircuit& ladder) {
  if (Status valid = Validate(ladder); !valid) return tl::unexpected(valid.error());
  const std::vector<detail::ChainElement> chain = detail::ChainElements(ladder);
  const double r1 = ladder.source_ohms;
  const double r2 = ladder.load_ohms;
  // The scan starts well below any cut-off the rough estimate could mean.
  const double start = detail::RoughCutoffOmega(chain, r1, r2) / 16;
  const std::optional<double> omega = detail::HalfPowerOmega(chain, r1, r2, start);
  if (!omega || !std::isfinite(*omega)) {
    return Fail("the response never falls 3 dB below its DC level");
  }
  return *omega / kTwoPi;
}

}  // namespace vornel::analysis
