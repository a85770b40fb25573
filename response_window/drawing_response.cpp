// SPDX-License-Identifier: GPL-3.0-or-later
#include "response_window/drawing_response.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "analysis/ladder_circuit.h"
#include "analysis/sweep.h"
#include "base/number_format.h"
#include "calc/number_text.h"
#include "calc/run_ladder_plan.h"
#include "design/plan_ladder.h"

namespace vornel::response {
namespace {

using analysis::ElementType;
using analysis::LadderCircuit;

// The frequency span around the cut-off: a hundredth of it to ten times it,
// widened to whole decades.
constexpr double kSweepBelow = 100;
constexpr double kSweepAbove = 10;
// The step is shown to this many settling times; at least this many cycles of
// the cut-off when it settles at once.
constexpr double kStepSpan = 3;
constexpr double kStepCycles = 1;
// The tolerance band repeats the same trials every time it is drawn.
constexpr std::uint64_t kBandRandomState = 1;

// How a box's text starts, blanks dropped and full-width forms read as their
// ASCII twins, as the window reads it: a text that starts as no number does
// is unreadable, not zero.
enum class Start { Blank, Number, Other };

Start HowItStarts(std::string_view text) {
  constexpr std::string_view kStarts = "0123456789.+-&";
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == ' ' || byte == '\t' || byte == '\n') {
      ++i;
    } else if (text.substr(i, 3) == "\u3000") {  // the ideographic space
      i += 3;
    } else if (byte == 0xEF && i + 2 < text.size()) {
      // U+FF01..U+FF5E, the full-width forms of '!'..'~', are EF BC 81..EF BD 9E.
      const auto second = static_cast<unsigned char>(text[i + 1]);
      const auto third = static_cast<unsigned char>(text[i + 2]);
      if (second != 0xBC && second != 0xBD) return Start::Other;
      const int ascii = (second == 0xBC ? third - 0x80 : third - 0x80 + 0x40) + 0x20;
      return kStarts.find(static_cast<char>(ascii)) != std::string_view::npos ? Start::Number : Start::Other;
    } else {
      return kStarts.find(text[i]) != std::string_view::npos ? Start::Number : Start::Other;
    }
  }
  return Start::Blank;
}

// A box as the drawing names it, with the box's own name: "L1 (Text21)".
std::string ElementName(Ladder ladder, int position, Box box) {
  return (PositionKind(ladder, position) == ElementKind::Inductor ? "L" : "C") + std::to_string(position) +
         " (" + BoxName(box) + ")";
}

// The element values (µH, pF) the boxes of the drawing read as, or the note
// naming the first box that is empty, unreadable, too large or too small.
std::variant<std::vector<double>, Blank> BoxValues(const DrawingTexts& texts) {
  const auto boxes = LadderBoxes(texts.order, texts.ladder);
  if (boxes.size() != texts.boxes.size()) return Blank{"この図の箱が見つかりません", std::nullopt};
  std::vector<double> values;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const std::string& text = texts.boxes[i];
    const auto note = [&](const char* what) {
      return Blank{ElementName(texts.ladder, static_cast<int>(i) + 1, boxes[i]) + " " + what, std::nullopt};
    };
    const Start start = HowItStarts(text);
    if (start == Start::Blank) return note("が空のため表示できません");
    if (start == Start::Other) return note("の値を数値として読めないため表示できません");
    const std::optional<double> value = NumericValue(text);
    if (!value || !std::isfinite(*value)) return note("の値が大きすぎて表示できません");
    if (*value < kSmallestValue) return note("の値が小さすぎて表示できません");
    values.push_back(*value);
  }
  return values;
}

ElementType FirstElement(Ladder ladder) {
  return ladder == Ladder::SeriesFirst ? ElementType::SeriesInductor : ElementType::ShuntCapacitor;
}

Curves CurvesOf(const analysis::Response& sweep, std::vector<double> step_volts, analysis::Figures figures) {
  return {analysis::Db(sweep.s21), analysis::Db(sweep.s11), sweep.group_delay_ns, std::move(step_volts),
          std::move(figures)};
}

