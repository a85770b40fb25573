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
#include <optional>
#include <regex>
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
  EXPECT_TRUE(lines[1].starts_with("stop band from ")) << lines[1];
  // The minimum-inductor ladder: C1, the notch L2 ‖ C2, C3.
  const std::vector<std::vector<std::string>> rows = {
      {"shunt-first", "1", "shunt", "C"},
      {"shunt-first", "2", "series parallel-LC", "L"},
      {"shunt-first", "2", "series parallel-LC", "C"},
      {"shunt-first", "3", "shunt", "C"},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_NE(lines[3 + i].find(rows[i][2]), std::string::npos) << lines[3 + i];
    EXPECT_TRUE(lines[3 + i].starts_with(rows[i][0])) << lines[3 + i];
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

// The numbers of a table line, in the order they stand.
std::vector<double> NumbersOf(const std::string& line) {
  std::vector<double> numbers;
  const std::regex number(R"([0-9]+(\.[0-9]+)?(e[-+]?[0-9]+)?)");
  for (auto it = std::sregex_iterator(line.begin(), line.end(), number); it != std::sregex_iterator(); ++it) {
    numbers.push_back(std::stod(it->str()));
  }
  return numbers;
}

// The stop band an elliptic design prints: its notches are where the printed
// LC pairs resonate, its edge and attenuation the asked ones, and the printed
// ladder loses exactly the printed attenuation at the printed edge.
TEST(EllipticDesignTest, PrintedStopBandIsTheLaddersOwn) {
  const struct {
    std::vector<std::string_view> args;
    double asked_db;        // the asked attenuation, or 0 when the edge was given
    double asked_edge_mhz;  // the asked stop-band edge, or 0
    double peak_db;         // |S21|² at the pass band's peaks
  } cases[] = {
      {{"elliptic", "5", "10", "50", "--ripple", "0.1", "--stopband-db", "40"}, 40, 0, 0},
      {{"elliptic", "3", "1", "600", "--ripple", "1", "--stopband-db", "25"}, 25, 0, 0},
      {{"elliptic", "4", "10", "50", "--ripple", "0.5", "--stopband-db", "30"}, 30, 0, 0},
      // 50 into 100 ohms, type b: the peak is the ripple above the DC level,
      // which is the mismatch 10·log10(8/9).
      {{"elliptic", "6", "7.1", "50", "--ripple", "0.2", "--stopband-db", "50", "--even-type", "b", "--load", "100"},
       50, 0, 10 * std::log10(8.0 / 9) + 0.2},
      {{"elliptic", "7", "1", "600", "--ripple", "0.2", "--stopband-edge", "1.2"}, 0, 1.2, 0},
      {{"elliptic", "5", "10", "50", "--ripple", "0.1", "--stopband-db", "40", "--band", "highpass"}, 40, 0, 0},
      {{"elliptic", "5", "10", "50", "--ripple", "0.1", "--stopband-db", "40", "--band", "bandpass", "--upper-edge",
        "12"}, 40, 0, 0},
      {{"elliptic", "4", "7", "50", "--ripple", "0.5", "--stopband-db", "30", "--band", "bandstop", "--upper-edge",
        "7.3"}, 30, 0, 0},
  };
  for (const auto& c : cases) {
    std::string name;
    for (const std::string_view a : c.args) name += std::string(a) + " ";
    SCOPED_TRACE(name);
    std::vector<std::string_view> args = c.args;
    args.insert(args.end(), {"--format", "json"});
    const RunResult json_run = Designer(args);
    ASSERT_EQ(json_run.status, kExitDone) << json_run.err;
    const std::optional<Json> read = ParseJson(json_run.out);
    ASSERT_TRUE(read.has_value());
    const auto band_at = std::find(c.args.begin(), c.args.end(), "--band");
    const std::string_view band = band_at == c.args.end() ? "lowpass" : *(band_at + 1);
    // A band-pass or band-stop has two stop-band edges, and each of the
    // prototype's notches twice.
    const bool pair = band == "bandpass" || band == "bandstop";
    const std::vector<double> edges =
        pair ? std::vector<double>{Member(*read, "lower_stopband_edge_mhz").get<double>(),
                                   Member(*read, "upper_stopband_edge_mhz").get<double>()}
             : std::vector<double>{Member(*read, "stopband_edge_mhz").get<double>()};
    const double edge = edges.front();
    const double least = Member(*read, "least_stopband_db").get<double>();
    const std::vector<double> notches = Member(*read, "notches_mhz").get<std::vector<double>>();
    ASSERT_EQ(notches.size(), (pair ? 2 : 1) * static_cast<std::size_t>((std::stoi(std::string(c.args[1])) - 1) / 2));
    if (c.asked_db > 0) {
      EXPECT_EQ(least, c.asked_db);
    }
    if (c.asked_edge_mhz > 0) {
      EXPECT_NEAR(edge, c.asked_edge_mhz, 1e-14 * c.asked_edge_mhz);
    }

    // The LC pairs of each ladder, from the JSON elements: one resonance per
    // notch, besides a band-pass's or band-stop's resonators at the centre.
    for (const std::string ladder : {"series-first", "shunt-first"}) {
      SCOPED_TRACE(ladder);
      std::vector<double> l(20), cap(20);
      for (const Json& e : Member(*read, "elements")) {
        if (Member(e, "ladder").get<std::string>() != ladder) continue;
        if (!Member(e, "arm").get<std::string>().ends_with("-LC")) continue;
        const auto position = Member(e, "position").get<std::size_t>();
        (Member(e, "element").get<std::string>() == "L" ? l : cap).at(position) = Member(e, "value").get<double>();
      }
      std::vector<double> resonances;
      for (std::size_t i = 0; i < l.size(); ++i) {
        // µH × pF = 1e-18 s²: the resonance in MHz.
        if (l[i] > 0 && cap[i] > 0) resonances.push_back(1e3 / (2 * std::numbers::pi * std::sqrt(l[i] * cap[i])));
      }
      if (pair) {
        const double f0 = std::sqrt(std::stod(std::string(c.args[2])) * std::stod(std::string(*(band_at + 3))));
        std::erase_if(resonances, [f0](double r) { return std::abs(r - f0) < 1e-9 * f0; });
      }
      std::sort(resonances.begin(), resonances.end());
      ASSERT_EQ(resonances.size(), notches.size());
      for (std::size_t i = 0; i < notches.size(); ++i) EXPECT_NEAR(resonances[i], notches[i], 1e-9 * notches[i]);
    }

    // The printed ladders, analysed here: the loss at the printed edge,
    // from the pass band's peak, is the printed attenuation.
    args = c.args;
    args.insert(args.end(), {"--format", "csv"});
    const RunResult csv = Designer(args);
    ASSERT_EQ(csv.status, kExitDone) << csv.err;
    const double r = std::stod(std::string(c.args[3]));
    const auto load_at = std::find(c.args.begin(), c.args.end(), "--load");
    const double load = load_at == c.args.end() ? r : std::stod(std::string(*(load_at + 1)));
    for (const std::string ladder : {"series-first", "shunt-first"}) {
      SCOPED_TRACE(ladder);
      const std::vector<Arm> arms = PrintedArms(csv.out, ladder);
      ASSERT_FALSE(arms.empty());
      for (const double e : edges) EXPECT_NEAR(c.peak_db - GainDb(arms, r, load, e), least, 1e-6) << e;
    }

    // The table says the same, to the last digit.
    const RunResult table = Designer(c.args);
    ASSERT_EQ(table.status, kExitDone) << table.err;
    const std::vector<std::string> lines = SplitLines(table.out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(lines[1].starts_with(band == "highpass"   ? "stop band below "
                                     : band == "bandpass" ? "stop bands below "
                                                          : "stop band from "))
        << lines[1];
    std::vector<double> expected = edges;
    expected.push_back(least);
    expected.insert(expected.end(), notches.begin(), notches.end());
    EXPECT_EQ(NumbersOf(lines[1]), expected) << lines[1];
  }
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
