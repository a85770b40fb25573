// SPDX-License-Identifier: GPL-3.0-or-later
// The exported netlists in a real simulator: ngspice sweeps each ladder and
// the measured response must show the cut-off the design promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "calc/plans.h"
#include "design/design.h"
#include "tests/support/ngspice.h"

namespace vornel {
namespace {

using testing::ProcessResult;
using testing::RunProcess;
using testing::TempDir;

constexpr double kMegahertz = 10;
// The design scales by ω = 6.28 f, so its true cut-off lies a little below f.
const double kCutoffHz = kMegahertz * 1e6 * 6.28 / (2 * std::numbers::pi);
constexpr double kHalfPowerDb = 3.0103;

struct Point {
  double hertz;
  double db;  // level at the load; 0 dB is the matched passband level
};

// The netlist vornel-ladder prints for one ladder of one plan.
std::string ExportNetlist(const LadderPlan& plan, Ladder ladder, bool e24, const TempDir& dir) {
  std::vector<std::string> args{VORNEL_LADDER_PATH,
                                "--spice",
                                "--ladder",
                                std::string(LadderName(ladder)),
                                std::string(FamilyName(plan.family)),
                                std::to_string(plan.order),
                                "10",
                                "50"};
  if (e24) args.insert(args.begin() + 1, {"--standard", "E24"});
  const ProcessResult result = RunProcess(args, dir);
  EXPECT_EQ(result.status, 0) << result.err;
  return result.out;
}

// Runs the netlist in ngspice in batch mode and returns its sweep. The
// measurement commands go into the test's own copy, just before ".end".
// With `dc_db`, a second sweep at 1 Hz gives the level at the load there.
std::vector<Point> Simulate(const std::string& netlist, const TempDir& dir,
                            double* dc_db = nullptr) {
  const std::string data = dir.File("response.txt");
  const std::string dc_data = dir.File("dc.txt");
  const std::string commands = "run\nset wr_singlescale\nwrdata " + data + " vdb(out)\n" +
                               (dc_db != nullptr ? "ac lin 2 1 2\nwrdata " + dc_data + " vdb(out)\n" : "");
  if (!testing::RunNgspice(testing::WithControl(netlist, commands), dir)) return {};

  std::vector<Point> points;
  for (const auto& row : testing::WrdataRows(data, 2)) points.push_back({row[0], row[1]});
  EXPECT_EQ(points.size(), 801u) << "four decades at 200 points each";
  if (dc_db != nullptr) {
    const auto dc = testing::WrdataRows(dc_data, 2);
    *dc_db = dc.empty() ? std::nan("") : dc.front()[1];
    EXPECT_FALSE(dc.empty()) << "no level at 1 Hz";
  }
  return points;
}

// Frequency where the level first falls `drop` dB below the first point,
// interpolated linearly against log frequency; NaN if it never does.
double FallFrequency(const std::vector<Point>& points, double drop) {
  if (points.empty()) return std::nan("");
  const double target = points.front().db - drop;
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (points[i].db > target) continue;
    const Point& a = points[i - 1];
    const Point& b = points[i];
    const double t = (a.db - target) / (a.db - b.db);
    return std::exp(std::log(a.hertz) + t * (std::log(b.hertz) - std::log(a.hertz)));
  }
  return std::nan("");
}

// The level at `hertz`, interpolated linearly against log frequency.
double LevelAt(const std::vector<Point>& points, double hertz) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (points[i].hertz < hertz) continue;
    const Point& a = points[i - 1];
    const Point& b = points[i];
    const double t = std::log(hertz / a.hertz) / std::log(b.hertz / a.hertz);
    return a.db + t * (b.db - a.db);
  }
  return std::nan("");
}

struct Case {
  const LadderPlan* plan;
  Ladder ladder;
};

std::string CaseName(const Case& c) {
  return std::string(FamilyName(c.plan->family)) + " order " + std::to_string(c.plan->order) +
         " " + std::string(LadderName(c.ladder));
}

void PrintTo(const Case& c, std::ostream* os) { *os << CaseName(c); }

