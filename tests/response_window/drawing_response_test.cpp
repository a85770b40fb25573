// SPDX-License-Identifier: GPL-3.0-or-later
// What a response window works out from the main window's boxes: the curves of
// the values in the boxes equal the analysis library's for a ladder built from
// those texts, the comparison curves appear when they can, and a box that
// cannot be read leaves a note naming it instead of curves.

#include "response_window/drawing_response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "analysis/cutoff.h"
#include "analysis/ladder_circuit.h"
#include "analysis/step_response.h"
#include "analysis/sweep.h"
#include "base/number_format.h"
#include "calc/form_model.h"
#include "calc/number_text.h"
#include "calc/plans.h"
#include "calc/run_ladder_plan.h"

namespace vornel::response {
namespace {

// The texts of `ladder` of `plan`'s order after pressing it at f / R.
DrawingTexts Pressed(const LadderPlan& plan, Ladder ladder, const char* f, const char* r) {
  FormTexts boxes;
  boxes.SetText(Box::Text1, f);
  boxes.SetText(Box::Text2, r);
  RunLadderPlan(plan, boxes, [](std::string_view) { FAIL() << "unexpected warning"; });
  DrawingTexts texts{plan.order, ladder, {}, f, r, &plan};
  for (const Box box : LadderBoxes(plan.order, ladder)) texts.boxes.push_back(boxes.Text(box));
  return texts;
}

// The ladder the texts describe, built here on its own: position 1 at the
// source, inductors and capacitors alternating from the drawing's first kind.
analysis::LadderCircuit LadderOf(const DrawingTexts& texts) {
  analysis::LadderCircuit ladder{*NumericValue(texts.impedance), *NumericValue(texts.impedance), {}};
  bool inductor = texts.ladder == Ladder::SeriesFirst;
  for (const std::string& text : texts.boxes) {
    ladder.elements.push_back({inductor ? analysis::ElementType::SeriesInductor
                                        : analysis::ElementType::ShuntCapacitor,
                               *NumericValue(text), std::nullopt, 0.0});
    inductor = !inductor;
  }
  return ladder;
}

TEST(DrawingResponseTest, CurvesOfTheBoxesAreTheLibrarysForTheirTexts) {
  for (const Ladder ladder : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
    const DrawingTexts texts = Pressed(*FindPlan(Family::Bessel, 5), ladder, "10", "50");
    const DrawingOutcome outcome = ComputeDrawingResponse(texts, {});
    ASSERT_TRUE(std::holds_alternative<DrawingResponse>(outcome));
    const auto& response = std::get<DrawingResponse>(outcome);
    ASSERT_EQ(response.mhz.size(), static_cast<std::size_t>(kSweepPoints));
    ASSERT_EQ(response.ns.size(), static_cast<std::size_t>(kStepSamples));

    const analysis::LadderCircuit built = LadderOf(texts);
    const auto sweep = analysis::Sweep(built, response.mhz);
    ASSERT_TRUE(sweep.has_value());
    EXPECT_EQ(response.boxes.s21_db, analysis::Db(sweep->s21));
    EXPECT_EQ(response.boxes.s11_db, analysis::Db(sweep->s11));
    EXPECT_EQ(response.boxes.delay_ns, sweep->group_delay_ns);
    const auto step = analysis::StepResponse::Of(built);
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ(response.boxes.step_volts, step->Volts(response.ns));

    // The sweep spans the cut-off, which the figures line gives.
    const auto cutoff = analysis::CutoffMhz(built);
    ASSERT_TRUE(cutoff.has_value());
    EXPECT_EQ(response.figures.cutoff_mhz, *cutoff);
    EXPECT_LT(response.mhz.front(), *cutoff);
    EXPECT_GT(response.mhz.back(), *cutoff);
    EXPECT_NEAR(response.figures.step->overshoot_percent, 0.77, 0.1);  // a Bessel order-5 ladder
    EXPECT_GT(*response.figures.delay_variation_ns, 0.0);
    // The ideal design of the plan last pressed is there, close to the boxes'.
    ASSERT_TRUE(response.ideal.has_value());
    EXPECT_NE(response.ideal->s21_db, response.boxes.s21_db);
    EXPECT_NEAR(response.ideal->s21_db.back(), response.boxes.s21_db.back(), 0.5);
  }
}

TEST(DrawingResponseTest, ComparisonCurvesWhenAskedFor) {
  const DrawingTexts texts = Pressed(*FindPlan(Family::Gaussian, 7), Ladder::SeriesFirst, "10", "50");
  ShowOptions options;
  options.ideal = false;
  options.standard = parts::Series::E12;
  options.tolerance_band = true;
  const auto outcome = ComputeDrawingResponse(texts, options);
  ASSERT_TRUE(std::holds_alternative<DrawingResponse>(outcome));
  const auto& response = std::get<DrawingResponse>(outcome);
  EXPECT_FALSE(response.ideal.has_value());
  ASSERT_TRUE(response.standard.has_value());
  EXPECT_NE(response.standard->s21_db, response.boxes.s21_db);
  ASSERT_TRUE(response.band.has_value());
  ASSERT_EQ(response.band->bands.s21_db.p5.size(), response.mhz.size());
  ASSERT_EQ(response.band->bands.step_volts.p95.size(), response.ns.size());
  for (std::size_t i = 0; i < response.mhz.size(); ++i) {
    EXPECT_LE(response.band->bands.s21_db.p5[i], response.band->bands.s21_db.p95[i]);
  }
}

// A constant-K order-2 press fills only the series-first drawing: the
// shunt-first drawing keeps its Bessel values and has no ideal to compare.
TEST(DrawingResponseTest, NoIdealWhereTheLastPlanDoesNotFillTheDrawing) {
  DrawingTexts texts = Pressed(*FindPlan(Family::Bessel, 2), Ladder::ShuntFirst, "10", "50");
  texts.last_pressed = FindPlan(Family::ConstantK, 2);
  const auto outcome = ComputeDrawingResponse(texts, {});
  ASSERT_TRUE(std::holds_alternative<DrawingResponse>(outcome));
  EXPECT_FALSE(std::get<DrawingResponse>(outcome).ideal.has_value());
}

struct BlankCase {
  const char* name;
  int position;        // 0: the impedance box
  const char* text;
  const char* note;
};

// The note names the element as the drawing does, with its box, and says
// whether the text is empty, no number at all, or a number out of range.
TEST(DrawingResponseTest, AnUnreadableBoxLeavesANoteNamingIt) {
  const BlankCase cases[] = {
      {"empty", 2, "", "C2 (Text26) が空のため表示できません"},
      {"blanks", 1, " \u3000 ", "L1 (Text21) が空のため表示できません"},
      {"not a number", 3, "abc", "L3 (Text22) の値を数値として読めないため表示できません"},
      {"a full-width letter", 3, "\uFF41", "L3 (Text22) の値を数値として読めないため表示できません"},
      {"tiny", 5, "0.0000001", "L5 (Text23) の値が小さすぎて表示できません"},
      {"zero", 5, "0", "L5 (Text23) の値が小さすぎて表示できません"},
      {"negative", 4, "-5", "C4 (Text27) の値が小さすぎて表示できません"},
      {"full-width negative", 4, "\uFF0D\uFF15", "C4 (Text27) の値が小さすぎて表示できません"},
      {"beyond the double range", 1, "1E999", "L1 (Text21) の値が大きすぎて表示できません"},
      {"no impedance", 0, "", "入出力インピーダンス (Text2) が空か読めないため表示できません"},
  };
  for (const BlankCase& c : cases) {
    SCOPED_TRACE(c.name);
    DrawingTexts texts = Pressed(*FindPlan(Family::Bessel, 5), Ladder::SeriesFirst, "10", "50");
    (c.position == 0 ? texts.impedance : texts.boxes[static_cast<std::size_t>(c.position - 1)]) =
        c.text;
    const auto outcome = ComputeDrawingResponse(texts, {});
    ASSERT_TRUE(std::holds_alternative<Blank>(outcome));
    EXPECT_EQ(std::get<Blank>(outcome).note, c.note);
  }
}

// Texts the window reads as numbers, full-width and spaced ones included, are
// not taken for unreadable ones.
TEST(DrawingResponseTest, NumbersInAnyFormTheWindowReadsAreDrawn) {
  for (const char* text : {" 1.5", "\u3000\uFF11\uFF0E\uFF15", "+1.5", ".5e1", "&H2", "1.5abc"}) {
    SCOPED_TRACE(text);
    DrawingTexts texts = Pressed(*FindPlan(Family::Bessel, 5), Ladder::SeriesFirst, "10", "50");
    texts.boxes[0] = text;
    EXPECT_TRUE(std::holds_alternative<DrawingResponse>(ComputeDrawingResponse(texts, {})));
  }
}

// The header names the press, the ohms and both cut-offs, and its deviation
// is the one between the two figures it prints.
TEST(DrawingResponseTest, TheHeaderSaysWhatIsShown) {
  struct Case {
    const char* name;
    Family family;
    bool pressed;
    const char* starts;
    const char* cutoff;  // what the boxes' figure is called
  };
  const Case cases[] = {
      {"bessel", Family::Bessel, true,
       "ベッセル 5次 直列始まり\u3000RS = RL = 50 Ω\u3000指定の遮断周波数 10 MHz\u3000", "箱の値の遮断周波数 "},
      {"constant-k", Family::ConstantK, true,
       "定K 5次 直列始まり\u3000RS = RL = 50 Ω\u3000影像遮断周波数 10 MHz\u3000", "箱の値の半電力点 "},
      {"no press", Family::Bessel, false,
       "5次 直列始まり（この次数のボタンはまだ押されていません）\u3000RS = RL = 50 Ω\u3000", "箱の値の遮断周波数 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawingTexts texts = Pressed(*FindPlan(c.family, 5), Ladder::SeriesFirst, "10", "50");
    if (!c.pressed) texts.last_pressed = nullptr;
    const std::string header = HeaderLine(texts, ComputeDrawingResponse(texts, {}));
    ASSERT_TRUE(header.starts_with(c.starts)) << header;
    const std::string rest = header.substr(std::string_view(c.starts).size());
    ASSERT_TRUE(rest.starts_with(c.cutoff)) << header;
    double cutoff = 0;
    double percent = 0;
    const std::string figures = rest.substr(std::string_view(c.cutoff).size());
    if (c.pressed) {
      ASSERT_EQ(std::sscanf(figures.c_str(), "%lf MHz (%lf %%)", &cutoff, &percent), 2) << header;
      EXPECT_NEAR(percent, (cutoff / 10 - 1) * 100, 0.006);
      // Bessel's boxes lie within a percent of the asked cut-off; constant-K's
      // half-power point lies some percent below its image cut-off.
      if (c.family == Family::ConstantK) {
        EXPECT_LT(percent, -1);
      } else {
        EXPECT_LT(std::abs(percent), 1);
      }
    } else {
      EXPECT_EQ(std::sscanf(figures.c_str(), "%lf MHz", &cutoff), 1) << header;
      EXPECT_EQ(figures.find('('), std::string::npos) << "no deviation without an asked frequency";
    }
  }
  DrawingTexts blank = Pressed(*FindPlan(Family::Bessel, 5), Ladder::ShuntFirst, "10", "50");
  blank.boxes[0].clear();
  EXPECT_EQ(HeaderLine(blank, ComputeDrawingResponse(blank, {})), "ベッセル 5次 並列始まり");
}

// One line says when the curves are not those of the last press's inputs,
// with the ohms they are drawn between.
TEST(DrawingResponseTest, ACautionWhenTheInputsAreNotThePresss) {
  struct Case {
    const char* frequency;
    const char* impedance;
    bool changed;
    const char* caution;  // empty: none
  };
  const Case cases[] = {
      {"10", "50", false, ""},
      {"0.455", "600", true,
       "遮断周波数 (Text1) が主画面では受け付けられない値です。箱の値を 600 Ω で終端して表示しています"},
      {"10", "0.5", false,
       "入出力インピーダンス (Text2) が主画面では受け付けられない値です。箱の値を 0.5 Ω で終端して表示しています"},
      {"abc", "abc", false, "遮断周波数 (Text1) と入出力インピーダンス (Text2) が主画面では受け付けられない値です"},
      {"1E308", "50", false,
       "遮断周波数 (Text1) が主画面では受け付けられない値です。箱の値を 50 Ω で終端して表示しています"},
      {"10", "75", true,
       "入出力インピーダンス (Text2) が最後の計算から変わっています。箱の値を 75 Ω で終端して表示しています"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.frequency) + " MHz, " + c.impedance + " ohms");
    DrawingTexts texts = Pressed(*FindPlan(Family::Bessel, 5), Ladder::SeriesFirst, "10", "50");
    texts.frequency = c.frequency;
    texts.impedance = c.impedance;
    texts.impedance_changed = c.changed;
    EXPECT_EQ(InputsCaution(texts).value_or(""), c.caution);
  }
}

// The axes span whole decades around the cut-off, and three settling times
// or one cycle, whichever is longer.
TEST(DrawingResponseTest, AxesFitTheCutoffInWholeDecades) {
  struct Case {
    double cutoff_mhz;
    double settling_ns;
    Axes axes;
  };
  const Case cases[] = {
      {10, 70, {0.1, 100, 210}},           // decades of its own, three settling times
      {9.99, 0, {0.01, 100, 1e3 / 9.99}},  // settled at once: one cycle
      {0.455, 1e4, {0.001, 10, 3e4}},
      {455, 0.5, {1, 10000, 1e3 / 455}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cutoff_mhz);
    const Axes axes = FitAxes(c.cutoff_mhz, c.settling_ns);
    EXPECT_DOUBLE_EQ(axes.low_mhz, c.axes.low_mhz);
    EXPECT_DOUBLE_EQ(axes.high_mhz, c.axes.high_mhz);
    EXPECT_DOUBLE_EQ(axes.step_ns, c.axes.step_ns);
  }
}

// The frequency grid stands where the design was asked for, or where the
// caller keeps it.
TEST(DrawingResponseTest, GridsFollowTheAskedFrequencyOrTheAxesKept) {
  const DrawingTexts texts = Pressed(*FindPlan(Family::Bessel, 5), Ladder::SeriesFirst, "10", "50");
  const auto fitted = std::get<DrawingResponse>(ComputeDrawingResponse(texts, {}));
  EXPECT_EQ(fitted.mhz.front(), 0.1);
  EXPECT_EQ(fitted.mhz.back(), 100);
  EXPECT_DOUBLE_EQ(fitted.ns.back(), std::max(3 * fitted.figures.step->settling_ns, 1e3 / 10));
  EXPECT_LT(fitted.ns.back(), 300) << "a step that settles in about 70 ns";
  ShowOptions kept;
  kept.axes = Axes{1, 1000, 40};
  const auto held = std::get<DrawingResponse>(ComputeDrawingResponse(texts, kept));
  EXPECT_EQ(held.mhz.front(), 1);
  EXPECT_EQ(held.mhz.back(), 1000);
  EXPECT_EQ(held.ns.back(), 40);
}

// With 標準値 on, the band is drawn around the rounded parts, which are
// listed; a wider tolerance gives a wider band.
TEST(DrawingResponseTest, TheBandIsAroundTheChosenPartsWithItsSettings) {
  const DrawingTexts texts = Pressed(*FindPlan(Family::Gaussian, 7), Ladder::SeriesFirst, "10", "50");
  const auto box_values = std::get<DrawingResponse>(ComputeDrawingResponse(texts, {}));
  EXPECT_EQ(box_values.parts_list, "");
  for (std::size_t i = 0; i < box_values.chosen.elements.size(); ++i) {
    EXPECT_EQ(box_values.chosen.elements[i].value, box_values.circuit.elements[i].value);
  }

  ShowOptions options;
  options.standard = parts::Series::E12;
  options.tolerance_band = true;
  const auto rounded = std::get<DrawingResponse>(ComputeDrawingResponse(texts, options));
  ASSERT_EQ(rounded.chosen.elements.size(), 7u);
  for (std::size_t i = 0; i < 7; ++i) {
    const auto nearest = parts::NearestStandard(rounded.circuit.elements[i].value, parts::Series::E12);
    ASSERT_TRUE(nearest.has_value());
    EXPECT_EQ(rounded.chosen.elements[i].value, parts::Scaled(*nearest));
  }
  EXPECT_TRUE(rounded.parts_list.starts_with("E12: L1 ")) << rounded.parts_list;
  EXPECT_NE(rounded.parts_list.find("\u3000C6 "), std::string::npos) << rounded.parts_list;
  EXPECT_NE(rounded.parts_list.find(" pF"), std::string::npos);

  const auto width = [&](double percent) {
    const auto band = ToleranceBand(rounded.chosen, rounded.mhz, rounded.ns, {percent, 100});
    double sum = 0;
    for (std::size_t i = 0; i < band->bands.s21_db.p5.size(); ++i) sum += band->bands.s21_db.p95[i] - band->bands.s21_db.p5[i];
    return sum;
  };
  EXPECT_GT(width(10), 2 * width(2));

  // The yield counts the trials whose cut-off stays within the limit: all of
  // them at ±0.1 % parts, not all at ±20 % parts held to 1 %.
  const auto yield = [&](double percent, double limit) {
    return ToleranceBand(rounded.chosen, rounded.mhz, rounded.ns, {percent, 200, limit})->yield_percent;
  };
  EXPECT_EQ(yield(0.1, 5), 100);
  EXPECT_LT(yield(20, 1), 100);
  EXPECT_GT(yield(20, 1), 0);
}

// Markers read the boxes' values at the nearest grid point, and B − A when
// both stand on the same kind of panel.
TEST(DrawingResponseTest, MarkersReadTheBoxesAndTheirDifference) {
  const DrawingTexts texts = Pressed(*FindPlan(Family::Bessel, 5), Ladder::SeriesFirst, "10", "50");
  const auto r = std::get<DrawingResponse>(ComputeDrawingResponse(texts, {}));
  EXPECT_EQ(MarkerLine(r, std::nullopt, std::nullopt), "");
  const std::size_t a = NearestPoint(r.mhz, 1.0);
  const std::size_t b = NearestPoint(r.mhz, 20.0);
  ASSERT_LT(std::abs(r.mhz[a] - 1.0), 0.05);
  ASSERT_LT(std::abs(r.mhz[b] - 20.0), 0.7);
  const std::string both = MarkerLine(r, Marker{false, 1.0}, Marker{false, 20.0});
  EXPECT_TRUE(both.starts_with("A: " + ShortText(r.mhz[a]) + " MHz\u3000|S21| " + ShortText(r.boxes.s21_db[a]) + " dB"))
      << both;
  EXPECT_NE(both.find("\u3000B: " + ShortText(r.mhz[b]) + " MHz"), std::string::npos) << both;
  EXPECT_NE(both.find("\u3000B−A: " + ShortText(r.mhz[b] - r.mhz[a]) + " MHz\u3000|S21| " +
                      ShortText(r.boxes.s21_db[b] - r.boxes.s21_db[a]) + " dB"),
            std::string::npos)
      << both;
  const std::string mixed = MarkerLine(r, Marker{false, 1.0}, Marker{true, 30.0});
  EXPECT_EQ(mixed.find("B−A"), std::string::npos) << "no difference between a frequency and a time";
  EXPECT_NE(mixed.find(" ns\u3000負荷電圧 "), std::string::npos);
}

}  // namespace
}  // namespace vornel::response
