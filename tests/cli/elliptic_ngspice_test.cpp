// SPDX-License-Identifier: GPL-3.0-or-later
// Elliptic low-pass netlists in ngspice: every notch the design prints is a
// notch of the simulated ladder to 0.01 %, and the stop band's least
// attenuation, read off ngspice's sweeps from the pass band's peak, is the
// asked one (with the stop-band edge given: the printed one, which is also
// the loss at that edge) to 0.01 dB.
//
// Each test records what it measured (worst_notch_offset_percent,
// stopband_error_db) as properties of its --gtest_output=xml report.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <complex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "cli/designer.h"
#include "tests/support/json.h"
#include "tests/support/ngspice.h"

namespace vornel::cli {
namespace {

using vornel::testing::Json;
using vornel::testing::Member;
using vornel::testing::ParseJson;
using vornel::testing::RunNgspice;
using vornel::testing::TempDir;
using vornel::testing::WithControl;
using vornel::testing::WrdataRows;

// A frequency in MHz as ngspice reads it in hertz, to its last digit and
// whatever the locale.
std::string Hz(double mhz) {
  std::array<char, 32> text{};
  const auto end = std::to_chars(text.data(), text.data() + text.size(), mhz * 1e6).ptr;
  return std::string(text.data(), end);
}

// An ngspice linear sweep of `points` from `from` to `to` MHz, written to
// `file` (appended to what is there) as frequency and `vectors`.
std::string Sweep(int points, double from, double to, const std::string& file, std::string_view vectors) {
  return "ac lin " + std::to_string(points) + " " + Hz(from) + " " + Hz(to) + "\nwrdata " + file + " " +
         std::string(vectors) + "\n";
}

// `x` in three significant digits, for the test's report.
std::string Figure(double x) {
  std::array<char, 32> text{};
  const auto end = std::to_chars(text.data(), text.data() + text.size(), x, std::chars_format::scientific, 2).ptr;
  return std::string(text.data(), end);
}

// Full precision, one frequency column, and every wrdata appending.
constexpr std::string_view kSettings = "set numdgt=15\nset wr_singlescale\nset appendwrite\n";

struct EllipticDesign {
  std::string_view name;
  std::vector<std::string_view> args;  // FREQ_MHZ 10 and 50 ohms unless --load says
};

// clang-format off
const EllipticDesign kDesigns[] = {
    {"Order3",           {"elliptic", "3", "10", "50", "--ripple", "0.1", "--stopband-db", "30"}},
    {"Order5",           {"elliptic", "5", "10", "50", "--ripple", "0.1", "--stopband-db", "40"}},
    {"Order5Ripple1",    {"elliptic", "5", "10", "50", "--ripple", "1", "--stopband-db", "60"}},
    {"Order7",           {"elliptic", "7", "10", "50", "--ripple", "0.5", "--stopband-db", "60"}},
    {"Order9",           {"elliptic", "9", "10", "50", "--ripple", "0.05", "--stopband-db", "80"}},
    {"Order6TypeBLoad",  {"elliptic", "6", "10", "50", "--ripple", "0.2", "--stopband-db", "50", "--even-type", "b",
                          "--load", "100"}},
    {"Order6TypeC",      {"elliptic", "6", "10", "50", "--ripple", "0.2", "--stopband-db", "50", "--even-type", "c"}},
    {"Order5EdgeGiven",  {"elliptic", "5", "10", "50", "--ripple", "0.1", "--stopband-edge", "13"}},
};
// clang-format on

// A design by its name, in gtest's and ctest's test lists.
void PrintTo(const EllipticDesign& design, std::ostream* out) { *out << design.name; }

using EllipticCase = std::tuple<EllipticDesign, std::string_view>;

class EllipticNgspiceTest : public ::testing::TestWithParam<EllipticCase> {};

// The value that follows `option` in `args`.
std::optional<std::string_view> OptionValue(const std::vector<std::string_view>& args, std::string_view option) {
  const auto at = std::find(args.begin(), args.end(), option);
  if (at == args.end() || at + 1 == args.end()) return std::nullopt;
  return *(at + 1);
}

TEST_P(EllipticNgspiceTest, NotchesAndStopBandAreThePrintedOnes) {
  const auto& [design, ladder] = GetParam();
  std::vector<std::string_view> args = design.args;
  args.insert(args.end(), {"--ladder", ladder});
  const double f = std::stod(std::string(args[2]));
  const std::optional<std::string_view> asked_db = OptionValue(args, "--stopband-db");
  const bool equal_ends = !OptionValue(args, "--load");

  std::vector<std::string_view> json_args = args;
  json_args.insert(json_args.end(), {"--format", "json"});
  const RunResult json_run = RunDesigner(json_args);
  ASSERT_EQ(json_run.status, kExitDone) << json_run.err;
  const std::optional<Json> read = ParseJson(json_run.out);
  ASSERT_TRUE(read.has_value());
  const double edge = Member(*read, "stopband_edge_mhz").get<double>();
  const double least = Member(*read, "least_stopband_db").get<double>();
  const std::vector<double> notches = Member(*read, "notches_mhz").get<std::vector<double>>();
  ASSERT_FALSE(notches.empty());

  args.push_back("--spice");
  const RunResult netlist = RunDesigner(args);
  ASSERT_EQ(netlist.status, kExitDone) << netlist.err;

  // First run: three points about each notch, 0.01 % apart; the pass band;
  // and the stop band, 20000 points a decade, from its edge to ten times
  // the last notch, beyond which the level only falls.
  const TempDir dir;
  const std::string at_notches = dir.File("notches.txt"), pass = dir.File("pass.txt"),
                    stop = dir.File("stop.txt");
  std::string commands(kSettings);
  // At a notch V(out) may come out as exactly 0, which vdb refuses: the
  // levels there are worked out here.
  for (const double z : notches) commands += Sweep(3, z * (1 - 1e-4), z * (1 + 1e-4), at_notches, "vr(out) vi(out)");
  commands += Sweep(4001, f / 1000, f, pass, "vdb(out)");
  commands += "ac dec 20000 " + Hz(edge) + " " + Hz(10 * notches.back()) + "\nwrdata " + stop + " vdb(out)\n";
  ASSERT_TRUE(RunNgspice(WithControl(netlist.out, commands), dir)) << netlist.out;

  // a. Each notch: the level at it below the levels 0.01 % to each side.
  // V(out) runs through zero linearly there, so its complex values at the
  // notch and above it place ngspice's zero, whose offset is recorded.
  const auto around = WrdataRows(at_notches, 3);
  ASSERT_EQ(around.size(), 3 * notches.size());
  const auto magnitude = [](const std::vector<double>& row) { return std::hypot(row[1], row[2]); };
  double worst_offset = 0;
  for (std::size_t i = 0; i < notches.size(); ++i) {
    SCOPED_TRACE(notches[i]);
    const auto& below = around[3 * i];
    const auto& at = around[3 * i + 1];
    const auto& above = around[3 * i + 2];
    EXPECT_NEAR(at[0], notches[i] * 1e6, 1e-9 * at[0]);
    EXPECT_LT(magnitude(at), magnitude(below));
    EXPECT_LT(magnitude(at), magnitude(above));
    const std::complex<double> v0(at[1], at[2]), v2(above[1], above[2]);
    const double zero = (at[0] - v0 * (above[0] - at[0]) / (v2 - v0)).real();
    const double offset = zero / (notches[i] * 1e6) - 1;
    EXPECT_LT(std::abs(offset), 1e-4);
    worst_offset = std::max(worst_offset, std::abs(offset));
  }

  // b. Second run: each sweep's maxima refined, 201 points across the two
  // steps about it: the pass band's highest, and every stop-band maximum
  // within 1 dB of the sweep's highest.
  const auto pass_rows = WrdataRows(pass, 2);
  const auto stop_rows = WrdataRows(stop, 2);
  ASSERT_EQ(pass_rows.size(), 4001u);
  ASSERT_GT(stop_rows.size(), 20000u);
  const auto level = [](const std::vector<double>& row) { return row[1]; };
  const auto highest = [&](const std::vector<std::vector<double>>& rows) {
    double h = -1e300;
    for (const auto& row : rows) h = std::max(h, level(row));
    return h;
  };
  const std::string pass_fine = dir.File("pass_fine.txt"), stop_fine = dir.File("stop_fine.txt");
  std::string refine(kSettings);
  const auto top = std::max_element(pass_rows.begin(), pass_rows.end(),
                                    [&](const auto& a, const auto& b) { return level(a) < level(b); });
  const std::size_t t = static_cast<std::size_t>(top - pass_rows.begin());
  refine += Sweep(201, pass_rows[t == 0 ? 0 : t - 1][0] / 1e6,
                  pass_rows[std::min(t + 1, pass_rows.size() - 1)][0] / 1e6, pass_fine, "vdb(out)");
  const double coarse = highest(stop_rows);
  int maxima = 0;
  for (std::size_t i = 1; i + 1 < stop_rows.size(); ++i) {
    if (level(stop_rows[i]) > level(stop_rows[i - 1]) && level(stop_rows[i]) >= level(stop_rows[i + 1]) &&
        level(stop_rows[i]) > coarse - 1) {
      refine += Sweep(201, stop_rows[i - 1][0] / 1e6, stop_rows[i + 1][0] / 1e6, stop_fine, "vdb(out)");
      ++maxima;
    }
  }
  // Between the notches and beyond the last one.
  EXPECT_EQ(maxima, static_cast<int>(notches.size()));
  ASSERT_TRUE(RunNgspice(WithControl(netlist.out, refine), dir)) << netlist.out;
  const double peak = highest(WrdataRows(pass_fine, 2));
  // The stop band's highest: its edge, where it starts, or a maximum.
  const double largest = std::max(level(stop_rows.front()), highest(WrdataRows(stop_fine, 2)));
  const double attenuation = peak - largest;
  if (equal_ends) {
    EXPECT_NEAR(peak, 0, 1e-4);
  }
  double error = std::abs(attenuation - least);
  EXPECT_NEAR(attenuation, least, 0.01);
  if (asked_db) {
    EXPECT_NEAR(attenuation, std::stod(std::string(*asked_db)), 0.01);
  } else {
    // The edge given: the loss at it is the printed attenuation.
    EXPECT_NEAR(peak - level(stop_rows.front()), least, 0.01);
    error = std::max(error, std::abs(peak - level(stop_rows.front()) - least));
  }
  RecordProperty("worst_notch_offset_percent", Figure(worst_offset * 100));
  RecordProperty("stopband_error_db", Figure(error));
}

INSTANTIATE_TEST_SUITE_P(Designs, EllipticNgspiceTest,
                         ::testing::Combine(::testing::ValuesIn(kDesigns),
                                            ::testing::Values(std::string_view("shunt-first"),
                                                              std::string_view("series-first"))),
                         [](const ::testing::TestParamInfo<EllipticCase>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == "shunt-first" ? "MinimumInductor" : "MinimumCapacitor");
                         });

}  // namespace
}  // namespace vornel::cli
