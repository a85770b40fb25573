// SPDX-License-Identifier: GPL-3.0-or-later
// Unusable input is refused through the return type with a message, never
// turned into a number: bad ladders, losses, tolerances, frequency ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "analysis/band_edges.h"
#include "analysis/cutoff.h"
#include "analysis/characterise.h"
#include "analysis/monte_carlo.h"
#include "design/plan_ladder.h"
#include "analysis/step_response.h"
#include "analysis/sweep.h"
#include "calc/plans.h"

namespace vornel::analysis {
namespace {

using enum ElementType;
// NaN fails every comparison, so a check written only as "refuse if at most 0" would let kNan
// through; kInf likewise passes any "greater than 0" test, which is why both sit beside the zero
// and negative cases.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

LadderCircuit Good() {
  return {50, 50, {{SeriesInductor, 1, std::nullopt, 0}, {ShuntCapacitor, 200, std::nullopt, 0}}};
}

// Every entry point that takes a ladder refuses it, with the same message.
void ExpectRefused(const LadderCircuit& ladder, const std::string& words) {
  // Validate supplies the reference error. Each entry point below must return an Error equal to
  // it, not merely some error, so every path reports the same message for the same ladder.
  const Status status = Validate(ladder);
  ASSERT_FALSE(status.has_value());
  const Error& refused = status.error();
  EXPECT_NE(refused.message.find(words), std::string::npos) << refused;
  // A single valid frequency, with default options and a valid trial index 0, so that the ladder
  // is the only thing any of these calls can refuse.
  const double mhz[] = {1.0};
  EXPECT_EQ(Sweep(ladder, mhz).error(), refused);
  EXPECT_EQ(CutoffMhz(ladder).error(), refused);
  EXPECT_EQ(EdgesMhz(ladder).error(), refused);
  EXPECT_EQ(StepResponse::Of(ladder).error(), refused);
  EXPECT_EQ(Characterise(ladder, mhz, {}).error(), refused);
  EXPECT_EQ(RunMonteCarlo(ladder, {}).error(), refused);
  EXPECT_EQ(RunMonteCarlo(ladder, {}, mhz, {}).error(), refused);
  EXPECT_EQ(TrialLadder(ladder, {}, 0).error(), refused);
}

TEST(BadInputTest, LaddersThatCannotBeAnalysed) {
  struct Case {
    std::string name;
    LadderCircuit ladder;
    std::string words;  // part of the message
  };
  std::vector<Case> cases;
  // Copies Good() and applies one edit, so each case differs from an accepted ladder in exactly
  // one place.
  const auto with = [](auto change) {
    LadderCircuit l = Good();
    change(l);
    return l;
  };
  cases.push_back({"no elements", {50, 50, {}}, "no elements"});
  cases.push_back({"zero source", with([](LadderCircuit& l) { l.source_ohms = 0; }), "source resistance"});
  cases.push_back({"NaN load", with([](LadderCircuit& l) { l.load_ohms = kNan; }), "load resistance"});
  cases.push_back({"infinite load", with([](LadderCircuit& l) { l.load_ohms = kInf; }), "load resistance"});
  // Messages count elements from 1: elements[0] is reported as "element 1" and elements[1] as
  // "element 2".
  cases.push_back({"zero inductance", with([](LadderCircuit& l) { l.elements[0].value = 0; }), "element 1: the inductance"});
  cases.push_back({"negative capacitance", with([](LadderCircuit& l) { l.elements[1].value = -5; }), "element 2: the capacitance"});
  cases.push_back({"NaN capacitance", with([](LadderCircuit& l) { l.elements[1].value = kNan; }), "capacitance"});
  cases.push_back({"negative Q", with([](LadderCircuit& l) { l.elements[0].q = InductorQ{-50, 10}; }), "inductor Q"});
  cases.push_back({"zero Q", with([](LadderCircuit& l) { l.elements[0].q = InductorQ{0, 10}; }), "inductor Q"});
  cases.push_back({"Q at 0 MHz", with([](LadderCircuit& l) { l.elements[0].q = InductorQ{50, 0}; }), "frequency of the inductor Q"});
  cases.push_back({"Q on a capacitor", with([](LadderCircuit& l) { l.elements[1].q = InductorQ{50, 10}; }), "only an inductor"});
  cases.push_back({"negative ESR", with([](LadderCircuit& l) { l.elements[1].esr_ohms = -1; }), "ESR"});
  cases.push_back({"NaN ESR", with([](LadderCircuit& l) { l.elements[1].esr_ohms = kNan; }), "ESR"});
  cases.push_back({"ESR on an inductor", with([](LadderCircuit& l) { l.elements[0].esr_ohms = 1; }), "only a capacitor"});
  const auto arm = [](Element e) { return LadderCircuit{50, 50, {e}}; };
  cases.push_back({"LC pair without its capacitance", arm({SeriesParallelLC, 1, std::nullopt, 0, 0}), "element 1: the capacitance of the LC pair"});
  cases.push_back({"LC pair with a NaN capacitance", arm({ShuntSeriesLC, 1, std::nullopt, 0, kNan}), "capacitance of the LC pair"});
  cases.push_back({"second capacitance on a lone capacitor", arm({SeriesCapacitor, 100, std::nullopt, 0, 100}), "only an LC pair"});
  cases.push_back({"zero resistance", arm({ShuntResistor, 0, std::nullopt}), "element 1: the resistance"});
  cases.push_back({"Q on a resistor", arm({SeriesResistor, 10, InductorQ{50, 10}}), "only an inductor"});
  cases.push_back({"Q on a series capacitor", arm({SeriesCapacitor, 10, InductorQ{50, 10}}), "only an inductor"});
  cases.push_back({"ESR on a shunt inductor", arm({ShuntInductor, 1, std::nullopt, 1.0}), "only a capacitor"});
  cases.push_back({"ESR on a resistor", arm({ShuntResistor, 10, std::nullopt, 1.0}), "only a capacitor"});
  cases.push_back({"negative ESR in an LC pair", arm({SeriesSeriesLC, 1, std::nullopt, -1.0, 100}), "ESR"});
  // Each number is finite on its own, but the loss resistance r = 2π·f·L/Q, used in the
  // closed-form tests, gives 2π·1e10·1e300/1e-300, far beyond the largest double (about 1.8e308).
  // The test expects this to be refused under "loss" rather than carried on as infinity.
  cases.push_back({"loss beyond range", with([](LadderCircuit& l) { l.elements[0] = {SeriesInductor, 1e300, InductorQ{1e-300, 1e10}, 0}; }), "loss"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRefused(c.ladder, c.words);
  }
  // Shows the baseline itself passes, so each refusal above comes from its one edit.
  EXPECT_TRUE(Validate(Good()).has_value());
}

TEST(BadInputTest, AlternatingLadderValidatesItsValues) {
  const double good[] = {1.0, 200.0, 1.0};
  const Expected<LadderCircuit> ladder = AlternatingLadder(ShuntCapacitor, good, 50, 75);
  ASSERT_TRUE(ladder.has_value());
  EXPECT_EQ(ladder->elements[0].type, ShuntCapacitor);
  EXPECT_EQ(ladder->elements[1].type, SeriesInductor);
  EXPECT_EQ(ladder->elements[2].type, ShuntCapacitor);
  EXPECT_EQ(ladder->load_ohms, 75);
  // A zero value, an empty list and a series-capacitor start are each refused. Only the inductor
  // and shunt-capacitor alternation is built.
  const double bad[] = {1.0, 0.0};
  EXPECT_FALSE(AlternatingLadder(SeriesInductor, bad, 50, 50).has_value());
  EXPECT_FALSE(AlternatingLadder(SeriesInductor, {}, 50, 50).has_value());
  EXPECT_FALSE(AlternatingLadder(SeriesCapacitor, good, 50, 50).has_value()) << "a low-pass ladder only";
}

TEST(BadInputTest, FrequencyRanges) {
  struct Case {
    double min, max;
    int points;
  };
  // Each row breaks one rule: equal or reversed ends, a negative or non-finite end, fewer than two
  // points, or one point over kMaxSweepPoints.
  const Case bad[] = {{10, 10, 11}, {20, 10, 11}, {-1, 10, 11}, {kNan, 10, 11}, {1, kInf, 11},
                      {1, 10, 1},   {1, 10, 0},   {1, 10, kMaxSweepPoints + 1}};
  for (const Case& c : bad) {
    SCOPED_TRACE(std::to_string(c.min) + " to " + std::to_string(c.max) + ", " + std::to_string(c.points));
    EXPECT_FALSE(LinearMhz(c.min, c.max, c.points).has_value());
    EXPECT_FALSE(LogMhz(c.min, c.max, c.points).has_value());
  }
  // Equal ends get the same message as reversed ones, so a zero-width range is never read as one
  // repeated frequency.
  EXPECT_EQ(LinearMhz(10, 10, 11).error().message, "the lowest frequency must be below the highest");
  EXPECT_FALSE(LogMhz(0, 10, 11).has_value()) << "a log scale cannot start at 0";
  // Three points from 0 to 10 are spaced (10 − 0)/(3 − 1) = 5 apart.
  const std::vector<double> linear = *LinearMhz(0, 10, 3);
  EXPECT_EQ(linear, (std::vector<double>{0, 5, 10}));
  // Log spacing from 1 to 100 in three points uses the ratio (100/1)^(1/2) = 10. The middle point
  // can carry rounding and is checked only to 1e-13, while the ends must come out exact.
  const std::vector<double> log = *LogMhz(1, 100, 3);
  EXPECT_EQ(log.front(), 1);
  EXPECT_NEAR(log[1], 10, 1e-13);
  EXPECT_EQ(log.back(), 100);
}

TEST(BadInputTest, SweepFrequenciesAndReference) {
  // One bad frequency after a good one still refuses the whole sweep rather than leaving a partial
  // result.
  for (const double f : {-1.0, kNan, kInf}) {
    const double mhz[] = {1.0, f};
    EXPECT_FALSE(Sweep(Good(), mhz).has_value()) << f;
  }
  const double mhz[] = {1.0};
  // A reference impedance replaces both port impedances, so zero, negative and NaN values are
  // refused like bad terminations.
  for (const double r : {0.0, -50.0, kNan}) EXPECT_FALSE(Sweep(Good(), mhz, {.reference_ohms = r}).has_value()) << r;
  // So high that the chain overflows: refused rather than written as inf.
  const double huge[] = {1e300};
  EXPECT_FALSE(Sweep(Good(), huge).has_value());
}

TEST(BadInputTest, MonteCarloOptions) {
  struct Case {
    std::string name;
    MonteCarloOptions options;
  };
  const auto with = [](auto change) {
    MonteCarloOptions o;
    change(o);
    return o;
  };
  const Case cases[] = {
      {"inductor tolerance of 100 %", with([](MonteCarloOptions& o) { o.inductor_tolerance_percent = 100; })},
      {"capacitor tolerance of 150 %", with([](MonteCarloOptions& o) { o.capacitor_tolerance_percent = 150; })},
      {"negative tolerance", with([](MonteCarloOptions& o) { o.inductor_tolerance_percent = -1; })},
      {"NaN tolerance", with([](MonteCarloOptions& o) { o.capacitor_tolerance_percent = kNan; })},
      {"no trials", with([](MonteCarloOptions& o) { o.trials = 0; })},
      {"too many trials", with([](MonteCarloOptions& o) { o.trials = kMaxTrials + 1; })},
      {"one delay point", with([](MonteCarloOptions& o) { o.delay_points = 1; })},
      {"zero cut-off limit", with([](MonteCarloOptions& o) { o.cutoff_limit_percent = 0; })},
  };
  const double mhz[] = {1.0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Good() is valid, so the options alone decide. All three Monte Carlo entry points must return
    // exactly the error that Validate(options) gives.
    const Status status = Validate(c.options);
    ASSERT_FALSE(status.has_value());
    EXPECT_EQ(RunMonteCarlo(Good(), c.options).error(), status.error());
    EXPECT_EQ(RunMonteCarlo(Good(), c.options, mhz, {}).error(), status.error());
    EXPECT_EQ(TrialLadder(Good(), c.options, 0).error(), status.error());
  }
  MonteCarloOptions fine;
  fine.inductor_tolerance_percent = 99.9;
  EXPECT_TRUE(Validate(fine).has_value());
  // With valid options and ladder, a negative trial index is still refused.
  EXPECT_FALSE(TrialLadder(Good(), fine, -1).has_value());
  const double bad_mhz[] = {-1.0};
  EXPECT_FALSE(RunMonteCarlo(Good(), fine, bad_mhz, {}).has_value());
  // The last argument of this overload carries times in ns, and one NaN time refuses the whole
  // run.
  const double bad_ns[] = {kNan};
  EXPECT_FALSE(RunMonteCarlo(Good(), fine, mhz, bad_ns).has_value());
}

TEST(BadInputTest, PlanDrawingsThatAreNotFilled) {
  // Constant-K order 2 fills only the series-first drawing.
  const LadderPlan& plan = *FindPlan(Family::ConstantK, 2);
  // FindPlan's result is dereferenced without a check; this plan offers only the series-first
  // drawing, so asking for shunt-first is an error, not an empty ladder.
  EXPECT_FALSE(PlanLadder(plan, Ladder::ShuntFirst, 10, 50, ValueSet::Ideal).has_value());
  EXPECT_TRUE(PlanLadder(plan, Ladder::SeriesFirst, 10, 50, ValueSet::Ideal).has_value());
  // At 1e6 MHz and 1 ohm the inductors show as ".", which reads as 0.
  const Expected<LadderCircuit> shown = PlanLadder(plan, Ladder::SeriesFirst, 1e6, 1, ValueSet::Shown);
  EXPECT_FALSE(shown.has_value());
  EXPECT_NE(shown.error().message.find("unusable"), std::string::npos) << shown.error();
}

TEST(BadInputTest, StepResponseOfTimeConstantsTooFarApartIsRefused) {
  // Two 100 pF capacitors side by side, one with an ESR of 1 nanohm: charge
  // sloshes between them at 1/(ESR·50 pF) = 2e19 per second, beside the
  // section's 1e7 per second, too far apart to resolve both.
  const LadderCircuit stiff{50, 50, {{SeriesInductor, 5, std::nullopt, 0},
                                     {ShuntCapacitor, 100, std::nullopt, 0},
                                     {ShuntCapacitor, 100, std::nullopt, 1e-9}}};
  const Expected<StepResponse> step = StepResponse::Of(stiff);
  ASSERT_FALSE(step.has_value());
  EXPECT_NE(step.error().message.find("1e10 apart"), std::string::npos) << step.error();
  const double mhz[] = {1.0};
  // The same ladder sweeps without trouble, so the limit belongs to the time-domain solution
  // alone.
  EXPECT_TRUE(Sweep(stiff, mhz).has_value()) << "the frequency response has no such limit";
  // A milliohm (2e13 per second) is still resolved.
  LadderCircuit fine = stiff;
  fine.elements[2].esr_ohms = 1e-3;
  EXPECT_TRUE(StepResponse::Of(fine).has_value());
}

TEST(BadInputTest, StepResponseThatNeverSettlesIsRefused) {
  // 1 µH and 1 µF ring at 1 rad/µs, but 1e-7 ohms in and 1e9 ohms out damp
  // them at only 5e-8 per µs: millions of periods before it settles.
  const LadderCircuit ringing{1e-7, 1e9, {{SeriesInductor, 1, std::nullopt, 0}, {ShuntCapacitor, 1e6, std::nullopt, 0}}};
  // Building the response succeeds; only Metrics, which needs the settled value, refuses. The
  // voltage at 1 ns must still come out finite.
  const Expected<StepResponse> step = StepResponse::Of(ringing);
  ASSERT_TRUE(step.has_value()) << step.error();
  const Expected<StepMetrics> m = step->Metrics();
  ASSERT_FALSE(m.has_value());
  EXPECT_EQ(m.error().message, "the step response rings too long to measure");
  EXPECT_TRUE(std::isfinite(step->VoltsAt(1.0)));
}

}  // namespace
}  // namespace vornel::analysis
