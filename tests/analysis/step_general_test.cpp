// SPDX-License-Identifier: GPL-3.0-or-later
// The step response of ladders beyond the low-pass: high-pass, band-pass,
// elliptic, band-stop, lossy, and shapes that tie states together, against
// the inverse Laplace transform of each ladder's transfer function worked
// out apart from the library (tests/analysis/reference/step_general.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "analysis/ladder_circuit.h"
#include "analysis/step_response.h"
#include "base/units.h"

namespace vornel::analysis {
namespace {

using enum ElementType;

constexpr std::array kTimesNs{0.0, 1.0, 5.0, 20.0, 50.0, 120.0, 300.0};

struct Case {
  std::string name;
  LadderCircuit ladder;
  double final_volts;  // worked out by hand from the ladder at DC
  std::array<double, kTimesNs.size()> volts;  // at kTimesNs, from step_general.py
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

Element Part(ElementType type, double value, std::optional<InductorQ> q = std::nullopt,
             double esr = 0.0, double pf = 0.0) {
  return {type, value, q, esr, pf};
}

// An inductor's loss ωL/Q in ohms at `mhz`.
double Loss(double uh, double q, double mhz) { return kTwoPi * mhz * uh / q; }

std::vector<Case> Cases() {
  // clang-format off
  return {
      {"HighPass5", {50, 50, {Part(SeriesCapacitor, 515), Part(ShuntInductor, 0.492),
                              Part(SeriesCapacitor, 159), Part(ShuntInductor, 0.492),
                              Part(SeriesCapacitor, 515)}},
       0.0,  // series capacitors block DC
       {0.5, 0.40338486115392641, 0.10795289973026222, -0.17695185144545612, 0.10404193833229668,
        -0.023957249085056626, -0.00079466516070921576}},
      {"BandPassSeriesLcFirst", {50, 50, {Part(SeriesSeriesLC, 1.6, {}, 0, 158.3),
                                          Part(ShuntParallelLC, 0.05, {}, 0, 5066),
                                          Part(SeriesSeriesLC, 1.6, {}, 0, 158.3)}},
       0.0,
       {0.0, 6.3223033100759718e-7, 7.3201835445013994e-5, 0.0029212732616313969,
        0.00070357659600742436, 0.030895700793561132, 0.0010250970137720891}},
      {"BandPassCoupledResonators", {50, 50, {Part(ShuntParallelLC, 0.1, {}, 0, 2400),
                                              Part(SeriesCapacitor, 130),
                                              Part(ShuntParallelLC, 0.1, {}, 0, 2270),
                                              Part(SeriesCapacitor, 130),
                                              Part(ShuntParallelLC, 0.1, {}, 0, 2400)}},
       0.0,
       {0.0, 2.0775338884458862e-5, 9.5819472178695138e-5, 0.00010386391429879377,
        -0.00051213510751929914, -0.0013920308783599021, 0.00058073827673402338}},
      {"EllipticLowPass", {50, 50, {Part(ShuntCapacitor, 280), Part(SeriesParallelLC, 0.9, {}, 0, 50),
                                    Part(ShuntCapacitor, 420), Part(SeriesParallelLC, 0.8, {}, 0, 90),
                                    Part(ShuntCapacitor, 250)}},
       0.5,
       {0.0, 0.0014334662314887449, 0.0063061683560923756, 0.041590462191323443,
        0.29625870005454243, 0.47383825298305644, 0.48878068630055021}},
      {"EllipticLowPassShuntNotches", {50, 75, {Part(SeriesInductor, 0.7), Part(ShuntSeriesLC, 0.3, {}, 0, 220),
                                                Part(SeriesInductor, 1.1), Part(ShuntSeriesLC, 0.25, {}, 0, 160),
                                                Part(SeriesInductor, 0.6)}},
       0.6,
       {0.0, 0.0041573235357474261, 0.017465252889793821, 0.10273807635300142,
        0.54138233061073439, 0.56076254021240654, 0.60112542581050389}},
      {"EllipticLowPassLossy", {50, 50, {Part(ShuntCapacitor, 280, {}, 0.2),
                                         Part(SeriesParallelLC, 0.9, InductorQ{60, 10}, 0.1, 50),
                                         Part(ShuntCapacitor, 420, {}, 0.3),
                                         Part(SeriesParallelLC, 0.8, InductorQ{40, 10}, 0, 90),
                                         Part(ShuntCapacitor, 250)}},
       50 / (100 + Loss(0.9, 60, 10) + Loss(0.8, 40, 10)),  // the inductors' losses in series
       {0.0, 0.0016239380937941314, 0.0064533138386012869, 0.041776850675244419,
        0.2909535772886801, 0.46557062648908363, 0.48064483326092311}},
      {"BandPassLossy", {50, 50, {Part(SeriesSeriesLC, 1.6, InductorQ{80, 10}, 0.5, 158.3),
                                  Part(ShuntParallelLC, 0.05, InductorQ{50, 10}, 0.05, 5066),
                                  Part(SeriesSeriesLC, 1.6, InductorQ{80, 10}, 0.5, 158.3)}},
       0.0,
       {0.0, 1.1089409517194166e-6, 8.3573895336252799e-5, 0.0029528006564032736,
        0.00050812097445825711, 0.028151793492205795, 0.00033432453476869562}},
      {"BandStop", {50, 50, {Part(SeriesParallelLC, 0.5, {}, 0, 506.6), Part(ShuntSeriesLC, 5, {}, 0, 50.66),
                             Part(SeriesParallelLC, 0.5, {}, 0, 506.6)}},
       0.5,  // passes DC; jumps to 0.5 at once, the series capacitors shorting at first
       {0.5, 0.47816582310188051, 0.39976556344745183, 0.25721781217888616, 0.48093955207782447,
        0.45851284208711496, 0.50351122390006656}},
      // Two series capacitors in a row (the node between keeps its charge),
      // two shunt inductors side by side (a loop of lossless inductors), two
      // series inductors in a row (a node joined by inductors alone), and
      // resistive arms.
      {"TiedStates", {50, 100, {Part(SeriesCapacitor, 300), Part(SeriesCapacitor, 470),
                                Part(ShuntInductor, 0.4), Part(ShuntInductor, 0.9),
                                Part(SeriesInductor, 0.3), Part(SeriesInductor, 0.5),
                                Part(ShuntCapacitor, 200), Part(SeriesResistor, 10),
                                Part(ShuntResistor, 400)}},
       0.0,
       {0.0, 0.0025111299415203249, 0.040773064980908641, 0.075752245210335629,
        -0.068204900645063085, 0.0076783405804689474, 3.8462518645830369e-5}},
  };
  // clang-format on
}

// The inverse transforms are exact to many more digits than this.
constexpr double kVoltsTolerance = 1e-9;

class StepGeneralTest : public ::testing::TestWithParam<Case> {};

TEST_P(StepGeneralTest, FollowsTheInverseLaplaceTransform) {
  const Case& c = GetParam();
  const Expected<StepResponse> step = StepResponse::Of(c.ladder);
  ASSERT_TRUE(step.has_value()) << step.error();
  EXPECT_NEAR(step->FinalVolts(), c.final_volts, 1e-15);
  EXPECT_EQ(step->VoltsAt(-1e-9), 0.0) << "nothing before the step";
  for (std::size_t k = 0; k < kTimesNs.size(); ++k) {
    EXPECT_NEAR(step->VoltsAt(kTimesNs[k]), c.volts[k], kVoltsTolerance) << "at " << kTimesNs[k] << " ns";
  }
  // Long after the step only the final value is left.
  EXPECT_NEAR(step->VoltsAt(1e5), c.final_volts, kVoltsTolerance);
}

TEST_P(StepGeneralTest, GridAndListGiveTheSameVolts) {
  const Expected<StepResponse> step = StepResponse::Of(GetParam().ladder);
  ASSERT_TRUE(step.has_value()) << step.error();
  // 0, 0.5, …, 300 ns: the grid advances each mode by a factor per step.
  std::vector<double> grid(601);
  step->VoltsOnGrid(0, 0.5, grid);
  std::vector<double> ns(grid.size());
  for (std::size_t k = 0; k < ns.size(); ++k) ns[k] = 0.5 * static_cast<double>(k);
  const std::vector<double> listed = step->Volts(ns);
  for (std::size_t k = 0; k < ns.size(); ++k) {
    EXPECT_NEAR(grid[k], listed[k], 1e-12) << "at " << ns[k] << " ns";
  }
  EXPECT_NEAR(grid[0], GetParam().volts[0], kVoltsTolerance) << "the value just after the step";
}

TEST_P(StepGeneralTest, FiguresOnlyWhenTheLadderPassesDc) {
  const Case& c = GetParam();
  const StepResponse step = *StepResponse::Of(c.ladder);
  const Expected<StepMetrics> m = step.Metrics();
  const Expected<double> overshoot = step.OvershootPercent();
  if (c.final_volts != 0) {
    ASSERT_TRUE(m.has_value()) << m.error();
    EXPECT_EQ(m->final_volts, step.FinalVolts());
    ASSERT_TRUE(overshoot.has_value()) << overshoot.error();
    EXPECT_EQ(*overshoot, m->overshoot_percent);
    return;
  }
  ASSERT_FALSE(m.has_value());
  EXPECT_NE(m.error().message.find("blocks DC"), std::string::npos) << m.error();
  ASSERT_FALSE(overshoot.has_value());
  EXPECT_EQ(overshoot.error(), m.error());
}

// Overshoot, rise and settling time of ladders that pass DC, from
// figures() in step_general.py: scanned every ns to 3 µs, then each located
// with a root finder.
TEST(StepGeneralFiguresTest, FollowTheInverseLaplaceTransform) {
  struct Row {
    std::string name;
    double overshoot_percent, peak_ns, rise_ns, settling_ns;
  };
  // clang-format off
  const Row rows[] = {
      //  name               overshoot %       peak ns          rise ns          settling ns
      {"EllipticLowPass", 17.7205134722943, 87.966217602657, 41.4649604363463, 392.62124191472},
      // Starts at its final value: no rise time; the notch's slow ringing
      // leaves the band last at 1.4 µs.
      {"BandStop",        20.3491600146559, 73.4530459536406, 0.0,             1426.6706449812},
  };
  // clang-format on
  const std::vector<Case> cases = Cases();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto c = std::find_if(cases.begin(), cases.end(), [&](const Case& x) { return x.name == row.name; });
    ASSERT_NE(c, cases.end());
    const Expected<StepMetrics> m = StepResponse::Of(c->ladder)->Metrics();
    ASSERT_TRUE(m.has_value()) << m.error();
    EXPECT_NEAR(m->overshoot_percent, row.overshoot_percent, 1e-9);
    ASSERT_TRUE(m->peak_ns.has_value());
    EXPECT_NEAR(*m->peak_ns, row.peak_ns, 1e-6);
    EXPECT_NEAR(m->rise_ns, row.rise_ns, 1e-6);
    EXPECT_NEAR(m->settling_ns, row.settling_ns, 1e-6);
  }
}

// Q and ESR go only where an inductor or a capacitor is, and an LC pair needs
// its capacitance; the step response refuses what Validate refuses.
TEST(StepGeneralFiguresTest, LossesOnlyWhereTheirPartIs) {
  struct Row {
    std::string name;
    Element element;
    std::string words;  // part of the message; empty when accepted
  };
  const Row rows[] = {
      {"Q on a shunt inductor", Part(ShuntInductor, 1, InductorQ{50, 10}), ""},
      {"Q and ESR in a pair", Part(ShuntParallelLC, 1, InductorQ{50, 10}, 0.1, 100), ""},
      {"ESR on a series capacitor", Part(SeriesCapacitor, 100, {}, 0.1), ""},
      {"Q on a series capacitor", Part(SeriesCapacitor, 100, InductorQ{50, 10}), "only an inductor"},
      {"ESR on a shunt inductor", Part(ShuntInductor, 1, {}, 0.1), "only a capacitor"},
      {"Q on a resistor", Part(SeriesResistor, 10, InductorQ{50, 10}), "only an inductor"},
      {"pair without its capacitance", Part(SeriesSeriesLC, 1), "capacitance"},
      {"pair with a negative capacitance", Part(ShuntSeriesLC, 1, {}, 0, -5), "capacitance"},
      {"second capacitance on an inductor", Part(SeriesInductor, 1, {}, 0, 100), "only an LC pair"},
      {"zero resistance", Part(ShuntResistor, 0), "resistance"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const LadderCircuit ladder{50, 50, {Part(ShuntCapacitor, 100), row.element}};
    const Expected<StepResponse> step = StepResponse::Of(ladder);
    if (row.words.empty()) {
      EXPECT_TRUE(step.has_value()) << step.error();
      continue;
    }
    ASSERT_FALSE(step.has_value());
    EXPECT_NE(step.error().message.find(row.words), std::string::npos) << step.error();
    EXPECT_EQ(step.error(), Validate(ladder).error());
  }
}

INSTANTIATE_TEST_SUITE_P(GeneralLadders, StepGeneralTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace vornel::analysis
