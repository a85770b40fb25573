// SPDX-License-Identifier: GPL-3.0-or-later
// High-pass, band-pass, band-stop and coupled resonator designs through
// vornel-ladder: the printed values analysed anew here, with a chain-matrix
// product of the test's own, against what the band must do: the family's
// edge level at the asked edges, elliptic notches where the prototype's zeros
// map to; the options that go together and the refusals.
//
// Expected figures were worked out with mpmath (tests/cli/band_values.py).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <complex>
#include <numbers>
#include <optional>
#include <sstream>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "cli/designer.h"
#include "tests/support/json.h"
#include "tests/support/ngspice.h"
#include "tests/support/printed_arms.h"
#include "tests/support/text_lines.h"

namespace vornel::cli {
namespace {

using vornel::testing::Json;
using vornel::testing::Member;
using vornel::testing::ParseJson;
using vornel::testing::SplitCsv;
using vornel::testing::SplitLines;
using vornel::testing::Arm;
using vornel::testing::GainDb;
using vornel::testing::PrintedArms;

RunResult Designer(std::vector<std::string_view> args) { return RunDesigner(args); }

constexpr double kHalfPowerDb = -3.0102999566398120;

TEST(BandDesignTest, EdgesLieAtTheAskedFrequencies) {
  const struct {
    std::vector<std::string_view> args;
    double lower, upper;  // MHz: the edges (a high-pass's both its one)
    double edge_db;       // |S21| at each edge
    double inside_mhz;    // in the pass band (or, band-stop, beside the stop band's middle)
    double inside_db;     // |S21| there: the pass band's top, or below this for a band-stop
    double load = 0;      // ohms, when not the source's
  } cases[] = {
      {{"butterworth", "5", "10", "50", "--band", "highpass"}, 10, 10, kHalfPowerDb, 1000, 0},
      {{"chebyshev", "5", "3.5", "75", "--band=highpass", "--ripple", "0.5"}, 3.5, 3.5, -0.5, 350, 0},
      {{"bessel", "4", "10", "50", "--band", "highpass"}, 10, 10, kHalfPowerDb, 1000, 0},
      {{"legendre", "3", "10", "50", "--band", "bandpass", "--upper-edge", "12"}, 10, 12, kHalfPowerDb,
       10.954451150103322, 0},
      // FREQ_MHZ the centre and a width: f1 = √101 − 1, f2 = √101 + 1.
      {{"butterworth", "3", "10", "50", "--band", "bandpass", "--bandwidth", "2"}, 9.0498756211208903,
       11.049875621120890, kHalfPowerDb, 10, 0},
      {{"gaussian", "3", "1", "600", "--band", "bandpass", "--upper-edge", "1.5"}, 1, 1.5, kHalfPowerDb,
       1.2247448713915890, 0},
      // The constant-k prototype's own level at its image cut-off, 1-ohm ends.
      {{"constant-k", "5", "10", "50", "--band", "bandpass", "--upper-edge", "20"}, 10, 20, -6.9897000433601880,
       14.142135623730950, 0},
      {{"chebyshev", "3", "7", "50", "--band", "bandstop", "--upper-edge", "7.3", "--ripple", "1"}, 7, 7.3, -1,
       7.1485, -40},
            // 50 into 100 ohms: the most power 8/9 of the available, the edges at
      // half that.
      {{"butterworth", "4", "100", "50", "--band", "bandstop", "--bandwidth", "10", "--load", "100"},
       95.124921972503929, 105.12492197250393, kHalfPowerDb + 10 * std::log10(8.0 / 9), 100.001, -40, 100},
  };
  for (const auto& c : cases) {
    std::string name;
    for (const std::string_view a : c.args) name += std::string(a) + " ";
    SCOPED_TRACE(name);
    std::vector<std::string_view> args = c.args;
    args.push_back("--format=csv");
    const RunResult run = Designer(args);
    ASSERT_EQ(run.status, kExitDone) << run.err;
    const double r = std::stod(std::string(c.args[3]));
    const double load = c.load > 0 ? c.load : r;
    int ladders = 0;
    for (const std::string ladder : {"series-first", "shunt-first"}) {
      SCOPED_TRACE(ladder);
      const std::vector<Arm> arms = PrintedArms(run.out, ladder);
      if (arms.empty()) continue;
      ++ladders;
      EXPECT_NEAR(GainDb(arms, r, load, c.lower), c.edge_db, 1e-7);
      EXPECT_NEAR(GainDb(arms, r, load, c.upper), c.edge_db, 1e-7);
      // A high-pass's 100 × f is the prototype's 0.01 rad/s, a little below
      // its DC level.
      if (c.inside_db < 0) {
        EXPECT_LT(GainDb(arms, r, load, c.inside_mhz), c.inside_db);
      } else {
        EXPECT_NEAR(GainDb(arms, r, load, c.inside_mhz), c.inside_db, 0.01);
      }
    }
    EXPECT_GE(ladders, 1);
  }
}

// An elliptic prototype of order 5, 0.1 dB ripple and 40 dB stop band has its
// zeros at Ω = 1.4690935519018874 and 2.1726628679054526; each transform
// maps them to the notches below.
TEST(BandDesignTest, EllipticNotchesLieAtTheMappedZeros) {
  const struct {
    std::string_view band;
    std::vector<std::string_view> extra;
    double edges[2];
    std::vector<double> notches;  // MHz
  } cases[] = {
      {"highpass", {}, {10, 10}, {4.6026468936897063, 6.8069184478102214}},
      {"bandpass",
       {"--upper-edge", "12"},
       {10, 12},
       {8.9951687899220930, 13.340494525732998, 9.5834281451697679, 12.521615248973543}},
      {"bandstop",
       {"--upper-edge", "12"},
       {10, 12},
       {10.503851489524790, 11.424380868262731, 10.294887474214007, 11.656271163776051}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.band);
    std::vector<std::string_view> args{"elliptic", "5", "10", "50", "--ripple", "0.1", "--stopband-db", "40",
                                       "--band", c.band, "--format", "csv"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const RunResult run = Designer(args);
    ASSERT_EQ(run.status, kExitDone) << run.err;
    for (const std::string ladder : {"series-first", "shunt-first"}) {
      SCOPED_TRACE(ladder);
      const std::vector<Arm> arms = PrintedArms(run.out, ladder);
      ASSERT_FALSE(arms.empty());
      for (const double edge : c.edges) EXPECT_NEAR(GainDb(arms, 50, edge), -0.1, 1e-6);
      // Just beside each notch: at it a lossless arm's impedance is infinite.
      for (const double notch : c.notches) EXPECT_LT(GainDb(arms, 50, notch * (1 + 1e-9)), -100) << notch;
    }
    // And the notches the design prints are these.
    *std::find(args.begin(), args.end(), "csv") = "json";
    const RunResult json = Designer(args);
    ASSERT_EQ(json.status, kExitDone) << json.err;
    const std::optional<Json> read = ParseJson(json.out);
    ASSERT_TRUE(read.has_value());
    std::vector<double> printed = Member(*read, "notches_mhz").get<std::vector<double>>();
    std::vector<double> expected = c.notches;
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(printed.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(printed[i], expected[i], 1e-12 * expected[i]);
  }
}

// The 40 m amateur band, 7.0 to 7.2 MHz, as three coupled resonators:
// FBW = 0.2 ÷ √(7.0 × 7.2) = 0.028171808490950553, Butterworth g = 1, 2, 1
// so k12 = k23 = FBW ÷ √2 = 0.019920476822239894 and Qe = 1 ÷ FBW =
// 35.496478698597696; the chosen L is the E12 value nearest 50 ÷ ω0 =
// 1.1209206442932523 µH, 1.2 µH.
TEST(BandDesignTest, CoupledResonatorsPassTheBandWithTheirDesignFigures) {
  for (const std::string_view ends : {"series", "tapped"}) {
    SCOPED_TRACE(ends);
    const std::vector<std::string_view> base{"butterworth",  "3",   "7.0", "50", "--band", "bandpass",
                                             "--upper-edge", "7.2", "--coupled-resonator", ends};
    std::vector<std::string_view> args = base;
    args.insert(args.end(), {"--format", "json"});
    const RunResult json_run = Designer(args);
    ASSERT_EQ(json_run.status, kExitDone) << json_run.err;
    const std::optional<Json> read = ParseJson(json_run.out);
    ASSERT_TRUE(read.has_value());
    const Json& json = *read;
    EXPECT_EQ(Member(json, "band").get<std::string>(), "bandpass");
    EXPECT_NEAR(Member(json, "centre_mhz").get<double>(), 7.0992957397195395, 1e-12);
    const Json& coupled = Member(json, "coupled_resonator");
    EXPECT_EQ(Member(coupled, "ends").get<std::string>(), ends);
    EXPECT_EQ(Member(coupled, "inductance_uh").get<double>(), 1.2);
    EXPECT_NEAR(Member(coupled, "fractional_bandwidth").get<double>(), 0.028171808490950553, 1e-14);
    EXPECT_NEAR(Member(coupled, "source_q").get<double>(), 35.496478698597696, 1e-10);
    EXPECT_NEAR(Member(coupled, "load_q").get<double>(), 35.496478698597696, 1e-10);
    const Json& k = Member(coupled, "couplings");
    ASSERT_EQ(k.size(), 2u);
    for (const Json& each : k) EXPECT_NEAR(each.get<double>(), 0.019920476822239894, 1e-14);
    // C0 = 1/(ω0²·L).
    const double w0 = 2 * std::numbers::pi * 7.0992957397195395e6;
    EXPECT_NEAR(Member(coupled, "resonator_capacitance_pf").get<double>(), 1e12 / (w0 * w0 * 1.2e-6), 1e-9);

    args = base;
    args.insert(args.end(), {"--format", "csv"});
    const RunResult csv = Designer(args);
    ASSERT_EQ(csv.status, kExitDone) << csv.err;
    std::vector<Arm> arms = PrintedArms(csv.out, ends == "series" ? "series-first" : "shunt-first");
    ASSERT_FALSE(arms.empty());
    // Equal ends: no loss at the centre, the edges near half power.
    EXPECT_NEAR(GainDb(arms, 50, 7.0992957397195395), 0, 0.05);
    EXPECT_NEAR(GainDb(arms, 50, 7.0), kHalfPowerDb, 0.5);
    EXPECT_NEAR(GainDb(arms, 50, 7.2), kHalfPowerDb, 0.5);

    // The report against the ideal band-pass: its realised edges are where
    // the printed ladder is at half power, its errors what they say, and the
    // largest |S21| difference no less than at the centre and the edges,
    // where the ideal is at 0 dB and half power.
    const Json& check = Member(coupled, "against_ideal");
    ASSERT_TRUE(check.is_object()) << json_run.out;
    const double lower = Member(check, "lower_edge_mhz").get<double>();
    const double upper = Member(check, "upper_edge_mhz").get<double>();
    EXPECT_NEAR(GainDb(arms, 50, lower), kHalfPowerDb, 1e-6);
    EXPECT_NEAR(GainDb(arms, 50, upper), kHalfPowerDb, 1e-6);
    EXPECT_NEAR(Member(check, "lower_edge_error_percent").get<double>(), (lower - 7.0) / 0.2 * 100, 1e-6);
    EXPECT_NEAR(Member(check, "upper_edge_error_percent").get<double>(), (upper - 7.2) / 0.2 * 100, 1e-6);
    EXPECT_NEAR(Member(check, "centre_error_percent").get<double>(),
                (std::sqrt(lower * upper) - 7.0992957397195395) / 0.2 * 100, 1e-6);
    const double largest = Member(check, "largest_s21_difference_db").get<double>();
    EXPECT_GE(largest + 1e-9, std::abs(GainDb(arms, 50, 7.0) - kHalfPowerDb));
    EXPECT_GE(largest + 1e-9, std::abs(GainDb(arms, 50, 7.2) - kHalfPowerDb));
    EXPECT_LT(largest, 1.0);

    args = base;
    const RunResult table = Designer(args);
    ASSERT_EQ(table.status, kExitDone) << table.err;
    EXPECT_NE(table.out.find("top-C coupled resonator band-pass 7 to 7.2 MHz"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("couplings k: k12 = 0.0199205, k23 = 0.0199205; external Q: source 35.4965, "
                             "load 35.4965"),
              std::string::npos)
        << table.out;
    EXPECT_NE(table.out.find("against the ideal band-pass: edges at "), std::string::npos) << table.out;
  }
}

// The netlists of band designs in ngspice: equal ends, so the pass band
// reads 0 dB at the load and each edge its family's level.
TEST(BandDesignTest, NetlistsShowTheEdgesInNgspice) {
  const struct {
    std::vector<std::string_view> args;
    double lower, upper;  // MHz
    double edge_db;
  } cases[] = {
      {{"chebyshev", "5", "3.5", "50", "--band", "highpass", "--ripple", "0.5"}, 3.5, 3.5, -0.5},
      {{"butterworth", "4", "10", "50", "--band", "bandpass", "--upper-edge", "12", "--ladder", "shunt-first"},
       10, 12, kHalfPowerDb},
      {{"elliptic", "5", "10", "50", "--ripple", "0.1", "--stopband-db", "40", "--band", "bandstop", "--upper-edge",
        "12"},
       10, 12, -0.1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.args[0]) + " " + std::string(c.args[5]));
    std::vector<std::string_view> args = c.args;
    args.push_back("--spice");
    const RunResult run = Designer(args);
    ASSERT_EQ(run.status, kExitDone) << run.err;
    const vornel::testing::TempDir dir;
    const std::string data = dir.File("edges.txt");
    // Three points (ngspice's "lin 2" gives one), the ends at the edges; a
    // high-pass's edge and twice it, in its pass band, where the loss stays
    // within the edge's.
    const bool high_pass = c.lower == c.upper;
    const std::string commands = "ac lin 3 " + std::to_string(c.lower * 1e6) + " " +
                                 std::to_string(c.upper * 1e6 * (high_pass ? 2 : 1)) +
                                 "\nset wr_singlescale\nwrdata " + data + " vdb(out)\n";
    ASSERT_TRUE(vornel::testing::RunNgspice(vornel::testing::WithControl(run.out, commands), dir)) << run.out;
    const auto rows = vornel::testing::WrdataRows(data, 2);
    ASSERT_EQ(rows.size(), 3u) << run.out;
    EXPECT_NEAR(rows[0][1], c.edge_db, 1e-4) << rows[0][0];
    if (high_pass) {
      EXPECT_GE(rows[2][1], c.edge_db - 1e-4) << rows[2][0];
    } else {
      EXPECT_NEAR(rows[2][1], c.edge_db, 1e-4) << rows[2][0];
    }
  }
}

// `x` to its last digit, whatever the locale.
std::string Text(double x) {
  std::array<char, 32> text{};
  const auto end = std::to_chars(text.data(), text.data() + text.size(), x).ptr;
  return std::string(text.data(), end);
}

// `x` in three significant digits, for a test's report.
std::string Figure(double x) {
  std::array<char, 32> text{};
  const auto end = std::to_chars(text.data(), text.data() + text.size(), x, std::chars_format::scientific, 2).ptr;
  return std::string(text.data(), end);
}

// A frequency in MHz as ngspice reads it, in hertz.
std::string Hz(double mhz) { return Text(mhz * 1e6); }

// The level of the constant-k prototype of `order` at its image cut-off
// ω = 1 rad/s, between 1-ohm ends: g = 1, 2, …, 2, 1 as shunt C and series L,
// through the test's own chain-matrix product (1 rad/s is 1/2π Hz).
double ConstantKEdgeDb(int order) {
  std::vector<Arm> arms;
  for (int i = 1; i <= order; ++i) {
    const double g = i == 1 || i == order ? 1 : 2;
    arms.push_back(i % 2 ? Arm{"shunt", 0, g} : Arm{"series", g, 0});
  }
  return GainDb(arms, 1, 1e-6 / (2 * std::numbers::pi));
}

struct FamilyEdge {
  std::string_view name;
  std::vector<std::string_view> args;  // family, order and its own options
  double edge_db;                      // |S21|² at each edge: 0 means constant-k's
};

// clang-format off
const FamilyEdge kFamilies[] = {
    {"Bessel",      {"bessel", "4"},                                               kHalfPowerDb},
    {"Gaussian",    {"gaussian", "4"},                                             kHalfPowerDb},
    {"ConstantK",   {"constant-k", "5"},                                           0},
    {"Butterworth", {"butterworth", "4"},                                          kHalfPowerDb},
    {"Chebyshev",   {"chebyshev", "5", "--ripple", "0.5"},                         -0.5},
    {"Legendre",    {"legendre", "4"},                                             kHalfPowerDb},
    {"Elliptic",    {"elliptic", "5", "--ripple", "0.1", "--stopband-db", "40"},   -0.1},
};
// clang-format on

// A family by its name, in gtest's and ctest's test lists.
void PrintTo(const FamilyEdge& family, std::ostream* out) { *out << family.name; }

using BandEdgeCase = std::tuple<FamilyEdge, std::string_view>;

class BandEdgeNgspiceTest : public ::testing::TestWithParam<BandEdgeCase> {};

// Every family's high-pass, band-pass (10 to 12 MHz) and band-stop (10 to 12
// MHz) netlist in ngspice, 50-ohm ends: at each asked edge the level crosses
// the family's edge level between 0.01 % below and 0.01 % above it. The
// crossing, found linearly between the two, gives the edge's offset, which
// the test records as edge_offset_percent in its --gtest_output=xml report.
TEST_P(BandEdgeNgspiceTest, EachEdgeCrossesItsLevel) {
  const auto& [family, band] = GetParam();
  std::vector<std::string_view> args{family.args[0], family.args[1], "10", "50", "--band", band};
  args.insert(args.end(), family.args.begin() + 2, family.args.end());
  if (band != "highpass") args.insert(args.end(), {"--upper-edge", "12"});
  args.push_back("--spice");
  const RunResult run = Designer(args);
  ASSERT_EQ(run.status, kExitDone) << run.err;
  const double level = family.edge_db != 0 ? family.edge_db : ConstantKEdgeDb(std::stoi(std::string(args[1])));

  const std::vector<double> edges = band == "highpass" ? std::vector<double>{10} : std::vector<double>{10, 12};
  const vornel::testing::TempDir dir;
  const std::string data = dir.File("edges.txt");
  std::string commands = "set numdgt=15\nset wr_singlescale\nset appendwrite\n";
  for (const double edge : edges) {
    commands += "ac lin 3 " + Hz(edge * (1 - 1e-4)) + " " + Hz(edge * (1 + 1e-4)) + "\nwrdata " + data + " vdb(out)\n";
  }
  ASSERT_TRUE(vornel::testing::RunNgspice(vornel::testing::WithControl(run.out, commands), dir)) << run.out;
  const auto rows = vornel::testing::WrdataRows(data, 2);
  ASSERT_EQ(rows.size(), 3 * edges.size()) << run.out;
  double worst = 0;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    SCOPED_TRACE(edges[i]);
    const auto& below = rows[3 * i];
    const auto& at = rows[3 * i + 1];
    const auto& above = rows[3 * i + 2];
    EXPECT_LT((below[1] - level) * (above[1] - level), 0) << below[1] << " and " << above[1] << " about " << level;
    // The crossing on the parabola through the three levels, x the
    // frequency's offset in steps of 0.01 %: a + b·x + c·x² = 0.
    const double a = at[1] - level, b = (above[1] - below[1]) / 2, c = (above[1] + below[1]) / 2 - at[1];
    const double x = -2 * a / (b + std::copysign(std::sqrt(b * b - 4 * a * c), b));
    worst = std::max(worst, std::abs(x * 1e-4));
  }
  RecordProperty("edge_offset_percent", Figure(worst * 100));
}

INSTANTIATE_TEST_SUITE_P(Families, BandEdgeNgspiceTest,
                         ::testing::Combine(::testing::ValuesIn(kFamilies),
                                            ::testing::Values(std::string_view("highpass"),
                                                              std::string_view("bandpass"),
                                                              std::string_view("bandstop"))),
                         [](const ::testing::TestParamInfo<BandEdgeCase>& info) {
                           return std::string(std::get<0>(info.param).name) + std::string(std::get<1>(info.param));
                         });

// Coupled resonator netlists in ngspice against the same program's
// --response: |S21| in dB at every point of a 401-point linear sweep where it
// lies above −100 dB agrees to 0.01 dB (equal ends, so ngspice's vdb(out) is
// |S21| in dB). The largest difference is recorded as s21_difference_db.
TEST(BandDesignTest, CoupledResonatorNetlistsMatchTheResponseInNgspice) {
  const struct {
    std::vector<std::string_view> args;
    double from, to;  // MHz
  } cases[] = {
      {{"butterworth", "3", "7.0", "50", "--band", "bandpass", "--upper-edge", "7.2", "--coupled-resonator", "series"},
       6.5, 7.7},
      {{"butterworth", "3", "7.0", "50", "--band", "bandpass", "--upper-edge", "7.2", "--coupled-resonator", "tapped"},
       6.5, 7.7},
      {{"chebyshev", "5", "14.0", "50", "--ripple", "0.5", "--band", "bandpass", "--upper-edge", "14.35",
        "--coupled-resonator", "series"},
       13.5, 14.85},
      {{"chebyshev", "5", "14.0", "50", "--ripple", "0.5", "--band", "bandpass", "--upper-edge", "14.35",
        "--coupled-resonator", "tapped"},
       13.5, 14.85},
  };
  double worst = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.args[0]) + " " + std::string(c.args.back()));
    std::vector<std::string_view> args = c.args;
    args.push_back("--spice");
    const RunResult netlist = Designer(args);
    ASSERT_EQ(netlist.status, kExitDone) << netlist.err;
    const std::string from = Text(c.from), to = Text(c.to);
    args = c.args;
    args.insert(args.end(), {"--response", "--format", "csv", "--start", from, "--stop", to, "--points", "401",
                             "--linear"});
    const RunResult response = Designer(args);
    ASSERT_EQ(response.status, kExitDone) << response.err;
    std::vector<std::vector<std::string>> points;
    const std::vector<std::string> lines = SplitLines(response.out);
    ASSERT_FALSE(lines.empty());
    ASSERT_TRUE(lines.front().starts_with("set,mhz,s21_db,")) << lines.front();
    for (std::size_t i = 1; i < lines.size(); ++i) {
      std::vector<std::string> f = SplitCsv(lines[i]);
      if (f.size() > 2 && f[0] == SplitCsv(lines[1])[0]) points.push_back(std::move(f));
    }
    ASSERT_EQ(points.size(), 401u) << response.out;