// The sweep and step samples of `ladder` at `mhz` and `ns`.
std::optional<Curves> CurvesOf(const LadderCircuit& ladder, const std::vector<double>& mhz,
                               const std::vector<double>& ns) {
  const auto characterised = analysis::Characterise(ladder, mhz, ns);
  if (!characterised || !characterised->step) return std::nullopt;
  return CurvesOf(characterised->sweep, characterised->step_volts, characterised->figures);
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

// The frequencies, log-spaced, and the times, evenly spaced from 0, that
// `axes` span; none when they cannot be laid out.
std::optional<std::pair<std::vector<double>, std::vector<double>>> Grids(const Axes& axes) {
  const auto mhz = analysis::LogMhz(axes.low_mhz, axes.high_mhz, kSweepPoints);
  if (!mhz || !(axes.step_ns > 0) || !std::isfinite(axes.step_ns)) return std::nullopt;
  std::vector<double> ns(kStepSamples);
  for (int i = 0; i < kStepSamples; ++i) ns[static_cast<std::size_t>(i)] = axes.step_ns * i / (kStepSamples - 1);
  return std::pair{*mhz, std::move(ns)};
}

// The ideal values of the button last pressed, when they fill this drawing
// and the main window accepts Text1 and Text2.
std::optional<LadderCircuit> IdealLadder(const DrawingTexts& texts) {
  if (texts.last_pressed == nullptr || !Fills(texts.last_pressed->ladders, texts.ladder)) return std::nullopt;
  const std::optional<PlanInputs> inputs = ReadPlanInputs(texts.frequency, texts.impedance);
  if (!inputs) return std::nullopt;
  const auto ideal =
      PlanLadder(*texts.last_pressed, texts.ladder, inputs->frequency, inputs->impedance, ValueSet::Ideal);
  if (!ideal) return std::nullopt;
  return *ideal;
}

// `blank` with the ideal design drawn alone, on the axes kept or else fitted
// to the asked cut-off and the ideal step.
Blank WithIdealAlone(Blank blank, const DrawingTexts& texts, const ShowOptions& options) {
  if (!options.ideal) return blank;
  const std::optional<LadderCircuit> ladder = IdealLadder(texts);
  if (!ladder) return blank;
  const auto characterised = analysis::Characterise(*ladder, {}, {});
  if (!characterised || !characterised->figures.step) return blank;
  IdealAlone ideal;
  ideal.axes = options.axes ? *options.axes
                            : FitAxes(ReadPlanInputs(texts.frequency, texts.impedance)->frequency,
                                      characterised->figures.step->settling_ns);
  auto grids = Grids(ideal.axes);
  if (!grids) return blank;
  std::tie(ideal.mhz, ideal.ns) = std::move(*grids);
  auto curves = CurvesOf(*ladder, ideal.mhz, ideal.ns);
  if (!curves) return blank;
  ideal.curves = std::move(*curves);
  blank.ideal = std::move(ideal);
  return blank;
}

}  // namespace

DrawingOutcome ComputeDrawingResponse(const DrawingTexts& texts, const ShowOptions& options) {
  const std::optional<double> ohms = NumericValue(texts.impedance);
  if (!ohms || !std::isfinite(*ohms) || *ohms < kSmallestValue) {
    return Blank{"入出力インピーダンス (Text2) が空か読めないため表示できません", std::nullopt};
  }
  auto values = BoxValues(texts);
  if (const auto* blank = std::get_if<Blank>(&values)) return WithIdealAlone(*blank, texts, options);
  const auto ladder = analysis::AlternatingLadder(FirstElement(texts.ladder),
                                                  std::get<std::vector<double>>(values), *ohms,
                                                  *ohms);
  const Blank unusable{"この値の組では応答を計算できません", std::nullopt};
  if (!ladder) return WithIdealAlone(unusable, texts, options);

  DrawingResponse response;
  response.circuit = *ladder;
  const auto characterised = analysis::Characterise(*ladder, {}, {});
  if (!characterised) return WithIdealAlone(unusable, texts, options);
  const analysis::Figures& figures = characterised->figures;
  if (!figures.cutoff_mhz || !figures.delay_variation_ns || !figures.step || !characterised->step) {
    return WithIdealAlone(unusable, texts, options);
  }
  response.figures = figures;

  if (options.axes) {
    response.axes = *options.axes;
  } else {
    // The asked cut-off where the main window accepts the inputs: the axes
    // then stand where the design was asked for, whatever the boxes hold.
    const std::optional<PlanInputs> asked = ReadPlanInputs(texts.frequency, texts.impedance);
    response.axes = FitAxes(asked ? asked->frequency : *figures.cutoff_mhz, figures.step->settling_ns);
  }
  auto grids = Grids(response.axes);
  if (!grids) return unusable;
  std::tie(response.mhz, response.ns) = std::move(*grids);

  const auto sweep = analysis::Sweep(*ladder, response.mhz);
  if (!sweep) return unusable;
  response.boxes = CurvesOf(*sweep, characterised->step->Volts(response.ns), figures);

  if (options.ideal) {
    if (const std::optional<LadderCircuit> ideal = IdealLadder(texts)) {
      response.ideal = CurvesOf(*ideal, response.mhz, response.ns);
    }
  }
  response.chosen = *ladder;
  if (options.standard) {
    if (const auto rounded = Rounded(*ladder, *options.standard)) {
      response.standard = CurvesOf(*rounded, response.mhz, response.ns);
      if (response.standard) {
        response.chosen = *rounded;
        response.parts_list = std::string(parts::SeriesName(*options.standard)) + ":";
        for (std::size_t i = 0; i < rounded->elements.size(); ++i) {
          const bool inductor = rounded->elements[i].type == ElementType::SeriesInductor;
          response.parts_list += std::string(i == 0 ? " " : "\u3000") + (inductor ? "L" : "C") +
                                 std::to_string(i + 1) + " " + ShortText(rounded->elements[i].value) +
                                 (inductor ? " µH" : " pF");
        }
      }
    }
  }
  if (options.tolerance_band) {
    response.band = ToleranceBand(response.chosen, response.mhz, response.ns, options.band);
  }
  return response;
}

