// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis against ngspice as referee: each ladder is written out as a
// netlist of its own (not the designer's), simulated with .ac and .tran, and
// the library must reproduce |S21|, the group delay and the step response.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/ladder_circuit.h"
#include "design/plan_ladder.h"
#include "analysis/response.h"
#include "analysis/step_response.h"
#include "analysis/sweep.h"
#include "calc/plans.h"
#include "tests/support/ngspice.h"

namespace vornel::analysis {
namespace {

using vornel::testing::TempDir;

constexpr double kMegahertz = 10;
constexpr double kOhms = 50;
// Compared from f/100 to 10·f, wherever the loss is under 60 dB.
constexpr double kLowHz = kMegahertz * 1e6 / 100;
constexpr double kHighHz = kMegahertz * 1e6 * 10;
constexpr double kLossLimitDb = 60;
// Agreement asked for.
constexpr double kDbTolerance = 0.01;
constexpr double kDelayTolerance = 0.005;  // relative
constexpr double kStepTolerance = 0.005;   // of the final value
// The transient runs long enough for the slowest ladder (constant-K order 9)
// to settle, with a step far below its fastest time constant.
constexpr double kStopNs = 1500;
constexpr double kMaxStepNs = 0.05;

struct Case {
  std::string name;
  LadderCircuit ladder;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string Number(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", x);
  return text;
}

// The ladder as an ngspice deck: 1 V (AC and DC) behind the source
// resistance, losses as separate resistors, the load between `out` and
// ground; the control block writes the sweep and the transient to files.
std::string Deck(const LadderCircuit& ladder, const std::string& ac_file,
                 const std::string& tran_file) {
  std::ostringstream deck;
  deck << "ladder under test\n";
  deck << "V1 in 0 DC 1 AC 1\n";
  deck << "RS in n0 " << Number(ladder.source_ohms) << "\n";
  int node = 0;
  int extra = 0;
  for (std::size_t k = 0; k < ladder.elements.size(); ++k) {
    const Element& e = ladder.elements[k];
    const std::string here = "n" + std::to_string(node);
    if (e.type == ElementType::SeriesInductor) {
      const std::string next = "n" + std::to_string(node + 1);
      const double r = e.q ? 2 * std::numbers::pi * e.q->mhz * e.value / e.q->q : 0.0;
      if (r > 0) {
        const std::string mid = "x" + std::to_string(extra++);
        deck << "L" << k << " " << here << " " << mid << " " << Number(e.value) << "u\n";
        deck << "RQ" << k << " " << mid << " " << next << " " << Number(r) << "\n";
      } else {
        deck << "L" << k << " " << here << " " << next << " " << Number(e.value) << "u\n";
      }
      ++node;
    } else if (e.esr_ohms > 0) {
      const std::string mid = "x" + std::to_string(extra++);
      deck << "C" << k << " " << here << " " << mid << " " << Number(e.value) << "p\n";
      deck << "RE" << k << " " << mid << " 0 " << Number(e.esr_ohms) << "\n";
    } else {
      deck << "C" << k << " " << here << " 0 " << Number(e.value) << "p\n";
    }
  }
  const std::string out = "n" + std::to_string(node);
  deck << "RL " << out << " 0 " << Number(ladder.load_ohms) << "\n";
  deck << ".options reltol=1e-9 abstol=1e-15 vntol=1e-12\n";
  deck << ".end\n";
  std::ostringstream control;
  // clang-format off
  control << "set numdgt=15\n"
          "set wr_singlescale\n"
          "ac dec 2000 " << Number(kLowHz) << " " << Number(kHighHz) << "\n"
          "let gd = -deriv(cph(v(" << out << ")))/(2*pi)\n"
          "wrdata " << ac_file << " vdb(" << out << ") gd\n"
          "tran " << Number(kMaxStepNs) << "n " << Number(kStopNs) << "n 0 " << Number(kMaxStepNs) << "n uic\n"
          "wrdata " << tran_file << " v(" << out << ")\n";
  // clang-format on
  return vornel::testing::WithControl(deck.str(), control.str());
}

// The worst differences of one case.
struct Agreement {
  double db = 0;       // |S21| difference, dB
  double delay = 0;    // relative group-delay difference
  double step = 0;     // step difference in shares of the final value
  std::size_t ac_points = 0;
  std::size_t tran_points = 0;
};

Agreement Compare(const LadderCircuit& ladder) {
  Agreement worst;
  const TempDir dir;
  if (!vornel::testing::RunNgspice(Deck(ladder, dir.File("ac.txt"), dir.File("tran.txt")), dir)) return worst;

  // ngspice gives |V(out)/V1| in dB; S21 = 2·√(RS/RL)·V(out)/V1.
  const auto ac = vornel::testing::WrdataRows(dir.File("ac.txt"), 3);
  EXPECT_EQ(ac.size(), 6001u) << "three decades at 2000 points each";
  std::vector<double> mhz;
  for (const auto& row : ac) mhz.push_back(row[0] / 1e6);
  const Expected<Response> response = Sweep(ladder, mhz);
  EXPECT_TRUE(response.has_value()) << response.error();
  if (!response) return worst;
  const std::vector<double> db = Db(response->s21);
  const double offset = 20 * std::log10(2 * std::sqrt(ladder.source_ohms / ladder.load_ohms));
  for (std::size_t k = 0; k < ac.size(); ++k) {
    const double spice_db = ac[k][1] + offset;
    if (-spice_db >= kLossLimitDb) continue;
    ++worst.ac_points;
    worst.db = std::max(worst.db, std::abs(db[k] - spice_db));
    const double spice_delay_ns = ac[k][2] * 1e9;
    worst.delay = std::max(worst.delay, std::abs(response->group_delay_ns[k] / spice_delay_ns - 1));
  }

  const Expected<StepResponse> step = StepResponse::Of(ladder);
  EXPECT_TRUE(step.has_value()) << step.error();
  if (!step) return worst;
  const auto tran = vornel::testing::WrdataRows(dir.File("tran.txt"), 2);
  EXPECT_GT(tran.size(), static_cast<std::size_t>(kStopNs / kMaxStepNs));
  for (const auto& row : tran) {
    ++worst.tran_points;
    const double difference = std::abs(step->VoltsAt(row[0] * 1e9) - row[1]);
    worst.step = std::max(worst.step, difference / step->FinalVolts());
  }
  return worst;
}

class NgspiceAgreementTest : public ::testing::TestWithParam<Case> {};

TEST_P(NgspiceAgreementTest, ResponseGroupDelayAndStepMatch) {
  const Agreement worst = Compare(GetParam().ladder);
  EXPECT_GT(worst.ac_points, 1000u);
  EXPECT_LT(worst.db, kDbTolerance);
  EXPECT_LT(worst.delay, kDelayTolerance);
  EXPECT_LT(worst.step, kStepTolerance);
  std::printf("%-34s worst |S21| %.2e dB, group delay %.2e %%, step %.2e %% of final\n",
              GetParam().name.c_str(), worst.db, 100 * worst.delay, 100 * worst.step);
  RecordProperty("worst_db", Number(worst.db));
  RecordProperty("worst_delay_percent", Number(100 * worst.delay));
  RecordProperty("worst_step_percent", Number(100 * worst.step));
}

std::string Name(const LadderPlan& plan, Ladder drawing) {
  static constexpr const char* kFamilies[] = {"Bessel", "Gaussian", "ConstantK"};
  return std::string(kFamilies[static_cast<int>(plan.family)]) + std::to_string(plan.order) +
         (drawing == Ladder::SeriesFirst ? "_SeriesFirst" : "_ShuntFirst");
}

// Rounds a positive value to the nearest E24 value by ratio.
double NearestE24(double value) {
  static constexpr int kDigits[] = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                                    33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
  const double decade = std::pow(10.0, std::floor(std::log10(value)) - 1);
  double best = 0;
  for (const double scale : {decade / 10, decade, decade * 10}) {
    for (const int d : kDigits) {
      const double candidate = d * scale;
      if (best == 0 || std::abs(std::log(candidate / value)) < std::abs(std::log(best / value))) {
        best = candidate;
      }
    }
  }
  return best;
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const LadderPlan& plan : AllPlans()) {
    for (const Ladder drawing : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
      if (!Fills(plan.ladders, drawing)) continue;
      cases.push_back({Name(plan, drawing), *PlanLadder(plan, drawing, kMegahertz, kOhms, ValueSet::Ideal)});
    }
  }
  const LadderPlan& bessel5 = *FindPlan(Family::Bessel, 5);
  const LadderCircuit ideal = *PlanLadder(bessel5, Ladder::SeriesFirst, kMegahertz, kOhms, ValueSet::Ideal);
  // Inductors of Q = 50 at the design's cut-off.
  cases.push_back({"Bessel5_SeriesFirst_Q50", WithInductorQ(ideal, 50, DesignCutoffMhz(kMegahertz))});
  // Every part rounded to E24.
  LadderCircuit e24 = *PlanLadder(*FindPlan(Family::Gaussian, 7), Ladder::ShuntFirst, kMegahertz,
                                  kOhms, ValueSet::Ideal);
  for (Element& e : e24.elements) e.value = NearestE24(e.value);
  cases.push_back({"Gaussian7_ShuntFirst_E24", e24});
  // Capacitor ESR, unequal terminations, and elements of one kind in a row.
  using enum ElementType;
  cases.push_back({"Irregular_Lossy_50To75",
                   {50, 75,
                    {{SeriesInductor, 0.5, InductorQ{40, 10}, 0},
                     {SeriesInductor, 0.7, std::nullopt, 0},
                     {ShuntCapacitor, 150, std::nullopt, 0.3},
                     {ShuntCapacitor, 220, std::nullopt, 0.1},
                     {ShuntCapacitor, 100, std::nullopt, 0},
                     {SeriesInductor, 1.2, InductorQ{80, 5}, 0},
                     {ShuntCapacitor, 330, std::nullopt, 0}}}});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(AllDesigns, NgspiceAgreementTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace vornel::analysis