    const vornel::testing::TempDir dir;
    const std::string data = dir.File("sweep.txt");
    const std::string commands = "set numdgt=15\nset wr_singlescale\nac lin 401 " + Hz(c.from) + " " + Hz(c.to) +
                                 "\nwrdata " + data + " vdb(out)\n";
    ASSERT_TRUE(vornel::testing::RunNgspice(vornel::testing::WithControl(netlist.out, commands), dir))
        << netlist.out;
    const auto rows = vornel::testing::WrdataRows(data, 2);
    ASSERT_EQ(rows.size(), 401u);
    int compared = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const double mhz = std::stod(points[i][1]);
      const double s21 = std::stod(points[i][2]);
      ASSERT_NEAR(rows[i][0], mhz * 1e6, 1e-9 * rows[i][0]);
      if (s21 <= -100) continue;
      ++compared;
      EXPECT_NEAR(rows[i][1], s21, 0.01) << mhz << " MHz";
      worst = std::max(worst, std::abs(rows[i][1] - s21));
    }
    EXPECT_GT(compared, 200);
  }
  RecordProperty("s21_difference_db", Figure(worst));
}

// --response on band designs: each set's edges are the asked ones, and Monte
// Carlo spreads them.
TEST(BandDesignTest, ResponseFindsTheAskedEdges) {
  const struct {
    std::vector<std::string_view> args;
    std::optional<double> lower, upper;  // MHz: the edges the response must find
  } cases[] = {
      {{"butterworth", "3", "10", "50", "--band", "bandpass", "--upper-edge", "12"}, 10, 12},
      {{"legendre", "4", "10", "50", "--band", "highpass"}, 10, std::nullopt},
      {{"butterworth", "5", "10", "50", "--band", "bandstop", "--upper-edge", "12"}, 10, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.args[0]) + " " + std::string(c.args[5]));
    std::vector<std::string_view> args = c.args;
    args.insert(args.end(), {"--response", "--format", "json", "--tolerance", "2", "--trials", "20"});
    const RunResult run = Designer(args);
    ASSERT_EQ(run.status, kExitDone) << run.err;
    const std::optional<Json> read = ParseJson(run.out);
    ASSERT_TRUE(read.has_value());
    const Json& ideal = Member(*read, "sets")[0];
    EXPECT_NEAR(Member(ideal, "lower_edge_mhz").get<double>(), *c.lower, 1e-9);
    if (c.upper) {
      EXPECT_NEAR(Member(ideal, "upper_edge_mhz").get<double>(), *c.upper, 1e-9);
    } else {
      EXPECT_TRUE(Member(ideal, "upper_edge_mhz").is_null());
    }
    const Json& mc = Member(Member(*read, "monte_carlo"), "lower_edge_mhz");
    ASSERT_TRUE(mc.is_object()) << run.out;
    EXPECT_LE(Member(mc, "min").get<double>(), *c.lower * 1.0001);
    EXPECT_GE(Member(mc, "max").get<double>(), *c.lower * 0.9999);
  }
}