std::vector<Case> LaddersOf(std::span<const LadderPlan> plans) {
  std::vector<Case> cases;
  for (const LadderPlan& plan : plans) {
    for (const Ladder ladder : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
      if (Fills(plan.ladders, ladder)) cases.push_back({&plan, ladder});
    }
  }
  return cases;
}

std::vector<Case> PrototypeLadders() {
  std::vector<Case> cases = LaddersOf(BesselPlans());
  for (const Case& c : LaddersOf(GaussianPlans())) cases.push_back(c);
  return cases;
}

std::string TestName(const ::testing::TestParamInfo<Case>& info) {
  return CommandName(info.param.plan->button) +
         (info.param.ladder == Ladder::SeriesFirst ? "_SeriesFirst" : "_ShuntFirst");
}

class PrototypeCutoffTest : public ::testing::TestWithParam<Case> {};

// Bessel and Gaussian ladders are 3.01 dB down at ω = 6.28 f.
TEST_P(PrototypeCutoffTest, HalfPowerPointIsTheDesignCutoff) {
  const TempDir dir;
  const auto points = Simulate(ExportNetlist(*GetParam().plan, GetParam().ladder, false, dir), dir);
  ASSERT_FALSE(points.empty());
  EXPECT_NEAR(points.front().db, 0.0, 0.01) << "a matched, lossless ladder passes low frequencies";
  const double measured = FallFrequency(points, kHalfPowerDb);
  EXPECT_NEAR(measured / kCutoffHz, 1.0, 0.001) << measured << " Hz";
  RecordProperty("cutoff_hz", std::to_string(measured));
}

INSTANTIATE_TEST_SUITE_P(BesselAndGaussian, PrototypeCutoffTest,
                         ::testing::ValuesIn(PrototypeLadders()), TestName);

class ConstantKResponseTest : public ::testing::TestWithParam<Case> {};

TEST_P(ConstantKResponseTest, PassesHalfTheCutoffAndStopsTwice) {
  const TempDir dir;
  const auto points = Simulate(ExportNetlist(*GetParam().plan, GetParam().ladder, false, dir), dir);
  ASSERT_FALSE(points.empty());
  double worst_pass_loss = 0;
  for (const Point& p : points) {
    if (p.hertz <= kMegahertz * 1e6 / 2) worst_pass_loss = std::max(worst_pass_loss, -p.db);
  }
  worst_pass_loss = std::max(worst_pass_loss, -LevelAt(points, kMegahertz * 1e6 / 2));
  EXPECT_LT(worst_pass_loss, 3.0);
  EXPECT_GT(-LevelAt(points, kMegahertz * 1e6 * 2), 6.0);
}

INSTANTIATE_TEST_SUITE_P(ConstantK, ConstantKResponseTest,
                         ::testing::ValuesIn(LaddersOf(ConstantKPlans())), TestName);

// Rounding every part to E24 moves the cut-off, by how much is worth knowing:
// every Bessel and Gaussian ladder stays within 10 %, and the worst is printed.
TEST(StandardValueCutoffTest, E24PartsKeepTheCutoffWithinTenPercent) {
  double worst = 0;
  std::string worst_case;
  for (const Case& c : PrototypeLadders()) {
    SCOPED_TRACE(CaseName(c));
    const TempDir dir;
    const auto points = Simulate(ExportNetlist(*c.plan, c.ladder, true, dir), dir);
    ASSERT_FALSE(points.empty());
    const double shift = FallFrequency(points, kHalfPowerDb) / kCutoffHz - 1;
    EXPECT_LT(std::fabs(shift), 0.10) << shift;
    if (!(std::fabs(shift) <= std::fabs(worst))) {
      worst = shift;
      worst_case = CaseName(c);
    }
  }
  char figure[32];
  std::snprintf(figure, sizeof figure, "%+.2f %%", 100 * worst);
  RecordProperty("worst_e24_shift", std::string(figure) + " (" + worst_case + ")");
  std::printf("worst E24 cut-off shift at 10 MHz, 50 ohms: %s, %s\n", figure, worst_case.c_str());
}

