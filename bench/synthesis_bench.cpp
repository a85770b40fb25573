// SPDX-License-Identifier: GPL-3.0-or-later
// One synthesised design at order 20, the highest, with unequal ends: a
// 200-ohm source into 50 ohms (shunt-first) and 50 ohms into 200
// (series-first), for every family. The goal is under 100 µs per design.
// Then elliptic designs at order 11 (and 15, the highest) in both ladders,
// from the stopband attenuation and from the stopband edge.

#include <benchmark/benchmark.h>

#include "synthesis/elliptic.h"
#include "synthesis/prototype.h"

namespace vornel::synthesis {
namespace {

// Times Synthesize at order 20 for one family, termination ratio and ladder; DoNotOptimize keeps
// each Expected result from being thrown away, so every iteration does the whole design.
void BM_Synthesize(benchmark::State& state, FamilySpec family_spec, double ratio, Ladder ladder) {
  for (auto _ : state) {
    Expected<Prototype> result = Synthesize(family_spec, 20, ratio, ladder);
    benchmark::DoNotOptimize(result);
  }
  // One more untimed call after the loop checks that the design exists. A failed Synthesize may
  // return early, so without this check a family that cannot be designed would report a short time
  // as if it were a fast success; SkipWithError flags the run instead.
  if (!Synthesize(family_spec, 20, ratio, ladder)) {
    state.SkipWithError("no design");
  }
}

// Chebyshev is the only family given as a full FamilySpec, with 0.5 and BandEdge::Ripple; the
// other rows pass a bare Family, which converts to a FamilySpec.
const FamilySpec kChebyshev{Family::Chebyshev, 0.5, BandEdge::Ripple};

// clang-format off
BENCHMARK_CAPTURE(BM_Synthesize, Bessel20_200ohmInto50ohm,      Family::Bessel,      0.25, Ladder::ShuntFirst)->Unit(benchmark::kMicrosecond);
// The ratio is load over source: 200 ohms into 50 gives 50 / 200 = 0.25 (the row above), 50 into
// 200 gives 200 / 50 = 4.0 here. Every family pairs 0.25 with shunt-first and 4.0 with
// series-first.
BENCHMARK_CAPTURE(BM_Synthesize, Bessel20_50ohmInto200ohm,      Family::Bessel,      4.0,  Ladder::SeriesFirst)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Synthesize, Gaussian20_200ohmInto50ohm,    Family::Gaussian,    0.25, Ladder::ShuntFirst)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Synthesize, Gaussian20_50ohmInto200ohm,    Family::Gaussian,    4.0,  Ladder::SeriesFirst)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Synthesize, Butterworth20_200ohmInto50ohm, Family::Butterworth, 0.25, Ladder::ShuntFirst)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Synthesize, Butterworth20_50ohmInto200ohm, Family::Butterworth, 4.0,  Ladder::SeriesFirst)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Synthesize, Chebyshev20_200ohmInto50ohm,   kChebyshev,          0.25, Ladder::ShuntFirst)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Synthesize, Chebyshev20_50ohmInto200ohm,   kChebyshev,          4.0,  Ladder::SeriesFirst)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Synthesize, Legendre20_200ohmInto50ohm,    Family::Legendre,    0.25, Ladder::ShuntFirst)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Synthesize, Legendre20_50ohmInto200ohm,    Family::Legendre,    4.0,  Ladder::SeriesFirst)->Unit(benchmark::kMicrosecond);
// clang-format on

void BM_SynthesizeElliptic(benchmark::State& state, int order, StopbandGiven given, double stopband, double ratio,
                           EllipticForm form) {
  // Every elliptic run shares a 0.1 ripple_db. `given` says how `stopband` is read: as attenuation
  // in dB (60) or as the stopband edge (1.1).
  EllipticParameters parameters;
  parameters.order = order;
  parameters.ripple_db = 0.1;
  parameters.given = given;
  parameters.stopband = stopband;
  for (auto _ : state) {
    Expected<EllipticPrototype> result = SynthesizeElliptic(parameters, ratio, form);
    benchmark::DoNotOptimize(result);
  }
  // As in BM_Synthesize, an untimed check flags a run whose parameters yield no design, so its
  // time is not reported as a success.
  if (!SynthesizeElliptic(parameters, ratio, form)) {
    state.SkipWithError("no design");
  }
}

// Short aliases keep each row of the table below on one line.
constexpr auto kAs = StopbandGiven::Attenuation;
constexpr auto kEdge = StopbandGiven::Edge;
constexpr auto kMinL = EllipticForm::MinimumInductor;
constexpr auto kMinC = EllipticForm::MinimumCapacitor;

// clang-format off
BENCHMARK_CAPTURE(BM_SynthesizeElliptic, Elliptic11_As60dB_MinimumInductor,        11, kAs,   60,  1,   kMinL)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SynthesizeElliptic, Elliptic11_As60dB_MinimumCapacitor,       11, kAs,   60,  1,   kMinC)->Unit(benchmark::kMicrosecond);
// The same order and form as the first row, but from the stopband edge instead of the attenuation.
BENCHMARK_CAPTURE(BM_SynthesizeElliptic, Elliptic11_Edge1_1_MinimumInductor,       11, kEdge, 1.1, 1,   kMinL)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SynthesizeElliptic, Elliptic11_As60dB_200ohmInto50ohm,        11, kAs,   60,  0.25, kMinL)->Unit(benchmark::kMicrosecond);
// The one even order among the elliptic runs.
BENCHMARK_CAPTURE(BM_SynthesizeElliptic, Elliptic10C_Edge1_1_MinimumInductor,      10, kEdge, 1.1, 1,   kMinL)->Unit(benchmark::kMicrosecond);
// Order 15, the highest elliptic order.
BENCHMARK_CAPTURE(BM_SynthesizeElliptic, Elliptic15_As60dB_MinimumInductor,        15, kAs,   60,  1,   kMinL)->Unit(benchmark::kMicrosecond);
// clang-format on

}  // namespace
}  // namespace vornel::synthesis