// A band-pass or band-stop no wider than a quarter of its centre is swept
// evenly over three bandwidths either side of its centre; every other design
// in decades from a hundredth of its lower edge to ten times its upper one.
// --log and --linear choose the spacing over the same default range.
TEST(BandDesignTest, NarrowBandsAreSweptEvenlyAroundTheirCentre) {
  const struct {
    std::vector<std::string_view> args;
    bool linear;
    double start, stop;  // MHz
  } cases[] = {
      {{"butterworth", "3", "7", "50", "--band", "bandpass", "--upper-edge", "7.2"}, true,
       std::sqrt(7 * 7.2) - 0.6, std::sqrt(7 * 7.2) + 0.6},
      {{"chebyshev", "3", "10", "50", "--ripple", "0.5", "--band", "bandstop", "--upper-edge", "12"}, true,
       std::sqrt(120.0) - 6, std::sqrt(120.0) + 6},
      {{"butterworth", "3", "10", "50", "--band", "bandpass", "--upper-edge", "13"}, false, 0.1, 130},
      {{"butterworth", "3", "10", "50", "--band", "highpass"}, false, 0.1, 100},
      {{"butterworth", "3", "7", "50", "--band", "bandpass", "--upper-edge", "7.2", "--log"}, false,
       std::sqrt(7 * 7.2) - 0.6, std::sqrt(7 * 7.2) + 0.6},
      {{"butterworth", "3", "10", "50", "--band", "highpass", "--linear"}, true, 0.1, 100},
  };
  for (const auto& c : cases) {
    std::vector<std::string_view> args = c.args;
    SCOPED_TRACE(std::string(args[5]) + " " + std::string(args.back()));
    args.insert(args.end(), {"--response", "--format", "csv", "--points", "11"});
    const RunResult run = Designer(args);
    ASSERT_EQ(run.status, kExitDone) << run.err;
    std::vector<double> mhz;
    for (const std::string& line : SplitLines(run.out)) {
      if (line.starts_with("ideal,")) mhz.push_back(std::stod(SplitCsv(line)[1]));
    }
    ASSERT_EQ(mhz.size(), 11u) << run.out;
    EXPECT_NEAR(mhz.front(), c.start, 1e-10 * c.start);
    EXPECT_NEAR(mhz.back(), c.stop, 1e-10 * c.stop);
    for (std::size_t k = 1; k + 1 < mhz.size(); ++k) {
      const double linear = c.start + (c.stop - c.start) * static_cast<double>(k) / 10;
      const double log = c.start * std::pow(c.stop / c.start, static_cast<double>(k) / 10);
      EXPECT_NEAR(mhz[k], c.linear ? linear : log, 1e-10 * mhz[k]) << k;
    }
  }
}