Axes FitAxes(double cutoff_mhz, double settling_ns) {
  // A decade of its own is not rounded away: log10(0.1) may come out a hair
  // beyond -1.
  const auto decade = [](double mhz, bool down) {
    const double exponent = std::log10(mhz);
    const double whole = std::round(exponent);
    if (std::abs(exponent - whole) < 1e-9) return std::pow(10.0, whole);
    return std::pow(10.0, down ? std::floor(exponent) : std::ceil(exponent));
  };
  const double cycle_ns = 1e3 / cutoff_mhz;
  return {decade(cutoff_mhz / kSweepBelow, true), decade(cutoff_mhz * kSweepAbove, false),
          std::max(kStepSpan * settling_ns, kStepCycles * cycle_ns)};
}

std::optional<ToleranceOutcome> ToleranceBand(const analysis::LadderCircuit& around,
                                                       const std::vector<double>& mhz,
                                                       const std::vector<double>& ns, BandSettings settings) {
  analysis::MonteCarloOptions band;
  band.inductor_tolerance_percent = std::clamp(settings.tolerance_percent, kMinBandTolerancePercent,
                                               kMaxBandTolerancePercent);
  band.capacitor_tolerance_percent = band.inductor_tolerance_percent;
  band.trials = std::clamp(settings.trials, kMinBandTrials, kMaxBandTrials);
  band.random_state = kBandRandomState;
  band.cutoff_limit_percent =
      std::clamp(settings.yield_limit_percent, kMinYieldLimitPercent, kMaxYieldLimitPercent);
  auto report = analysis::RunMonteCarlo(around, band, mhz, ns);
  if (!report || !report->bands) return std::nullopt;
  return ToleranceOutcome{std::move(*report->bands), report->yield_percent, report->cutoff_mhz};
}

namespace {

// Whether the main window accepts `text` in Text1 (`frequency`) or Text2,
// whatever the other box holds: the press's own rule, with 1 in the other.
bool Accepted(const std::string& text, bool frequency) {
  const std::optional<double> value = NumericValue(text);
  return value && (frequency ? PlanInputsFor(*value, 1) : PlanInputsFor(1, *value)).has_value();
}

// "(+0.05 %)": how far `value` lies from `asked`.
std::string Deviation(double value, double asked) {
  char text[32];
  std::snprintf(text, sizeof text, "(%+.2f %%)", (value / asked - 1) * 100);
  return text;
}

}  // namespace

std::string HeaderLine(const DrawingTexts& texts, const DrawingOutcome& outcome) {
  constexpr std::string_view kGap = "\u3000";
  const LadderPlan* plan = texts.last_pressed;
  std::string line;
  if (plan != nullptr) line = std::string(JapaneseFamilyName(plan->family)) + " ";
  line += std::to_string(texts.order) + "次 " + std::string(JapaneseLadderName(texts.ladder));
  if (plan == nullptr) line += "（この次数のボタンはまだ押されていません）";
  const auto* response = std::get_if<DrawingResponse>(&outcome);
  if (response == nullptr) return line;
  line += kGap;
  line += "RS = RL = " + ShortText(response->circuit.source_ohms) + " Ω";

  const bool image = plan != nullptr && plan->family == Family::ConstantK;
  const std::optional<double> asked = NumericValue(texts.frequency);
  const bool has_asked = plan != nullptr && asked && std::isfinite(*asked) && *asked > 0;
  if (has_asked) {
    line += kGap;
    line += (image ? "影像遮断周波数 " : "指定の遮断周波数 ") + ShortText(*asked) + " MHz";
  }
  if (const std::optional<double> cutoff = response->figures.cutoff_mhz) {
    line += kGap;
    line += (image ? "箱の値の半電力点 " : "箱の値の遮断周波数 ") + ShortText(*cutoff) + " MHz";
    if (has_asked) line += " " + Deviation(*cutoff, *asked);
  }
  return line;
}