struct SynthesisedCase {
  std::string family;
  int order;
  int source_ohms;
  int load_ohms;
};

std::string SynthesisedName(const SynthesisedCase& c) {
  return c.family + std::to_string(c.order) + "_" + std::to_string(c.source_ohms) + "ohmInto" +
         std::to_string(c.load_ohms) + "ohm";
}

void PrintTo(const SynthesisedCase& c, std::ostream* os) { *os << SynthesisedName(c); }

// Synthesised ladders as vornel-ladder writes them, the first ladder it
// prints: the half-power point is the design's cut-off, and at 1 Hz the
// ladder loses exactly the mismatch loss 10·log10((RS + RL)² ÷ (4·RS·RL)) of
// the power the source offers, (2 V)² ÷ (4·RS).
class SynthesisedNetlistTest : public ::testing::TestWithParam<SynthesisedCase> {};

TEST_P(SynthesisedNetlistTest, KeepsTheCutoffAndLosesTheMismatchLoss) {
  const SynthesisedCase& c = GetParam();
  const double source = c.source_ohms, load = c.load_ohms;
  const TempDir dir;
  const ProcessResult exported =
      RunProcess({VORNEL_LADDER_PATH, "--spice", c.family, std::to_string(c.order), "10",
                  std::to_string(c.source_ohms), "--load", std::to_string(c.load_ohms)},
                 dir);
  ASSERT_EQ(exported.status, 0) << exported.err;
  double dc_db = 0;
  const auto points = Simulate(exported.out, dir, &dc_db);
  ASSERT_FALSE(points.empty());
  // P_load ÷ P_available = (V² ÷ RL) ÷ (1 ÷ RS), V² = 10^(dB ÷ 10).
  const double dc_loss_db = 10 * std::log10(load / source) - dc_db;
  const double mismatch_db = 10 * std::log10((source + load) * (source + load) / (4 * source * load));
  EXPECT_NEAR(dc_loss_db, mismatch_db, 0.001);
  const double measured = FallFrequency(points, kHalfPowerDb);
  EXPECT_NEAR(measured / kCutoffHz, 1.0, 0.001) << measured << " Hz";
  std::printf("%s: cut-off %.6g Hz (%+.4f %%), DC loss %.5f dB (mismatch %.5f dB)\n",
              SynthesisedName(c).c_str(), measured, 100 * (measured / kCutoffHz - 1), dc_loss_db,
              mismatch_db);
}

// Order 12 from 200 ohms into 50 (shunt-first, the only ladder that realises
// it), order 20 with equal ends, and a window order with unequal ends.
INSTANTIATE_TEST_SUITE_P(BesselAndGaussian, SynthesisedNetlistTest,
                         ::testing::Values(SynthesisedCase{"bessel", 12, 200, 50},
                                           SynthesisedCase{"gaussian", 12, 200, 50},
                                           SynthesisedCase{"bessel", 20, 50, 50},
                                           SynthesisedCase{"gaussian", 20, 50, 50},
                                           SynthesisedCase{"bessel", 9, 50, 100},
                                           SynthesisedCase{"gaussian", 9, 50, 100}),
                         [](const auto& info) { return SynthesisedName(info.param); });

// Butterworth, Chebyshev and Legendre ladders as vornel-ladder writes them,
// scaled by ω = 2π·f so that their band edge lies at f itself: ngspice
// finds the edge within 0.01 % of f (the half-power point, or Chebyshev's
// ripple edge where the loss last equals the ripple), Chebyshev's passband
// ripple within 0.001 dB of the asked one, and at 1 Hz the mismatch loss
// 10·log10((RS + RL)² ÷ (4·RS·RL)) within 0.001 dB. Levels are the power
// gain P_load ÷ P_available = |V(out)|² · RS ÷ RL of the 2 V source.
struct AllPoleCase {
  std::string family;  // as named on the command line
  double ripple_db;    // Chebyshev's, else 0
  bool half_power;     // Chebyshev's --band-edge half-power
  int order;
  int source_ohms;
  int load_ohms;
  Ladder ladder;
};

