// SPDX-License-Identifier: GPL-3.0-or-later
// The all-pole families the window has no buttons for — Butterworth,
// Chebyshev and Legendre — through vornel-ladder: their names and options,
// what is refused and how, the scaling each output states, the JSON's
// definitions, and the printed ladders analysed anew against each family's
// defining response.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/ladder_circuit.h"
#include "analysis/sweep.h"
#include "base/number_format.h"
#include "cli/designer.h"
#include "tests/support/json.h"
#include "tests/support/printed_ladder.h"
#include "tests/support/text_lines.h"
#include "tests/synthesis/defining_response.h"

namespace vornel::cli {
namespace {

using vornel::testing::Json;
using vornel::testing::Member;
using vornel::testing::ParseJson;
using vornel::testing::SplitCsv;
using vornel::testing::SplitLines;

RunResult Designer(std::vector<std::string_view> args) { return RunDesigner(args); }

std::string Line(const std::vector<std::string_view>& args) {
  std::string line;
  for (const std::string_view a : args) line += std::string(a) + " ";
  return line;
}

constexpr std::string_view kUsageTail =
    "Usage: vornel-ladder [options] FAMILY ORDER FREQ_MHZ IMPEDANCE_OHMS\n"
    "Try 'vornel-ladder --help' for more.\n";

// The number that follows `label` in `text`.
double NumberAfter(const std::string& text, std::string_view label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return std::nan("");
  return std::stod(text.substr(at + label.size()));
}

TEST(AllPoleUsageTest, RefusedInputsAreUsageErrorsInEnglish) {
  const struct {
    std::vector<std::string_view> args;
    std::string error;
  } cases[] = {
      {{"chebyshev", "5", "10", "50"}, "chebyshev needs --ripple DB, from 0.01 to 3"},
      {{"--ripple=0.009", "chebyshev", "5", "10", "50"},
       "--ripple must be a ripple from 0.01 to 3 dB, not '0.009'"},
      {{"--ripple", "3.01", "chebyshev", "5", "10", "50"},
       "--ripple must be a ripple from 0.01 to 3 dB, not '3.01'"},
      {{"--ripple", "nan", "chebyshev", "5", "10", "50"},
       "--ripple must be a ripple from 0.01 to 3 dB, not 'nan'"},
      {{"--ripple", "0,5", "チェビシェフ", "5", "10", "50"},
       "--ripple must be a ripple from 0.01 to 3 dB, not '0,5'"},
      {{"--ripple", "0.5", "--band-edge", "3db", "chebyshev", "5", "10", "50"}, "unknown band edge '3db'"},
      {{"--ripple", "1", "butterworth", "5", "10", "50"}, "--ripple is for chebyshev and elliptic only, not butterworth"},
      {{"--band-edge=half-power", "legendre", "5", "10", "50"},
       "--band-edge is for chebyshev only, not legendre"},
      {{"--band-edge=ripple", "bessel", "12", "10", "50"}, "--band-edge is for chebyshev only, not bessel"},
      {{"legendre", "21", "10", "50"}, "order must be a whole number from 2 to 20"},
      {{"butterworth", "5", "10", "50", "--load", "501"},
       "the load-to-source ratio RL/RS must be from 0.1 to 10 (got 10.02)"},
      {{"--ladder=series-first", "legendre", "8", "10", "150", "--load", "50"},
       "an even-order series-first ladder needs a load of at least the source resistance "
       "(got RL/RS = 0.3333333333333333); the shunt-first ladder realises it"},
      {{"--ladder=shunt-first", "--ripple=0.5", "chebyshev", "4", "10", "50", "--load", "150"},
       "an even-order shunt-first ladder needs a load of at most the source resistance "
       "(got RL/RS = 3); the series-first ladder realises it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Line(c.args));
    const RunResult result = Designer(c.args);
    EXPECT_EQ(result.status, kExitUsage);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "vornel-ladder: " + c.error + "\n" + std::string(kUsageTail));
  }
}

// An even-order Chebyshev response peaks 1 + ε² above its DC level, which
// equal ends cannot carry. The refusal names the ratios of the classic
// tables, r = coth²(β ÷ 4) with β = ln coth(ripple·ln 10 ÷ 40), and 1/r,
// worked out here in long double; a --load at r or 1/r, or beyond either,
// is designed with the one ladder that realises it.
TEST(AllPoleUsageTest, EvenOrderChebyshevWithEqualEndsNamesTheLoadsThatRealiseIt) {
  for (const auto& [ripple_text, ripple] : {std::pair{"0.01", 0.01L}, std::pair{"0.5", 0.5L}, std::pair{"3", 3.0L}}) {
    for (const std::string_view order : {"2", "8", "20"}) {
      const std::vector<std::string_view> args = {"--ripple", ripple_text, "chebyshev", order, "10", "50"};
      SCOPED_TRACE(Line(args));
      const long double beta = std::log(1 / std::tanh(ripple * std::log(10.0L) / 40));
      const long double coth = 1 / std::tanh(beta / 4);
      const auto classic = static_cast<double>(coth * coth);

      const RunResult refused = Designer(args);
      EXPECT_EQ(refused.status, kExitUsage);
      EXPECT_EQ(refused.out, "");
      EXPECT_TRUE(refused.err.starts_with("vornel-ladder: an even-order Chebyshev response (order " +
                                          std::string(order) + ", " + ripple_text + " dB ripple) needs RL/RS of at least "))
          << refused.err;
      EXPECT_NEAR(NumberAfter(refused.err, "at least ") / classic, 1, 1e-15) << refused.err;
      EXPECT_NEAR(NumberAfter(refused.err, "at most ") * classic, 1, 1e-15) << refused.err;
      EXPECT_NE(refused.err.find(" with the series-first ladder or at most "), std::string::npos);
      EXPECT_NE(refused.err.find(" with the shunt-first one (got RL/RS = 1)\n"), std::string::npos);
      EXPECT_TRUE(refused.err.ends_with(kUsageTail));

      // A load short of the ratio is refused the same way, naming what it got.
      std::vector<std::string_view> short_load = args;
      const std::string near_load = std::to_string(50 * classic * 0.999);
      short_load.insert(short_load.end(), {"--load", near_load});
      const RunResult short_of_it = Designer(short_load);
      EXPECT_EQ(short_of_it.status, kExitUsage);
      EXPECT_NE(short_of_it.err.find("needs RL/RS of at least"), std::string::npos) << short_of_it.err;

      // At the named ratio, and halfway (in log scale) from it to the end of the range.
      const double beyond = std::sqrt(10 / classic);
      for (const auto& [factor, ladder] : {std::pair{1.0, "series-first"}, std::pair{beyond, "series-first"},
                                           std::pair{1.0, "shunt-first"}, std::pair{1 / beyond, "shunt-first"}}) {
        const bool above = std::string_view(ladder) == "series-first";
        const double ratio = above ? classic * factor : 1 / classic * factor;
        const std::string load = RoundTripText(50 * ratio);
        std::vector<std::string_view> loaded = args;
        loaded.insert(loaded.end(), {"--format=csv", "--load", load});
        SCOPED_TRACE(Line(loaded));
        const RunResult designed = Designer(loaded);
        ASSERT_EQ(designed.status, kExitDone) << designed.err;
        const auto lines = SplitLines(designed.out);
        ASSERT_EQ(lines.size(), 1u + static_cast<std::size_t>(std::stoi(std::string(order))));
        for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(SplitCsv(lines[i])[0], ladder) << lines[i];
      }
    }
  }
}

// The names in English in any case and in katakana give the same design.
TEST(AllPoleUsageTest, KatakanaNamesGiveTheSameDesign) {
  const struct {
    std::string_view english, katakana;
    std::vector<std::string_view> options;
  } cases[] = {
      {"Butterworth", "バターワース", {}},
      {"CHEBYSHEV", "チェビシェフ", {"--ripple=0.1", "--band-edge=half-power"}},
      {"legendre", "ルジャンドル", {"--load=200"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string_view> english = c.options, katakana = c.options;
    english.insert(english.end(), {"--format=json", c.english, "9", "10", "50"});
    katakana.insert(katakana.end(), {"--format=json", c.katakana, "9", "10", "50"});
    SCOPED_TRACE(Line(katakana));
    const RunResult a = Designer(english), b = Designer(katakana);
    ASSERT_EQ(a.status, kExitDone) << a.err;
    EXPECT_EQ(a.out, b.out);
  }
}

// Every output says how the design was scaled: the window's families by
// ω = f × 6.28 (10 × 6.28 ÷ 2π = 9.99493 MHz), the others by ω = 2π·f with
// their band edge at f itself.
TEST(AllPoleFormatTest, EveryOutputStatesItsScaling) {
  const struct {
    std::vector<std::string_view> args;
    std::string statement;
    std::string netlist_statement;
  } cases[] = {
      {{"butterworth", "5", "10", "50"},
       "scaled by ω = 2π × f, the half-power point at 10 MHz",
       "* scaled by omega = 2 pi x f, the half-power point at 10 MHz"},
      {{"--ripple=0.5", "chebyshev", "5", "10", "50"},
       "scaled by ω = 2π × f, the ripple edge at 10 MHz",
       "* scaled by omega = 2 pi x f, the ripple edge at 10 MHz"},
      {{"--ripple=1", "--band-edge=half-power", "chebyshev", "4", "10", "50", "--load=150"},
       "scaled by ω = 2π × f, the half-power point at 10 MHz",
       "* scaled by omega = 2 pi x f, the half-power point at 10 MHz"},
      {{"legendre", "7", "144.5", "75"},
       "scaled by ω = 2π × f, the half-power point at 144.5 MHz",
       "* scaled by omega = 2 pi x f, the half-power point at 144.5 MHz"},
      {{"bessel", "12", "10", "50"},
       "scaled by ω = f × 6.28, the half-power point at 9.99493 MHz",
       "* scaled by omega = f x 6.28, the half-power point at 9.99493 MHz"},
      {{"gaussian", "5", "10", "50"},
       "scaled by ω = f × 6.28, the half-power point at 9.99493 MHz",
       "* scaled by omega = f x 6.28, the half-power point at 9.99493 MHz"},
      {{"constant-k", "12", "10", "50"},
       "scaled by ω = f × 6.28, the image cut-off at 9.99493 MHz",
       "* scaled by omega = f x 6.28, the image cut-off at 9.99493 MHz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Line(c.args));
    const RunResult table = Designer(c.args);
    ASSERT_EQ(table.status, kExitDone) << table.err;
    EXPECT_TRUE(SplitLines(table.out)[0].ends_with("; " + c.statement)) << table.out;

    std::vector<std::string_view> args = c.args;
    args.push_back("--format=json");
    const RunResult json_run = Designer(args);
    const auto json = ParseJson(json_run.out);
    ASSERT_TRUE(json.has_value()) << json_run.out;
    EXPECT_EQ(Member(*json, "scaling").get<std::string>(), c.statement);

    args.back() = "--spice";
    const RunResult netlist = Designer(args);
    ASSERT_EQ(netlist.status, kExitDone) << netlist.err;
    EXPECT_EQ(SplitLines(netlist.out)[1], c.netlist_statement);

    args.back() = "--response";
    const RunResult response = Designer(args);
    ASSERT_EQ(response.status, kExitDone) << response.err;
    const std::string second = SplitLines(response.out)[1];
    if (c.statement.find("image cut-off") == std::string::npos) {
      EXPECT_EQ(second, c.statement);
    } else {
      EXPECT_TRUE(second.starts_with("image cut-off f × 6.28 ÷ 2π = 9.99493 MHz")) << second;
    }
    args.push_back("--format=json");
    const auto response_json = ParseJson(Designer(args).out);
    ASSERT_TRUE(response_json.has_value());
    EXPECT_EQ(Member(*response_json, "scaling").get<std::string>(), c.statement);
  }
}

// Everything downstream of a design takes the new families as it takes
// the others: standard parts, losses, Monte Carlo and a Touchstone file of
// the one ladder asked for, its comment stating the scaling.
TEST(AllPoleFormatTest, ResponsesLossesMonteCarloAndTouchstoneTakeEveryFamily) {
  const std::string touchstone = (std::filesystem::temp_directory_path() / "vornel-all-pole.s2p").string();
  const std::vector<std::vector<std::string_view>> families = {
      {"butterworth"}, {"chebyshev", "--ripple=0.5"}, {"chebyshev", "--ripple=2", "--band-edge=half-power"}, {"legendre"}};
  for (const auto& family : families) {
    std::vector<std::string_view> args = family;
    args.insert(args.end(), {"7", "10", "50", "--load=75", "--ladder=shunt-first", "--standard=E24", "--response",
                             "--points=5", "--inductor-q=80", "--capacitor-esr=0.05", "--tolerance=2", "--trials=40",
                             "--touchstone", touchstone});
    SCOPED_TRACE(Line(args));
    const RunResult result = Designer(args);
    ASSERT_EQ(result.status, kExitDone) << result.err;
    EXPECT_NE(result.out.find("shunt-first ladder, 10 MHz, source 50 Ω, load 75 Ω, inductor Q 80"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("\nE24 "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Monte Carlo around the E24 values: 40 uniform trials"), std::string::npos) << result.out;
    ASSERT_EQ(result.files.size(), 1u);
    EXPECT_EQ(result.files[0].path, touchstone);
    EXPECT_NE(result.files[0].contents.find("! 10 MHz, scaled by ω = 2π × f, the "), std::string::npos)
        << result.files[0].contents;
    EXPECT_NE(result.files[0].contents.find("[Reference]\n50 75\n"), std::string::npos) << result.files[0].contents;
  }
}

// The JSON of each new family names it, with Chebyshev's parameters, and
// prints its defining response and which of its points lies at the band edge.
TEST(AllPoleFormatTest, JsonPrintsTheFamilysDefinition) {
  // ε² = 10^(0.5/10) − 1, from Python's decimal at 30 digits: 0.122018454301963435591...
  const struct {
    std::vector<std::string_view> args;
    std::string family;
    std::string response;   // a piece of the defining response
    std::string band_edge;  // the whole band-edge definition
  } cases[] = {
      {{"butterworth", "6", "10", "50"}, "butterworth", "1/|H(jω)|² = 1 + ω^{2n}, maximally flat",
       "|H(jω)|² is half its DC value at ω = 1 rad/s"},
      {{"--ripple=0.5", "chebyshev", "5", "10", "50"}, "chebyshev",
       "equal ripple of 0.5 dB in the passband: ε² = 10^(0.5/10) − 1 = 0.12201845430196",
       "the ripple edge, where the loss last equals the ripple, lies at ω = 1 rad/s"},
      {{"--ripple=0.5", "--band-edge", "half-power", "chebyshev", "5", "10", "50"}, "chebyshev",
       "1/|H(jω)|² = 1 + ε²·T_n(ω)²", "|H(jω)|² is half its passband peak at ω = 1 rad/s"},
      {{"legendre", "5", "10", "50"}, "legendre", "1/|H(jω)|² = 1 + L_n(ω²), L_n the optimum-L polynomial",
       "|H(jω)|² is half its DC value at ω = 1 rad/s"},
  };
  for (const auto& c : cases) {
    std::vector<std::string_view> args = c.args;
    args.push_back("--format=json");
    SCOPED_TRACE(Line(args));
    const RunResult result = Designer(args);
    ASSERT_EQ(result.status, kExitDone) << result.err;
    const auto json = ParseJson(result.out);
    ASSERT_TRUE(json.has_value()) << result.out;
    EXPECT_EQ(Member(*json, "family").get<std::string>(), c.family);
    EXPECT_NE(Member(*json, "response").get<std::string>().find(c.response), std::string::npos)
        << Member(*json, "response").get<std::string>();
    EXPECT_EQ(Member(*json, "band_edge_definition").get<std::string>(), c.band_edge);
    EXPECT_NE(Member(*json, "normalisation").get<std::string>().find("ω = 2π × frequency_mhz"), std::string::npos);
    EXPECT_EQ(Member(*json, "band_edge_mhz").get<double>(), 10);
    const bool chebyshev = c.family == "chebyshev";
    EXPECT_EQ(Member(*json, "ripple_db").is_null(), !chebyshev);
    if (chebyshev) {
      EXPECT_EQ(Member(*json, "ripple_db").get<double>(), 0.5);
      EXPECT_EQ(Member(*json, "band_edge").get<std::string>(),
                c.band_edge.starts_with("the ripple edge") ? "ripple" : "half-power");
    }
  }
}

// The printed ladders, their JSON values in µH and pF read back, analysed
// anew by the analysis library between the design's own ends: |S21|² on
// 2001 points from 0 to 3 band edges is the family's defining response,
// worked out apart (defining_response.h), times 4·RS·RL ÷ (RS + RL)², within
// 1e-12 of that DC level. The band edge lies at f for the new families and
// at f × 6.28 ÷ 2π for Bessel and Gaussian.
TEST(AllPoleResponseTest, PrintedLaddersHaveTheDefiningResponse) {
  using synthesis::BandEdge;
  using synthesis::Family;
  using synthesis::FamilySpec;
  constexpr int kPoints = 2001;
  constexpr double kTolerance = 1e-12;
  const struct {
    std::vector<std::string_view> family;  // FAMILY with its options
    FamilySpec definition;  // the synthesis's name of the same response
  } families[] = {
      {{"butterworth"}, FamilySpec(Family::Butterworth)},
      {{"chebyshev", "--ripple=0.5"}, FamilySpec(Family::Chebyshev, 0.5, BandEdge::Ripple)},
      {{"chebyshev", "--ripple=0.01"}, FamilySpec(Family::Chebyshev, 0.01, BandEdge::Ripple)},
      {{"chebyshev", "--ripple=3", "--band-edge=half-power"}, FamilySpec(Family::Chebyshev, 3, BandEdge::HalfPower)},
      {{"chebyshev", "--ripple=1", "--band-edge=half-power"}, FamilySpec(Family::Chebyshev, 1, BandEdge::HalfPower)},
      {{"legendre"}, FamilySpec(Family::Legendre)},
      {{"bessel"}, FamilySpec(Family::Bessel)},
      {{"gaussian"}, FamilySpec(Family::Gaussian)},
  };
  const struct {
    std::string_view rs, rl;
  } ends[] = {{"50", "50"}, {"50", "150"}, {"150", "50"}, {"75", "7.5"}, {"50", "500"}};
  for (const auto& f : families) {
    const bool window = f.definition.family == Family::Bessel || f.definition.family == Family::Gaussian;
    double largest = 0;
    int ladders = 0;
    for (const int order : {2, 3, 8, 9, 15, 20}) {
      const synthesis::defining::ReferenceResponse defining(f.definition, order);
      for (const auto& [rs, rl] : ends) {
        if (window && order <= 9 && rs == rl) continue;  // the window's own tables
        const std::string order_text = std::to_string(order);
        std::vector<std::string_view> args = f.family;
        args.insert(args.end(), {"--format=json", order_text, "7", rs, "--load", rl});
        SCOPED_TRACE(Line(args));
        const RunResult result = Designer(args);
        const double source = std::stod(std::string(rs)), load = std::stod(std::string(rl));
        const double r = load / source;
        const bool peak_fits =
            order % 2 == 1 || 4 * r / ((1 + r) * (1 + r)) * static_cast<double>(defining.PeakOverDc()) <= 1;
        if (!peak_fits) {
          EXPECT_EQ(result.status, kExitUsage);
          continue;
        }
        ASSERT_EQ(result.status, kExitDone) << result.err;
        const auto json = ParseJson(result.out);
        ASSERT_TRUE(json.has_value());
        const double edge_mhz = window ? 7 * 6.28 / (2 * std::numbers::pi) : 7;
        std::vector<double> mhz(kPoints);
        for (int i = 0; i < kPoints; ++i) mhz[static_cast<std::size_t>(i)] = 3 * edge_mhz * i / (kPoints - 1);
        const double dc = 4 * source * load / ((source + load) * (source + load));
        for (const std::string_view ladder : {"series-first", "shunt-first"}) {
          const auto printed = testing::PrintedLadder(*json, ladder, source, load);
          if (!printed) continue;
          const auto& circuit = *printed;
          ASSERT_TRUE(circuit.has_value()) << circuit.error();
          const auto response = analysis::Sweep(*circuit, mhz);
          ASSERT_TRUE(response.has_value()) << response.error();
          for (int i = 0; i < kPoints; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const long double omega = 3.0L * i / (kPoints - 1);
            const auto expected = static_cast<double>(dc / defining.InversePower(omega));
            const double error = std::abs(std::norm(response->s21[k]) - expected) / dc;
            ASSERT_LE(error, kTolerance) << ladder << " at " << mhz[k] << " MHz";
            largest = std::max(largest, error);
          }
          ++ladders;
        }
      }
    }
    std::printf("%-36s %3d printed ladders, largest ||S21|² − defining| ÷ DC %.1e\n", Line(f.family).c_str(),
                ladders, largest);
  }
}

}  // namespace
}  // namespace vornel::cli
