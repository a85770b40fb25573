// SPDX-License-Identifier: GPL-3.0-or-later
#include "response_window/drawing_response.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/cutoff.h"
#include "analysis/ladder_circuit.h"
#include "analysis/plan_ladder.h"
#include "analysis/step_response.h"
#include "analysis/sweep.h"
#include "calc/number_text.h"
#include "calc/run_ladder_plan.h"

namespace vornel::response {
namespace {

using analysis::ElementType;
using analysis::LadderCircuit;

// The frequency span around the cut-off: a hundredth of it to ten times it.
constexpr double kSweepBelow = 100;
constexpr double kSweepAbove = 10;
// The step is shown to this many settling times; at least this many cycles of
// the cut-off when it settles at once.
constexpr double kStepSpan = 2;
constexpr double kStepCycles = 5;
// The tolerance band repeats the same trials every time it is drawn.
constexpr std::uint64_t kBandRandomState = 1;

Blank BoxNote(Box box, const char* what) {
  return {BoxName(box) + " " + what};
}

// The element values (µH, pF) the boxes of the drawing read as, or the note
// naming the first box that is empty or reads too small.
std::variant<std::vector<double>, Blank> BoxValues(const DrawingTexts& texts) {
  const auto boxes = LadderBoxes(texts.order, texts.ladder);
  if (boxes.size() != texts.boxes.size()) return Blank{"この図の箱が見つかりません"};
  std::vector<double> values;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const std::string& text = texts.boxes[i];
    if (text.find_first_not_of(" \t\n") == std::string::npos) return BoxNote(boxes[i], "が空のため表示できません");
    const std::optional<double> value = NumericValue(text);
    if (!value || !std::isfinite(*value)) return BoxNote(boxes[i], "の値が大きすぎて表示できません");
    if (*value < kSmallestValue) return BoxNote(boxes[i], "の値が小さすぎて表示できません");
    values.push_back(*value);
  }
  return values;
}

ElementType FirstElement(Ladder ladder) {
  return ladder == Ladder::SeriesFirst ? ElementType::SeriesInductor : ElementType::ShuntCapacitor;
}

// The sweep and step samples of `ladder` at `mhz` and `ns`.
analysis::Result<Curves> CurvesOf(const LadderCircuit& ladder, const std::vector<double>& mhz,
                                  const std::vector<double>& ns) {
  using Out = analysis::Result<Curves>;
  const auto sweep = analysis::Sweep(ladder, mhz);
  if (!sweep) return Out::Fail(sweep.error());
  const auto step = analysis::StepResponse::Of(ladder);
  if (!step) return Out::Fail(step.error());
  return Out::Ok({analysis::Db(sweep->s21), analysis::Db(sweep->s11), sweep->group_delay_ns,
                  step->Volts(ns)});
}

// The boxes' values rounded to the nearest value of `series`.
std::optional<LadderCircuit> Rounded(LadderCircuit ladder, parts::Series series) {
  for (analysis::Element& element : ladder.elements) {
    const auto standard = parts::NearestStandard(element.value, series);
    if (!standard) return std::nullopt;
    element.value = parts::Scaled(*standard);
  }
  return ladder;
}

// Max − min group delay from DC to the cut-off.
analysis::Result<double> DelayVariation(const LadderCircuit& ladder, double cutoff_mhz) {
  using Out = analysis::Result<double>;
  const auto grid = analysis::LinearMhz(0, cutoff_mhz, kSweepPoints);
  if (!grid) return Out::Fail(grid.error());
  const auto sweep = analysis::Sweep(ladder, *grid);
  if (!sweep) return Out::Fail(sweep.error());
  const auto [low, high] =
      std::minmax_element(sweep->group_delay_ns.begin(), sweep->group_delay_ns.end());
  return Out::Ok(*high - *low);
}

}  // namespace

DrawingOutcome ComputeDrawingResponse(const DrawingTexts& texts, const ShowOptions& options) {
  const std::optional<double> ohms = NumericValue(texts.impedance);
  if (!ohms || !std::isfinite(*ohms) || *ohms < kSmallestValue) {
    return Blank{"Text2 (インピーダンス) が空か読めないため表示できません"};
  }
  auto values = BoxValues(texts);
  if (const auto* blank = std::get_if<Blank>(&values)) return *blank;
  const auto ladder = analysis::AlternatingLadder(FirstElement(texts.ladder),
                                                  std::get<std::vector<double>>(values), *ohms,
                                                  *ohms);
  const Blank unusable{"この値の組では応答を計算できません"};
  if (!ladder) return unusable;

  DrawingResponse response;
  response.circuit = *ladder;
  const auto cutoff = analysis::CutoffMhz(*ladder);
  const auto step = analysis::StepResponse::Of(*ladder);
  if (!cutoff || !step) return unusable;
  const auto metrics = step->Metrics();
  const auto variation = DelayVariation(*ladder, *cutoff);
  if (!metrics || !variation) return unusable;
  response.figures = {*cutoff, *variation, metrics->overshoot_percent};

  const auto mhz = analysis::LogMhz(*cutoff / kSweepBelow, *cutoff * kSweepAbove, kSweepPoints);
  if (!mhz) return unusable;
  response.mhz = *mhz;
  const double cycle_ns = 1e3 / *cutoff;
  const double span_ns = std::max(kStepSpan * metrics->settling_ns, kStepCycles * cycle_ns);
  response.ns.resize(kStepSamples);
  for (int i = 0; i < kStepSamples; ++i) {
    response.ns[static_cast<std::size_t>(i)] = span_ns * i / (kStepSamples - 1);
  }

  auto boxes = CurvesOf(*ladder, response.mhz, response.ns);
  if (!boxes) return unusable;
  response.boxes = std::move(boxes).value();

  if (options.ideal && texts.last_pressed != nullptr &&
      Fills(texts.last_pressed->ladders, texts.ladder)) {
    if (const auto inputs = ReadPlanInputs(texts.frequency, texts.impedance)) {
      const auto ideal = analysis::PlanLadder(*texts.last_pressed, texts.ladder,
                                              inputs->frequency, inputs->impedance,
                                              analysis::ValueSet::Ideal);
      if (ideal) {
        if (auto curves = CurvesOf(*ideal, response.mhz, response.ns)) {
          response.ideal = std::move(curves).value();
        }
      }
    }
  }
  if (options.standard) {
    if (const auto rounded = Rounded(*ladder, *options.standard)) {
      if (auto curves = CurvesOf(*rounded, response.mhz, response.ns)) {
        response.standard = std::move(curves).value();
      }
    }
  }
  if (options.tolerance_band) response.band = ToleranceBand(response);
  return response;
}

std::optional<analysis::MonteCarloBands> ToleranceBand(const DrawingResponse& response) {
  analysis::MonteCarloOptions band;
  band.inductor_tolerance_percent = kBandTolerancePercent;
  band.capacitor_tolerance_percent = kBandTolerancePercent;
  band.trials = kBandTrials;
  band.random_state = kBandRandomState;
  auto bands = analysis::RunMonteCarloBands(response.circuit, band, response.mhz, response.ns);
  if (!bands) return std::nullopt;
  return std::move(bands).value();
}

}  // namespace vornel::response