// A narrow band's netlist sweeps the response's own range evenly, finely
// enough for a simulator to read its edges; a wide one's in decades.
TEST(BandDesignTest, NarrowBandNetlistsSweepEvenlyAroundTheirCentre) {
  const auto ac_line = [](std::vector<std::string_view> args) {
    args.push_back("--spice");
    const RunResult run = Designer(args);
    EXPECT_EQ(run.status, kExitDone) << run.err;
    for (const std::string& line : SplitLines(run.out)) {
      if (line.starts_with(".ac ")) return line;
    }
    return std::string();
  };
  std::istringstream narrow(ac_line({"butterworth", "3", "7", "50", "--band", "bandpass", "--upper-edge", "7.2"}));
  std::string ac, spacing;
  int points = 0;
  double start = 0, stop = 0;
  narrow >> ac >> spacing >> points >> start >> stop;
  EXPECT_EQ(spacing, "lin");
  EXPECT_EQ(points, 1201);
  EXPECT_NEAR(start, (std::sqrt(7 * 7.2) - 0.6) * 1e6, 1);
  EXPECT_NEAR(stop, (std::sqrt(7 * 7.2) + 0.6) * 1e6, 1);
  EXPECT_TRUE(ac_line({"butterworth", "3", "10", "50", "--band", "bandpass", "--upper-edge", "13"})
                  .starts_with(".ac dec 200 "));
}

