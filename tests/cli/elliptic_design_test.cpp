// SPDX-License-Identifier: GPL-3.0-or-later
// Elliptic ladders through vornel-ladder: their options and refusals, the
// arms the outputs name, and the printed values analysed anew here, with a
// chain-matrix product of the test's own, against what an elliptic filter
// must do: the ripple at the asked edge, notches where the LC pairs resonate,
// and the asked stop-band attenuation as the stop band's least.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "cli/designer.h"
#include "tests/support/json.h"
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

TEST(EllipticDesignTest, BothLaddersRealiseTheAskedResponse) {
  const struct {
    std::vector<std::string_view> args;
    double ripple_db;
    double stopband_db;  // the asked least, or 0 when the edge was given
    double stopband_mhz;
  } cases[] = {
      {{"elliptic", "5", "10", "50", "--ripple", "0.1", "--stopband-db", "60"}, 0.1, 60, 0},
      {{"elliptic", "4", "7.1", "75", "--ripple", "0.5", "--stopband-db", "40"}, 0.5, 40, 0},
      {{"連立チェビシェフ", "7", "1", "600", "--ripple=0.2", "--stopband-edge=1.2"}, 0.2, 0, 1.2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.args[0]) + " " + std::string(c.args[1]));
    std::vector<std::string_view> args = c.args;
    args.push_back("--format=csv");
    const RunResult run = Designer(args);
    ASSERT_EQ(run.status, kExitDone) << run.err;
    const double f = std::stod(std::string(c.args[2]));  // MHz
    const double r = std::stod(std::string(c.args[3]));
    for (const std::string ladder : {"series-first", "shunt-first"}) {
      SCOPED_TRACE(ladder);
      const std::vector<Arm> arms = PrintedArms(run.out, ladder);
      ASSERT_FALSE(arms.empty());
      // The edge: the loss there is the ripple, and never more below it.
      EXPECT_NEAR(GainDb(arms, r, f), -c.ripple_db, 1e-7);
      for (int i = 1; i < 200; ++i) EXPECT_GE(GainDb(arms, r, f * i / 200.0), -c.ripple_db - 1e-7);
      // Each LC pair's resonance is a notch, none within the passband.
      std::vector<double> notches;
      for (const Arm& arm : arms) {
        if (arm.l > 0 && arm.c > 0) notches.push_back(1e-6 / (2 * std::numbers::pi * std::sqrt(arm.l * arm.c)));
      }
      ASSERT_EQ(notches.size(), static_cast<std::size_t>((std::stoi(std::string(c.args[1])) - 1) / 2));
      for (const double notch : notches) {
        EXPECT_GT(notch, f);
        EXPECT_LT(GainDb(arms, r, notch * (1 + 1e-9)), -100);
      }
      // The stop band's least, sampled finely from its start (the asked
      // edge, or the lowest notch) to twenty times that: the asked
      // attenuation, or with the edge given the loss at that edge.
      // (Just above a notch: at it the lossless arm's impedance is infinite.)
      const double from = c.stopband_mhz > 0 ? c.stopband_mhz
                                             : *std::min_element(notches.begin(), notches.end()) * (1 + 1e-9);
      double least = 1e9;
      for (int i = 0; i <= 20000; ++i) least = std::min(least, -GainDb(arms, r, from * std::pow(20.0, i / 20000.0)));
      const double asked = c.stopband_mhz > 0 ? -GainDb(arms, r, from) : c.stopband_db;
      EXPECT_NEAR(least, asked, 0.01);
      if (c.stopband_mhz == 0) {
        EXPECT_GE(-GainDb(arms, r, from), c.stopband_db);
      }
    }
  }
}

