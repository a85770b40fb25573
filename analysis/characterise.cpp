// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/characterise.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/chain.h"
#include "analysis/cutoff.h"
#include "analysis/sweep.h"
#include "base/units.h"

namespace vornel::analysis {
namespace {

// Max − min group delay from `from_mhz` to `top_mhz` on `points` equally
// spaced frequencies, ns.
double DelayVariation(const std::vector<detail::ChainElement>& chain, double r1, double r2,
                      double from_mhz, double top_mhz, int points) {
  // Multiplying MHz by 2π gives the angular frequency in rad/µs that GroupDelay takes, so each
  // delay comes out in µs and is turned into ns at the end.
  const double from = from_mhz * kTwoPi;
  const double top = top_mhz * kTwoPi;
  const bool low_pass = detail::IsLowPassChain(chain);
  double lowest = std::numeric_limits<double>::infinity();
  double highest = -lowest;
  for (int k = 0; k < points; ++k) {
    // The last point is set to `top` itself so rounding cannot leave it short of the band's end;
    // with points = 2, k = 0 gives `from` and k = 1 gives `top`. Dividing by points − 1 needs at
    // least 2 points, which Characterise checks.
    const double omega = k + 1 == points ? top : from + (top - from) * (static_cast<double>(k) / (points - 1));
    const double delay = low_pass ? detail::GroupDelay<false>(chain, omega, r1, r2)
                                  : detail::GroupDelay(chain, omega, r1, r2);
    lowest = std::min(lowest, delay);
    highest = std::max(highest, delay);
  }
  // The result can come out non-finite; Characterise then leaves the figure out.
  return (highest - lowest) * kNanosecondsPerMicrosecond;
}

}  // namespace

Expected<Characterisation> Characterise(const LadderCircuit& ladder, std::span<const double> mhz,
                                        std::span<const double> ns,
                                        const CharacteriseOptions& options) {
  // The ladder is validated first so that the sweep, the chain and every search below see only a
  // valid ladder.
  if (Status valid = Validate(ladder); !valid) return tl::unexpected(valid.error());
  if (options.delay_points < 2) return Fail("the passband group delay needs at least 2 points");
  Expected<Response> sweep = Sweep(ladder, mhz);
  if (!sweep) return tl::unexpected(sweep.error());
  // The result starts with the sweep, no step model and no figures; each figure below is filled in
  // only when it can be found.
  Characterisation out{std::move(*sweep), std::nullopt, {}, {}};

  if (Expected<double> cutoff = CutoffMhz(ladder)) out.figures.cutoff_mhz = *cutoff;
  const std::vector<detail::ChainElement> chain = detail::ChainElements(ladder);
  const double r1 = ladder.source_ohms;
  const double r2 = ladder.load_ohms;
  if (ShapeOf(ladder) == Shape::LowPass) {
    // The same search as the cut-off's: no need to make it twice.
    if (out.figures.cutoff_mhz) {
      // A low-pass ladder's pass level is its DC gain in dB, and its edges are just the cut-off as
      // the upper edge, with no lower edge.
      const double pass_db = 10 * std::log10(detail::PowerGain(chain, 0.0, r1, r2));
      out.figures.edges = BandEdges{Shape::LowPass, pass_db, std::nullopt, out.figures.cutoff_mhz};
    }
  } else if (Expected<BandEdges> edges = EdgesMhz(ladder)) {
    out.figures.edges = *edges;
  }

  std::optional<Passband> passband = options.passband;
  // A passband given in the options comes first; otherwise it is taken from the ladder's own
  // edges. Without either, there is no delay-variation figure.
  if (!passband && out.figures.edges) passband = PassbandOf(*out.figures.edges);
  if (passband) {
    const double variation =
        DelayVariation(chain, r1, r2, passband->from_mhz, passband->to_mhz, options.delay_points);
    if (std::isfinite(variation)) out.figures.delay_variation_ns = variation;
  }

  // When the step model cannot be solved, `step` stays empty and so does `step_volts`. The metrics
  // can fail on their own while the volts are still sampled, and they are read before the model is
  // moved.
  if (Expected<StepResponse> step = StepResponse::Of(ladder)) {
    if (Expected<StepMetrics> metrics = step->Metrics()) out.figures.step = *metrics;
    out.step_volts = step->Volts(ns);
    out.step = std::move(*step);
  }
  return out;
}

}  // namespace vornel::analysis
