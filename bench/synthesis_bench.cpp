// SPDX-License-Identifier: GPL-3.0-or-later
// One synthesised design at order 20, the highest, with unequal ends: a
// 200-ohm source into 50 ohms (shunt-first) and 50 ohms into 200
// (series-first), for every family. The goal is under 100 µs per design.

#include <benchmark/benchmark.h>

#include <variant>

#include "synthesis/prototype.h"

namespace vornel::synthesis {
namespace {

void BM_Synthesize(benchmark::State& state, FamilySpec spec, double ratio, Ladder ladder) {
  for (auto _ : state) {
    SynthesisResult result = Synthesize(spec, 20, ratio, ladder);
    benchmark::DoNotOptimize(result);
  }
  if (!std::holds_alternative<Prototype>(Synthesize(spec, 20, ratio, ladder))) {
    state.SkipWithError("no design");
  }
}

const FamilySpec kChebyshev{Family::Chebyshev, 0.5, BandEdge::Ripple};

// clang-format off
BENCHMARK_CAPTURE(BM_Synthesize, Bessel20_200ohmInto50ohm,      Family::Bessel,      0.25, Ladder::ShuntFirst)->Unit(benchmark::kMicrosecond);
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

}  // namespace
}  // namespace vornel::synthesis