std::string AllPoleName(const AllPoleCase& c) {
  std::string name = c.family;
  if (c.family == "chebyshev") {
    name += c.half_power ? "HalfPower" : "Ripple";
    name += std::to_string(static_cast<int>(c.ripple_db * 10)) + "tenthdB";
  }
  return name + std::to_string(c.order) + "_" + std::to_string(c.source_ohms) + "ohmInto" +
         std::to_string(c.load_ohms) + "ohm_" + (c.ladder == Ladder::SeriesFirst ? "SeriesFirst" : "ShuntFirst");
}

void PrintTo(const AllPoleCase& c, std::ostream* os) { *os << AllPoleName(c); }

// The least RL/RS ≥ 1 an even-order Chebyshev needs, coth²(β ÷ 4) with
// β = ln coth(ripple·ln 10 ÷ 40) (1 for every other response).
double LeastRatio(const AllPoleCase& c) {
  if (c.family != "chebyshev" || c.order % 2 == 1) return 1;
  const double beta = std::log(1 / std::tanh(c.ripple_db * std::log(10.0) / 40));
  const double coth = 1 / std::tanh(beta / 4);
  return coth * coth;
}

// Orders 3, 8 and 15, RL/RS of 1, 3 and 1/3, both ladders, wherever they
// realise the response: at even orders a ladder only on its own side of 1,
// and an even-order Chebyshev only beyond its least ratio.
std::vector<AllPoleCase> AllPoleCases() {
  const struct {
    std::string family;
    double ripple_db;
    bool half_power;
  } families[] = {{"butterworth", 0, false}, {"chebyshev", 0.5, false}, {"chebyshev", 1, true}, {"legendre", 0, false}};
  std::vector<AllPoleCase> cases;
  for (const auto& f : families) {
    for (const int order : {3, 8, 15}) {
      for (const auto& [rs, rl] : {std::pair{50, 50}, std::pair{50, 150}, std::pair{150, 50}}) {
        for (const Ladder ladder : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
          const AllPoleCase c{f.family, f.ripple_db, f.half_power, order, rs, rl, ladder};
          const double ratio = static_cast<double>(rl) / rs;
          if (order % 2 == 0) {
            if (ladder == Ladder::SeriesFirst ? ratio < 1 : ratio > 1) continue;
            if (std::max(ratio, 1 / ratio) < LeastRatio(c)) continue;
          }
          cases.push_back(c);
        }
      }
    }
  }
  return cases;
}

// The rows (hertz, dB) ngspice wrote to `path`.
std::vector<Point> Rows(const std::string& path) {
  std::vector<Point> points;
  for (const auto& row : testing::WrdataRows(path, 2)) points.push_back({row[0], row[1]});
  return points;
}

class AllPoleNetlistTest : public ::testing::TestWithParam<AllPoleCase> {};

