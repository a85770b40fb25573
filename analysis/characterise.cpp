// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/characterise.h"

#include <algorithm>
#include <limits>

#include "analysis/chain.h"
#include "analysis/cutoff.h"
#include "analysis/sweep.h"
#include "base/units.h"

namespace vornel::analysis {
namespace {

// Max − min group delay from DC to `top_mhz` on `points` equally spaced
// frequencies, ns.
double DelayVariation(const std::vector<detail::ChainElement>& chain, double r1, double r2,
                      double top_mhz, int points) {
  const double top = top_mhz * kTwoPi;
  double lowest = std::numeric_limits<double>::infinity();
  double highest = -lowest;
  for (int k = 0; k < points; ++k) {
    const double omega = k + 1 == points ? top : top * (static_cast<double>(k) / (points - 1));
    const double delay = detail::GroupDelay(chain, omega, r1, r2);
    lowest = std::min(lowest, delay);
    highest = std::max(highest, delay);
  }
  return (highest - lowest) * kNanosecondsPerMicrosecond;
}

}  // namespace

Expected<Characterisation> Characterise(const LadderCircuit& ladder, std::span<const double> mhz,
                                        std::span<const double> ns,
                                        const CharacteriseOptions& options) {
  if (Status valid = Validate(ladder); !valid) return tl::unexpected(valid.error());
  if (options.delay_points < 2) return Fail("the passband group delay needs at least 2 points");
  Expected<Response> sweep = Sweep(ladder, mhz);
  if (!sweep) return tl::unexpected(sweep.error());
  Characterisation out{std::move(*sweep), std::nullopt, {}, {}};

  if (Expected<double> cutoff = CutoffMhz(ladder)) out.figures.cutoff_mhz = *cutoff;
  if (const std::optional<double> top = options.passband_mhz ? options.passband_mhz
                                                             : out.figures.cutoff_mhz) {
    const double variation = DelayVariation(detail::ChainElements(ladder), ladder.source_ohms,
                                             ladder.load_ohms, *top, options.delay_points);
    if (std::isfinite(variation)) out.figures.delay_variation_ns = variation;
  }

  if (Expected<StepResponse> step = StepResponse::Of(ladder)) {
    if (Expected<StepMetrics> metrics = step->Metrics()) out.figures.step = *metrics;
    out.step_volts = step->Volts(ns);
    out.step = std::move(*step);
  }
  return out;
}

}  // namespace vornel::analysis
