// SPDX-License-Identifier: GPL-3.0-or-later
// One update of a response window: everything it works out when a drawing's
// boxes change, for order 9 at 10 MHz / 50 ohms. Far below a 16 ms frame is
// the goal; the tolerance band, which the user turns on, is timed apart.
#include <benchmark/benchmark.h>

#include <string>

#include "calc/form_model.h"
#include "calc/plans.h"
#include "calc/run_ladder_plan.h"
#include "response_window/drawing_response.h"

namespace vornel::response {
namespace {

DrawingTexts PressedOrder9(Family family) {
  const LadderPlan& plan = *FindPlan(family, 9);
  const Ladder ladder = Fills(plan.ladders, Ladder::SeriesFirst) ? Ladder::SeriesFirst : Ladder::ShuntFirst;
  FormTexts boxes;
  boxes.SetText(Box::Text1, "10");
  boxes.SetText(Box::Text2, "50");
  RunLadderPlan(plan, boxes, [](std::string_view) {});
  DrawingTexts texts{plan.order, ladder, {}, "10", "50", &plan};
  for (const Box box : LadderBoxes(plan.order, ladder)) texts.boxes.push_back(boxes.Text(box));
  return texts;
}

// The boxes' curves and the ideal design's: what a press or a keystroke costs.
void BM_UpdateBoxesAndIdeal(benchmark::State& state) {
  const DrawingTexts texts = PressedOrder9(static_cast<Family>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ComputeDrawingResponse(texts, ShowOptions{}));
}
BENCHMARK(BM_UpdateBoxesAndIdeal)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// With the E24 curve as well.
void BM_UpdateWithStandard(benchmark::State& state) {
  const DrawingTexts texts = PressedOrder9(Family::Bessel);
  const ShowOptions options{true, parts::Series::E24, false, {}, std::nullopt};
  for (auto _ : state) benchmark::DoNotOptimize(ComputeDrawingResponse(texts, options));
}
BENCHMARK(BM_UpdateWithStandard)->Unit(benchmark::kMillisecond);

// With the tolerance band's trials on top.
void BM_UpdateWithBand(benchmark::State& state) {
  const DrawingTexts texts = PressedOrder9(Family::Bessel);
  const ShowOptions options{true, parts::Series::E24, true, {}, std::nullopt};
  for (auto _ : state) benchmark::DoNotOptimize(ComputeDrawingResponse(texts, options));
}
BENCHMARK(BM_UpdateWithBand)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vornel::response