TEST_P(AllPoleNetlistTest, BandEdgeRippleAndDcLevelAreTheDesigns) {
  const AllPoleCase& c = GetParam();
  const TempDir dir;
  std::vector<std::string> args{VORNEL_LADDER_PATH, "--spice", "--ladder", std::string(LadderName(c.ladder)),
                                c.family, std::to_string(c.order), "10", std::to_string(c.source_ohms),
                                "--load", std::to_string(c.load_ohms)};
  if (c.family == "chebyshev") {
    char ripple[16];
    std::snprintf(ripple, sizeof ripple, "%g", c.ripple_db);
    args.insert(args.end(), {"--ripple", ripple, "--band-edge", c.half_power ? "half-power" : "ripple"});
  }
  const ProcessResult exported = RunProcess(args, dir);
  ASSERT_EQ(exported.status, 0) << exported.err;

  const double edge_hz = kMegahertz * 1e6;
  const bool chebyshev = c.family == "chebyshev";
  // Chebyshev's ripple edge: f itself, or for a half-power edge f ÷
  // cosh(arccosh(1/ε) ÷ n), where ε²·Tn² reaches 1.
  const double epsilon = std::sqrt(std::pow(10.0, c.ripple_db / 10) - 1);
  const double ripple_edge_hz =
      chebyshev && c.half_power ? edge_hz / std::cosh(std::acosh(1 / epsilon) / c.order) : edge_hz;
  char commands[512];
  std::snprintf(commands, sizeof commands,
                "set wr_singlescale\nac lin 2 1 2\nwrdata %s vdb(out)\nac lin 2001 %.17g %.17g\nwrdata %s vdb(out)\n"
                "ac lin 20001 1 %.17g\nwrdata %s vdb(out)\n",
                dir.File("dc.txt").c_str(), 0.99 * edge_hz, 1.01 * edge_hz, dir.File("edge.txt").c_str(),
                ripple_edge_hz * (1 - 1e-6), dir.File("pass.txt").c_str());
  ASSERT_TRUE(testing::RunNgspice(testing::WithControl(exported.out, commands), dir));
  const std::vector<Point> dc = Rows(dir.File("dc.txt")), edge = Rows(dir.File("edge.txt")),
                           pass = Rows(dir.File("pass.txt"));
  ASSERT_FALSE(dc.empty()) << "no level at 1 Hz";
  ASSERT_GE(edge.size(), 2000u);
  ASSERT_GE(pass.size(), 20000u);

  const double source = c.source_ohms, load = c.load_ohms;
  const double to_gain = 10 * std::log10(source / load);  // vdb(out) to the power gain in dB
  const double mismatch_db = 10 * std::log10((source + load) * (source + load) / (4 * source * load));
  const double dc_error = (-(dc.front().db + to_gain)) - mismatch_db;
  EXPECT_NEAR(dc_error, 0, 0.001);

  double peak = -1e300, least = 1e300;
  for (const Point& p : pass) {
    peak = std::max(peak, p.db + to_gain);
    least = std::min(least, p.db + to_gain);
  }
  const double ripple_error = chebyshev ? (peak - least) - c.ripple_db : 0;
  EXPECT_NEAR(ripple_error, 0, 0.001) << "ripple " << peak - least << " dB";

  // The edge: where the gain falls through the peak less the ripple (the
  // ripple edge) or less 3.0103 dB (half power), interpolated linearly.
  const double drop = chebyshev && !c.half_power ? c.ripple_db : 10 * std::log10(2.0);
  const double target = peak - drop;
  double measured = std::nan("");
  for (std::size_t i = 1; i < edge.size(); ++i) {
    const double a = edge[i - 1].db + to_gain, b = edge[i].db + to_gain;
    if (a >= target && b < target) {
      measured = edge[i - 1].hertz + (a - target) / (a - b) * (edge[i].hertz - edge[i - 1].hertz);
    }
  }
  const double edge_error_percent = 100 * (measured / edge_hz - 1);
  EXPECT_NEAR(edge_error_percent, 0, 0.01) << measured << " Hz";
  std::printf("%s: band edge %+.2e %%, ripple %+.2e dB, DC %+.2e dB\n", AllPoleName(c).c_str(),
              edge_error_percent, ripple_error, dc_error);
}

INSTANTIATE_TEST_SUITE_P(ButterworthChebyshevLegendre, AllPoleNetlistTest, ::testing::ValuesIn(AllPoleCases()),
                         [](const auto& info) { return AllPoleName(info.param); });

// The largest frequency a netlist is written for: 100 × f × 2π just stays
// below the largest double, and at 1 ohm every value is a normal double.
// ngspice still sweeps it and finds the cut-off, if less precisely.
TEST(ExtremeNetlistTest, TheHighestSweepStillSimulates) {
  const TempDir dir;
  const ProcessResult exported =
      RunProcess({VORNEL_LADDER_PATH, "--spice", "bessel", "2", "2.86E299", "1"}, dir);
  ASSERT_EQ(exported.status, 0) << exported.err;
  const auto points = Simulate(exported.out, dir);
  ASSERT_FALSE(points.empty());
  EXPECT_NEAR(points.front().db, 0.0, 0.01);
  const double cutoff = 2.86E305 * 6.28 / (2 * std::numbers::pi);
  EXPECT_NEAR(FallFrequency(points, kHalfPowerDb) / cutoff, 1.0, 0.01);
}

}  // namespace
}  // namespace vornel