// A design with its ripple edges on the asked edges reports them as well
// as its half-power points: in the table's columns and in JSON; a
// half-power design has no such columns.
TEST(BandDesignTest, ResponseGivesRippleEdgesOfRippleDesigns) {
  const struct {
    std::vector<std::string_view> args;
    std::optional<double> lower, upper;  // MHz
  } cases[] = {
      {{"chebyshev", "5", "7", "50", "--ripple", "0.5", "--band", "bandpass", "--upper-edge", "7.2"}, 7, 7.2},
      {{"elliptic", "5", "10", "50", "--ripple", "0.1", "--stopband-db", "40", "--band", "highpass"}, 10, {}},
      {{"chebyshev", "4", "10", "50", "--ripple", "0.5", "--load", "100"}, {}, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.args[0]) + " " + std::string(c.args[1]));
    std::vector<std::string_view> args = c.args;
    args.insert(args.end(), {"--response", "--format", "json", "--points", "3"});
    const RunResult run = Designer(args);
    ASSERT_EQ(run.status, kExitDone) << run.err;
    const std::optional<Json> read = ParseJson(run.out);
    ASSERT_TRUE(read.has_value());
    const Json& ideal = Member(*read, "sets")[0];
    for (const auto& [key, mhz] :
         {std::pair{"lower_ripple_edge_mhz", c.lower}, std::pair{"upper_ripple_edge_mhz", c.upper}}) {
      if (mhz) {
        EXPECT_NEAR(Member(ideal, key).get<double>() / *mhz, 1, 1e-8) << key;
      } else {
        EXPECT_TRUE(Member(ideal, key).is_null()) << key;
      }
    }
  }
  const RunResult table = Designer({"chebyshev", "5", "10", "50", "--ripple", "0.5", "--response", "--points", "3"});
  ASSERT_EQ(table.status, kExitDone) << table.err;
  EXPECT_NE(table.out.find("set    ripple edge MHz  cut-off MHz  "), std::string::npos) << table.out;
  const RunResult plain = Designer({"butterworth", "5", "10", "50", "--response", "--points", "3"});
  EXPECT_EQ(plain.out.find("ripple"), std::string::npos) << plain.out;
}

