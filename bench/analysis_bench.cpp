// SPDX-License-Identifier: GPL-3.0-or-later
// Timings of the response analysis on order-9 ladders: a 1001-point sweep,
// a step response of 1000 samples and its figures, and 10,000 Monte Carlo
// trials of 201 passband points each.
#include <benchmark/benchmark.h>

#include <vector>

#include "analysis/cutoff.h"
#include "analysis/monte_carlo.h"
#include "design/plan_ladder.h"
#include "analysis/step_response.h"
#include "analysis/sweep.h"
#include "calc/plans.h"

namespace vornel::analysis {
namespace {

LadderCircuit Order9(Family family) {
  const LadderPlan& plan = *FindPlan(family, 9);
  const Ladder drawing = Fills(plan.ladders, Ladder::SeriesFirst) ? Ladder::SeriesFirst : Ladder::ShuntFirst;
  return *PlanLadder(plan, drawing, 10, 50, ValueSet::Ideal);
}

// S21, S11, S22 and group delay at 1001 points from f/100 to 10·f.
void BM_Sweep1001(benchmark::State& state) {
  const LadderCircuit ladder = Order9(Family::Bessel);
  const std::vector<double> mhz = *LogMhz(0.1, 100, 1001);
  for (auto _ : state) benchmark::DoNotOptimize(Sweep(ladder, mhz));
}
BENCHMARK(BM_Sweep1001)->Unit(benchmark::kMicrosecond);

// The same sweep of a band-pass ladder of nine LC pairs: the Bessel
// ladder's inductors as series resonators and its capacitors as shunt tanks,
// all tuned to 10 MHz.
void BM_SweepBandPass1001(benchmark::State& state) {
  LadderCircuit ladder = Order9(Family::Bessel);
  const double w0 = 2 * 3.141592653589793 * 10;
  for (Element& e : ladder.elements) {
    if (e.type == ElementType::SeriesInductor) {
      e = {ElementType::SeriesSeriesLC, e.value, std::nullopt, 0.0, 1e6 / (w0 * w0 * e.value)};
    } else {
      e = {ElementType::ShuntParallelLC, 1e6 / (w0 * w0 * e.value), std::nullopt, 0.0, e.value};
    }
  }
  const std::vector<double> mhz = *LogMhz(0.1, 100, 1001);
  for (auto _ : state) benchmark::DoNotOptimize(Sweep(ladder, mhz));
}
BENCHMARK(BM_SweepBandPass1001)->Unit(benchmark::kMicrosecond);

// The model (eigen decomposition) and 1000 samples over 0..500 ns.
void BM_Step1000(benchmark::State& state) {
  const LadderCircuit ladder = Order9(static_cast<Family>(state.range(0)));
  std::vector<double> ns(1000);
  for (std::size_t k = 0; k < ns.size(); ++k) ns[k] = 0.5 * static_cast<double>(k);
  for (auto _ : state) benchmark::DoNotOptimize(StepResponse::Of(ladder)->Volts(ns));
}
BENCHMARK(BM_Step1000)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

// Overshoot, rise and settling time of a built model.
void BM_StepMetrics(benchmark::State& state) {
  const StepResponse step = *StepResponse::Of(Order9(static_cast<Family>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(step.Metrics());
}
BENCHMARK(BM_StepMetrics)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

// The model alone: state-space matrices and their eigen decomposition.
void BM_StepModel(benchmark::State& state) {
  const LadderCircuit ladder = Order9(static_cast<Family>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(StepResponse::Of(ladder));
}
BENCHMARK(BM_StepModel)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_Cutoff(benchmark::State& state) {
  const LadderCircuit ladder = Order9(Family::Bessel);
  for (auto _ : state) benchmark::DoNotOptimize(CutoffMhz(ladder));
}
BENCHMARK(BM_Cutoff)->Unit(benchmark::kMicrosecond);

// 10,000 trials of ±5 % parts: cut-off, 201-point passband delay, overshoot.
void BM_MonteCarlo10000(benchmark::State& state) {
  const LadderCircuit ladder = Order9(static_cast<Family>(state.range(0)));
  MonteCarloOptions options;
  options.inductor_tolerance_percent = 5;
  options.capacitor_tolerance_percent = 5;
  options.trials = 10'000;
  options.delay_points = 201;
  for (auto _ : state) benchmark::DoNotOptimize(RunMonteCarlo(ladder, options));
}
BENCHMARK(BM_MonteCarlo10000)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vornel::analysis
