// SPDX-License-Identifier: GPL-3.0-or-later
// The netlist of a ladder of any arms, simulated by ngspice, against the
// analysis: high-pass, band-pass, an elliptic low-pass with lossless notches
// and top-C coupled resonators, lossless and lossy. |S21| must agree to
// 0.01 dB wherever the loss is under 60 dB, and ngspice's deepest point near
// each notch must lie where 1/(2π√(LC)) puts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/ladder_circuit.h"
#include "analysis/response.h"
#include "analysis/sweep.h"
#include "cli/spice_netlist.h"
#include "tests/support/ngspice.h"

namespace vornel::cli {
namespace {

using namespace vornel::analysis;
using enum ElementType;
using vornel::testing::TempDir;

// The netlist's own sweep range, passed to SpiceNetlist; the tests replace it with their own ac
// commands.
constexpr double kLowMhz = 0.1;
constexpr double kHighMhz = 100;
// Points where ngspice shows this much loss or more are left out of the |S21| comparison.
constexpr double kLossLimitDb = 60;
constexpr double kDbTolerance = 0.01;

// One ladder with its source and load resistances; notch_mhz is empty for every ladder that has no
// lossless notch.
struct Case {
  std::string name;
  LadderCircuit ladder;
  std::vector<double> notch_mhz;  // where a lossless arm blocks
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

Element Part(ElementType type, double value) { return {type, value, std::nullopt}; }
// uh and pf are the inductance in µH and the capacitance in pF of an arm's LC pair.
Element Pair(ElementType type, double uh, double pf) { return {type, uh, std::nullopt, 0.0, pf}; }

double Resonance(double uh, double pf) { return 1 / (2 * std::numbers::pi * std::sqrt(uh * pf * 1e-6)); }

std::vector<Case> Cases() {
  const LadderCircuit high_pass{50, 50,
                                {Part(SeriesCapacitor, 318.3), Part(ShuntInductor, 0.3979),
                                 Part(SeriesCapacitor, 318.3)}};
  const LadderCircuit band_pass{50, 50,
                                {Pair(SeriesSeriesLC, 3.979, 63.66), Pair(ShuntParallelLC, 0.1989, 1273),
                                 Pair(SeriesSeriesLC, 3.979, 63.66)}};
  const LadderCircuit elliptic{50, 50,
                               {Part(ShuntCapacitor, 300), Pair(SeriesParallelLC, 1.0, 100),
                                Part(ShuntCapacitor, 400), Pair(ShuntSeriesLC, 0.5, 100),
                                Part(SeriesInductor, 0.8), Part(ShuntCapacitor, 250)}};
  const LadderCircuit top_c{50, 50,
                            {Part(SeriesCapacitor, 30), Pair(ShuntParallelLC, 1.0, 220),
                             Part(SeriesCapacitor, 12), Pair(ShuntParallelLC, 1.0, 230),
                             Part(SeriesCapacitor, 30)}};
  // Starts from the lossy top-C ladder, then adds a 3 Ω series resistor at the source end and a 75
  // Ω load, so that the two ends differ.
  LadderCircuit lossy_top_c = WithCapacitorEsr(WithInductorQ(top_c, 80, 10), 0.05);
  lossy_top_c.elements.insert(lossy_top_c.elements.begin(), Part(SeriesResistor, 3));
  lossy_top_c.load_ohms = 75;
  return {
      {"HighPass", high_pass, {}},
      {"HighPass_Lossy", WithCapacitorEsr(WithInductorQ(high_pass, 50, 10), 0.2), {}},
      {"BandPass", band_pass, {}},
      {"BandPass_Lossy", WithCapacitorEsr(WithInductorQ(band_pass, 100, 10), 0.1), {}},
      {"Elliptic", elliptic, {Resonance(1.0, 100), Resonance(0.5, 100)}},
      {"TopC", top_c, {}},
      {"TopC_Lossy_50To75", lossy_top_c, {}},
  };
}

// ngspice's |V(out)| in dB at the points of `sweep` ("dec 2000 …").
std::vector<std::vector<double>> Simulate(const LadderCircuit& ladder, const std::string& sweep) {
  // Returns no rows when the netlist or ngspice fails, so a caller's row-count assertion fails in
  // place of a crash.
  const TempDir dir;
  const Expected<std::string> netlist = SpiceNetlist(ladder, kLowMhz, kHighMhz, "under test");
  EXPECT_TRUE(netlist.has_value()) << netlist.error();
  if (!netlist) return {};
  const std::string file = dir.File("ac.txt");
  // numdgt=15 writes 15 significant digits; wr_singlescale writes the frequency column once,
  // giving rows of (hertz, dB).
  const std::string deck = vornel::testing::WithControl(
      *netlist, "set numdgt=15\nset wr_singlescale\nac " + sweep + "\nwrdata " + file + " vdb(out)\n");
  if (!vornel::testing::RunNgspice(deck, dir)) return {};
  return vornel::testing::WrdataRows(file, 2);
}

class LadderNetlistNgspiceTest : public ::testing::TestWithParam<Case> {};

TEST_P(LadderNetlistNgspiceTest, S21AgreesWithTheAnalysis) {
  const LadderCircuit& ladder = GetParam().ladder;
  // Three decades at 2000 points each, plus the end point, give 6001 rows. The same frequencies,
  // in MHz, feed Sweep, so rows[k] and db[k] line up.
  const auto rows = Simulate(ladder, "dec 2000 1e5 1e8");
  ASSERT_EQ(rows.size(), 6001u);
  std::vector<double> mhz;
  for (const auto& row : rows) mhz.push_back(row[0] / 1e6);
  const Expected<Response> response = Sweep(ladder, mhz);
  ASSERT_TRUE(response.has_value()) << response.error();
  const std::vector<double> db = Db(response->s21);
  // 2 V behind RS: S21 = √(RS/RL)·V(out).
  const double offset = 10 * std::log10(ladder.source_ohms / ladder.load_ohms);
  double worst = 0;
  std::size_t compared = 0;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const double spice_db = rows[k][1] + offset;
    if (-spice_db >= kLossLimitDb) continue;
    ++compared;
    worst = std::max(worst, std::abs(db[k] - spice_db));
  }
  EXPECT_GT(compared, 1000u);
  EXPECT_LT(worst, kDbTolerance);
  char text[32];
  std::snprintf(text, sizeof text, "%.2e", worst);
  std::printf("%-20s worst |S21| %s dB over %zu points\n", GetParam().name.c_str(), text, compared);
  RecordProperty("worst_db", text);
}

// The ladders with lossless notches.
class NotchNgspiceTest : public ::testing::TestWithParam<Case> {};

TEST_P(NotchNgspiceTest, NotchesLieAtTheirResonance) {
  for (const double notch : GetParam().notch_mhz) {
    SCOPED_TRACE(std::to_string(notch) + " MHz");
    // 2001 points over ±0.1 %: a step of 1e-6 of the notch.
    const double from = notch * (1 - 1e-3), to = notch * (1 + 1e-3);
    // The sweep is given in hertz; for the elliptic ladder it runs over 15.899–15.931 MHz and
    // 22.485–22.530 MHz.
    const auto rows = Simulate(GetParam().ladder, "lin 2001 " + std::to_string(from * 1e6) + " " + std::to_string(to * 1e6));
    ASSERT_EQ(rows.size(), 2001u);
    const auto deepest = std::min_element(rows.begin(), rows.end(),
                                          [](const auto& a, const auto& b) { return a[1] < b[1]; });
    // The deepest point must lie within two sweep steps of the computed resonance.
    EXPECT_NEAR((*deepest)[0] / 1e6 / notch, 1, 2e-6);
    EXPECT_LT((*deepest)[1], -100) << "ngspice sees the notch";
    const double at[] = {notch};
    // The analysis, too, must put the notch exactly at the computed resonance.
    EXPECT_LT(std::abs(Sweep(GetParam().ladder, at)->s21[0]), 1e-12);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryArm, LadderNetlistNgspiceTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// Keeps only the ladders with notches, so of the cases shown only Elliptic runs this suite.
std::vector<Case> NotchCases() {
  std::vector<Case> cases = Cases();
  std::erase_if(cases, [](const Case& c) { return c.notch_mhz.empty(); });
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Notches, NotchNgspiceTest, ::testing::ValuesIn(NotchCases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace vornel::cli