TEST(BandDesignTest, StandardValuesAreGivenForBandDesigns) {
  const RunResult run = Designer({"butterworth", "3", "10", "50", "--band", "bandpass", "--upper-edge", "12",
                                  "--standard", "E12", "--format", "csv"});
  ASSERT_EQ(run.status, kExitDone) << run.err;
  const std::vector<std::string> lines = SplitLines(run.out);
  ASSERT_EQ(lines.front(), "ladder,position,arm,element,value,unit,E12");
  constexpr double kE12[] = {1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2};
  for (std::size_t i = 1; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    const std::vector<std::string> f = SplitCsv(lines[i]);
    ASSERT_EQ(f.size(), 7u);
    const double value = std::stod(f[4]);
    const double standard = std::stod(f[6]);
    // An E12 number, and no E12 number of its decade or the two beside it
    // nearer by ratio.
    const double decade = std::pow(10.0, std::floor(std::log10(value)));
    bool listed = false;
    for (const double scale : {decade / 10, decade, decade * 10}) {
      for (const double e : kE12) {
        listed = listed || std::abs(standard - e * scale) < 1e-9 * standard;
        EXPECT_LE(std::abs(std::log(standard / value)), std::abs(std::log(e * scale / value)) + 1e-12) << e * scale;
      }
    }
    EXPECT_TRUE(listed);
  }
}

