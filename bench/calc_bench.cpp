// SPDX-License-Identifier: GPL-3.0-or-later
// One press of every calculation button, and NumericValue on pasted texts of
// growing length (the time must grow linearly with the length).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "calc/number_text.h"
#include "calc/plans.h"
#include "calc/run_ladder_plan.h"

namespace vornel {
namespace {

// One press with f = 10 MHz and R = 50 ohms; the boxes keep their texts
// between presses, as in the window.
void BM_Press(benchmark::State& state, const LadderPlan* plan) {
  FormTexts boxes;
  boxes.SetText(Box::Text1, "10");
  boxes.SetText(Box::Text2, "50");
  bool warned = false;
  const Warn warn = [&warned](std::string_view) { warned = true; };
  for (auto _ : state) {
    RunLadderPlan(*plan, boxes, warn);
    benchmark::ClobberMemory();
  }
  if (warned) state.SkipWithError("the press showed warnings");
}

// `size` bytes made of `unit` repeated.
std::string Repeat(std::string_view unit, std::int64_t size) {
  std::string text;
  text.reserve(static_cast<std::size_t>(size) + unit.size());
  while (static_cast<std::int64_t>(text.size()) < size) text += unit;
  text.resize(static_cast<std::size_t>(size));
  return text;
}

void ReadText(benchmark::State& state, std::string_view unit) {
  const std::string text = Repeat(unit, state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(NumericValue(text));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// A plain run of digits: every one is read.
void BM_NumericValueDigits(benchmark::State& state) { ReadText(state, "1234567890"); }
// Digits with blanks between them, which are dropped wherever they stand.
void BM_NumericValueDigitsWithBlanks(benchmark::State& state) { ReadText(state, "1 2\t3 4\n5 "); }
// Full-width digits "１２３", folded to ASCII as they are read.
void BM_NumericValueFullWidthDigits(benchmark::State& state) { ReadText(state, "１２３"); }

// 1 KB, 100 KB and 1 MB.
void TextSizes(benchmark::internal::Benchmark* b) {
  constexpr std::int64_t kKilobyte = 1024;
  b->Arg(kKilobyte)->Arg(100 * kKilobyte)->Arg(1024 * kKilobyte)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_NumericValueDigits)->Apply(TextSizes);
BENCHMARK(BM_NumericValueDigitsWithBlanks)->Apply(TextSizes);
BENCHMARK(BM_NumericValueFullWidthDigits)->Apply(TextSizes);

// One benchmark per button, named after it: "BM_Press/Command1".
const bool kPressesRegistered = [] {
  for (const LadderPlan& plan : AllPlans()) {
    benchmark::RegisterBenchmark(("BM_Press/" + CommandName(plan.button)).c_str(), BM_Press, &plan);
  }
  return true;
}();

}  // namespace
}  // namespace vornel