std::optional<std::string> InputsCaution(const DrawingTexts& texts) {
  const bool frequency_refused = !Accepted(texts.frequency, true);
  const bool impedance_refused = !Accepted(texts.impedance, false);
  std::string what;
  if (frequency_refused && impedance_refused) {
    what = "遮断周波数 (Text1) と入出力インピーダンス (Text2) が主画面では受け付けられない値です";
  } else if (frequency_refused) {
    what = "遮断周波数 (Text1) が主画面では受け付けられない値です";
  } else if (impedance_refused) {
    what = "入出力インピーダンス (Text2) が主画面では受け付けられない値です";
  } else if (!ReadPlanInputs(texts.frequency, texts.impedance)) {
    what = "遮断周波数 (Text1) と入出力インピーダンス (Text2) の組が主画面では受け付けられません";
  } else if (texts.impedance_changed) {
    what = "入出力インピーダンス (Text2) が最後の計算から変わっています";
  } else {
    return std::nullopt;
  }
  const std::optional<double> ohms = NumericValue(texts.impedance);
  if (ohms && std::isfinite(*ohms) && *ohms >= kSmallestValue) {
    what += "。箱の値を " + ShortText(*ohms) + " Ω で終端して表示しています";
  }
  return what;
}

double Denoised(double value, double largest) { return std::abs(value) < 1e-12 * largest ? 0.0 : value; }

double LargestMagnitude(const std::vector<double>& values) {
  double largest = 0;
  for (const double v : values) largest = std::max(largest, std::abs(v));
  return largest;
}

std::size_t NearestPoint(const std::vector<double>& keys, double key) {
  const auto above = std::lower_bound(keys.begin(), keys.end(), key);
  if (above == keys.begin()) return 0;
  if (above == keys.end()) return keys.size() - 1;
  const auto i = static_cast<std::size_t>(above - keys.begin());
  return key - keys[i - 1] < keys[i] - key ? i - 1 : i;
}

Marker Stepped(const DrawingResponse& response, const Marker& from, int steps) {
  const std::vector<double>& keys = from.time ? response.ns : response.mhz;
  if (keys.empty()) return from;
  const auto last = static_cast<std::ptrdiff_t>(keys.size()) - 1;
  const std::ptrdiff_t at = std::clamp(static_cast<std::ptrdiff_t>(NearestPoint(keys, from.key)) + steps,
                                       std::ptrdiff_t{0}, last);
  return {from.time, keys[static_cast<std::size_t>(at)]};
}

namespace {

// What a marker reads: its key, then the boxes' values there.
struct MarkerReading {
  bool time;
  std::vector<double> values;  // key first
};

MarkerReading Read(const DrawingResponse& r, const Marker& m) {
  if (m.time) {
    const std::size_t n = NearestPoint(r.ns, m.key);
    return {true, {r.ns[n], Denoised(r.boxes.step_volts[n], LargestMagnitude(r.boxes.step_volts))}};
  }
  const std::size_t n = NearestPoint(r.mhz, m.key);
  return {false, {r.mhz[n], r.boxes.s21_db[n], r.boxes.s11_db[n], r.boxes.delay_ns[n]}};
}

std::string ReadingText(const MarkerReading& reading) {
  const std::vector<double>& v = reading.values;
  if (reading.time) return ShortText(v[0]) + " ns\u3000負荷電圧 " + ShortText(v[1]) + " V";
  return ShortText(v[0]) + " MHz\u3000|S21| " + ShortText(v[1]) + " dB\u3000|S11| " + ShortText(v[2]) +
         " dB\u3000群遅延 " + ShortText(v[3]) + " ns";
}

}  // namespace

std::string PointReading(const DrawingResponse& response, const Marker& at) {
  return ReadingText(Read(response, at));
}

std::string MarkerLine(const DrawingResponse& response, const std::optional<Marker>& a,
                       const std::optional<Marker>& b) {
  constexpr std::string_view kGap = "\u3000\u3000";
  std::string line;
  std::optional<MarkerReading> read_a, read_b;
  if (a) read_a = Read(response, *a);
  if (b) read_b = Read(response, *b);
  if (read_a) line += "A: " + ReadingText(*read_a);
  if (read_b) line += (line.empty() ? "" : std::string(kGap)) + "B: " + ReadingText(*read_b);
  if (read_a && read_b && read_a->time == read_b->time) {
    MarkerReading difference{read_a->time, {}};
    for (std::size_t i = 0; i < read_a->values.size(); ++i) {
      difference.values.push_back(read_b->values[i] - read_a->values[i]);
    }
    line += std::string(kGap) + "B−A: " + ReadingText(difference);
  }
  return line;
}

}  // namespace vornel::response