TEST(EllipticDesignTest, OutputsNameEachArm) {
  const RunResult table = Designer({"elliptic", "3", "10", "50", "--ripple", "0.1", "--stopband-db", "30",
                                    "--ladder", "shunt-first"});
  ASSERT_EQ(table.status, kExitDone) << table.err;
  const std::vector<std::string> lines = SplitLines(table.out);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_TRUE(lines[0].starts_with("elliptic order 3, 0.1 dB ripple, 30 dB stop band, synthesised, 10 MHz, 50 Ω; "
                                   "scaled by ω = 2π × f, the ripple edge at 10 MHz"))
      << lines[0];
  // The minimum-inductor ladder: C1, the notch L2 ‖ C2, C3.
  const std::vector<std::vector<std::string>> rows = {
      {"shunt-first", "1", "shunt", "C"},
      {"shunt-first", "2", "series parallel-LC", "L"},
      {"shunt-first", "2", "series parallel-LC", "C"},
      {"shunt-first", "3", "shunt", "C"},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_NE(lines[2 + i].find(rows[i][2]), std::string::npos) << lines[2 + i];
    EXPECT_TRUE(lines[2 + i].starts_with(rows[i][0])) << lines[2 + i];
  }

  const RunResult json = Designer({"elliptic", "4", "10", "50", "--ripple", "0.1", "--stopband-db", "30",
                                   "--format", "json", "--standard", "E24"});
  ASSERT_EQ(json.status, kExitDone) << json.err;
  const std::optional<Json> read = ParseJson(json.out);
  ASSERT_TRUE(read.has_value());
  const Json& parsed = *read;
  EXPECT_EQ(Member(parsed, "family").get<std::string>(), "elliptic");
  EXPECT_EQ(Member(parsed, "stopband_db").get<double>(), 30);
  EXPECT_EQ(Member(parsed, "even_type").get<std::string>(), "c");
  EXPECT_NE(Member(parsed, "response").get<std::string>().find("F(ω) = c·Π(ω² − a_i²)/Π(ω² − b_j²)"), std::string::npos)
      << Member(parsed, "response").get<std::string>();
  int pairs = 0;
  for (const Json& e : Member(parsed, "elements")) {
    const std::string arm = Member(e, "arm").get<std::string>();
    pairs += arm == "series parallel-LC" || arm == "shunt series-LC";
    EXPECT_TRUE(Member(e, "standard").is_number());
  }
  EXPECT_EQ(pairs, 2 * 2 * 1);  // each ladder one notch, two parts each
  for (const Json& p : Member(parsed, "prototypes")) EXPECT_EQ(Member(p, "arms").size(), 4u);
}

TEST(EllipticDesignTest, RefusedInputsAreUsageErrors) {
  const struct {
    std::vector<std::string_view> args;
    std::string error;
  } cases[] = {
      {{"elliptic", "5", "10", "50", "--stopband-db", "40"}, "elliptic needs --ripple DB, from 0.01 to 3"},
      {{"elliptic", "5", "10", "50", "--ripple", "0.1"}, "elliptic needs one of --stopband-db DB and --stopband-edge MHZ"},
      {{"elliptic", "5", "10", "50", "--ripple", "0.1", "--stopband-db", "40", "--stopband-edge", "15"},
       "elliptic needs one of --stopband-db DB and --stopband-edge MHZ"},
      {{"butterworth", "5", "10", "50", "--stopband-db", "40"}, "--stopband-db is for elliptic only, not butterworth"},
      {{"bessel", "5", "10", "50", "--even-type", "b"}, "--even-type is for elliptic only, not bessel"},
      {{"elliptic", "4", "10", "50", "--ripple", "0.1", "--stopband-db", "40", "--even-type", "a"},
       "unknown even-order type 'a': b or c"},
      {{"elliptic", "16", "10", "50", "--ripple", "0.1", "--stopband-db", "40"}, "elliptic orders run from 2 to 15"},
      {{"elliptic", "5", "10", "50", "--ripple", "0.1", "--stopband-db", "250"},
       "--stopband-db must be an attenuation above the ripple, up to 200 dB, not '250'"},
      {{"elliptic", "5", "10", "50", "--ripple", "0.1", "--stopband-db", "40", "--band-edge", "ripple"},
       "--band-edge is for chebyshev only: an elliptic edge is its ripple edge"},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string_view a : c.args) line += std::string(a) + " ";
    SCOPED_TRACE(line);
    const RunResult run = Designer(c.args);
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_TRUE(run.out.empty());
    EXPECT_TRUE(run.err.starts_with("vornel-ladder: " + c.error + "\n")) << run.err;
  }
  // A stop-band edge at or below the passband edge is the synthesis's to refuse.
  const RunResult low = Designer({"elliptic", "5", "10", "50", "--ripple", "0.1", "--stopband-edge", "9"});
  EXPECT_NE(low.status, kExitDone);
  EXPECT_TRUE(low.out.empty());
}

}  // namespace
}  // namespace vornel::cli