TEST(BandDesignTest, RefusesWhatCannotBeDesigned) {
  const struct {
    std::vector<std::string_view> args;
    int status;
    std::string_view says;
  } cases[] = {
      {{"butterworth", "3", "10", "50", "--upper-edge", "12"}, kExitUsage, "--upper-edge is for --band bandpass"},
      {{"butterworth", "3", "10", "50", "--band", "highpass", "--bandwidth", "2"}, kExitUsage,
       "--bandwidth is for --band bandpass"},
      {{"butterworth", "3", "10", "50", "--band", "bandpass"}, kExitUsage, "needs --upper-edge MHZ or --bandwidth"},
      {{"butterworth", "3", "10", "50", "--band", "bandpass", "--upper-edge", "10"}, kExitUsage,
       "must lie above the lower one"},
      {{"butterworth", "3", "10", "50", "--band", "bandstop", "--upper-edge", "12", "--bandwidth", "2"}, kExitUsage,
       "exclude each other"},
      {{"butterworth", "3", "10", "50", "--band", "notch"}, kExitUsage, "unknown band"},
      {{"butterworth", "3", "10", "50", "--band", "bandstop", "--upper-edge", "12", "--coupled-resonator", "series"},
       kExitUsage, "--coupled-resonator is for --band bandpass only"},
      {{"elliptic", "3", "10", "50", "--ripple", "0.1", "--stopband-db", "30", "--band", "bandpass", "--upper-edge",
        "12", "--coupled-resonator", "series"},
       kExitUsage, "all-pole"},
      {{"butterworth", "3", "10", "50", "--band", "bandpass", "--upper-edge", "12", "--resonator-inductance", "1"},
       kExitUsage, "--resonator-inductance needs --coupled-resonator"},
      // A wide band: the couplings take more than the resonator's C0.
      {{"butterworth", "3", "10", "50", "--band", "bandpass", "--upper-edge", "30", "--coupled-resonator", "series",
        "--resonator-inductance", "2"},
       kExitUsage, "resonator"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.says));
    const RunResult run = Designer(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace vornel::cli
