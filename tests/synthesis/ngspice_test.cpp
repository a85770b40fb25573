// SPDX-License-Identifier: GPL-3.0-or-later
// Synthesised ladders in a real simulator: each is scaled to 10 MHz the way
// the window scales its tables (ω = f ÷ (1 ÷ 6.28)), written as a netlist by
// the test itself, and swept by ngspice. The half-power point must sit at
// f × 6.28 ÷ 2π, and with unequal ends the DC loss must be the mismatch loss.

#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "synthesis/prototype.h"
#include "tests/support/ngspice.h"

namespace vornel::synthesis {
namespace {

using vornel::testing::TempDir;

constexpr double kMegahertz = 10;
const double kOmega = kMegahertz / (1 / 6.28);  // Mrad/s, as the window computes it
const double kCutoffHz = kMegahertz * 1e6 * 6.28 / (2 * std::numbers::pi);
const double kHalfPowerDb = 10 * std::log10(2.0);

struct Case {
  Family family;
  int order;
  double source_ohms;
  double load_ohms;
  Ladder ladder;
};

std::string CaseName(const Case& c) {
  std::ostringstream name;
  name << (c.family == Family::Bessel ? "Bessel" : "Gaussian") << c.order << "_" << c.source_ohms << "ohmInto"
       << c.load_ohms << "ohm_" << (c.ladder == Ladder::SeriesFirst ? "SeriesFirst" : "ShuntFirst");
  return name.str();
}

void PrintTo(const Case& c, std::ostream* os) { *os << CaseName(c); }

// The netlist of one prototype, scaled to `source_ohms` and 10 MHz:
// L [µH] = g·R ÷ ω and C [pF] = g ÷ (ω·R)·1e6 with ω in Mrad/s and R the
// source resistance. A 1 V AC source drives the ladder; the last node is the load's.
std::string Netlist(const Case& c, const Prototype& prototype, const std::string& data_path) {
  std::ostringstream deck;
  deck.precision(17);
  deck << "* " << CaseName(c) << "\n";
  deck << "V1 in 0 DC 0 AC 1\n";
  deck << "RS in n0 " << c.source_ohms << "\n";
  int node = 0;
  for (std::size_t k = 0; k < prototype.g.size(); ++k) {
    const bool series = (c.ladder == Ladder::SeriesFirst) == (k % 2 == 0);
    const double g = prototype.g[k];
    if (series) {
      deck << "L" << k + 1 << " n" << node << " n" << node + 1 << " " << g * c.source_ohms / kOmega << "u\n";
      ++node;
    } else {
      deck << "C" << k + 1 << " n" << node << " 0 " << g / (kOmega * c.source_ohms) * 1e6 << "p\n";
    }
  }
  deck << "RL n" << node << " 0 " << c.load_ohms << "\n";
  deck << ".ac dec 1000 100 1e9\n.end\n";
  return vornel::testing::WithControl(
      deck.str(), "run\nset wr_singlescale\nwrdata " + data_path + " vm(n" + std::to_string(node) + ")\n");
}

struct Point {
  double hertz;
  double volts;  // |V_L ÷ V_S|
};

// ngspice's sweep of the netlist; empty when it cannot run.
std::vector<Point> Simulate(const std::string& netlist, const TempDir& dir) {
  if (!vornel::testing::RunNgspice(netlist, dir)) return {};
  std::vector<Point> points;
  for (const auto& row : vornel::testing::WrdataRows(dir.File("response.txt"), 2)) points.push_back({row[0], row[1]});
  return points;
}

// Where |V_L ÷ V_S|² first falls to half its value at the first point,
// interpolating the level in dB linearly against log frequency.
double HalfPowerFrequency(const std::vector<Point>& points) {
  const auto db = [](const Point& p) { return 20 * std::log10(p.volts); };
  const double target = db(points.front()) - kHalfPowerDb;
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (db(points[i]) > target) continue;
    const Point& a = points[i - 1];
    const Point& b = points[i];
    const double t = (db(a) - target) / (db(a) - db(b));
    return std::exp(std::log(a.hertz) + t * std::log(b.hertz / a.hertz));
  }
  return 0;
}

class SynthesisNgspiceTest : public ::testing::TestWithParam<Case> {};

TEST_P(SynthesisNgspiceTest, CutoffAndPassbandLevelAreTheDesigns) {
  const Case c = GetParam();
  const Expected<Prototype> result = Synthesize(c.family, c.order, c.load_ohms / c.source_ohms, c.ladder);
  const auto* prototype = result ? &*result : nullptr;
  ASSERT_NE(prototype, nullptr) << result.error().message;

  const TempDir dir;
  const std::vector<Point> points = Simulate(Netlist(c, *prototype, dir.File("response.txt")), dir);
  ASSERT_EQ(points.size(), 7001u) << "seven decades at 1000 points each";

  // |S21|² = (4·RS ÷ RL)·|V_L ÷ V_S|²; at 100 Hz the ladder is at its DC level.
  const double dc_s21 = 4 * c.source_ohms / c.load_ohms * points.front().volts * points.front().volts;
  const double dc_loss_db = -10 * std::log10(dc_s21);
  const double sum = c.source_ohms + c.load_ohms;
  const double mismatch_db = 10 * std::log10(sum * sum / (4 * c.source_ohms * c.load_ohms));
  EXPECT_NEAR(dc_loss_db, mismatch_db, 0.001);

  const double cutoff = HalfPowerFrequency(points);
  EXPECT_NEAR(cutoff / kCutoffHz, 1.0, 0.001) << cutoff << " Hz";
  std::printf("%s: cut-off %.6g Hz (%+.4f %%), DC loss %.5f dB (mismatch %.5f dB)\n", CaseName(c).c_str(),
              cutoff, 100 * (cutoff / kCutoffHz - 1), dc_loss_db, mismatch_db);
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const Family family : {Family::Bessel, Family::Gaussian}) {
    // Every synthesised order the work item names, equal ends, both ladders.
    for (const int order : {12, 16, 20}) {
      for (const Ladder ladder : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
        cases.push_back({family, order, 50, 50, ladder});
      }
    }
    // A 200-ohm source into 50 ohms, and 50 ohms into 200 in both ladders of
    // an odd order: the shunt-first one is the mirror image.
    cases.push_back({family, 12, 200, 50, Ladder::ShuntFirst});
    cases.push_back({family, 7, 50, 200, Ladder::SeriesFirst});
    cases.push_back({family, 7, 50, 200, Ladder::ShuntFirst});
    cases.push_back({family, 20, 500, 50, Ladder::ShuntFirst});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Synthesised, SynthesisNgspiceTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return CaseName(info.param); });

}  // namespace
}  // namespace vornel::synthesis
