// SPDX-License-Identifier: GPL-3.0-or-later
// Designs beyond the window's buttons: what vornel-ladder refuses and how it
// says so, that a load equal to the source still gives the window's design
// byte for byte, how a synthesised design says what it is, and that the
// ladder it prints, analysed anew, has the response it promises.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "analysis/ladder_circuit.h"
#include "analysis/sweep.h"
#include "cli/designer.h"
#include "tests/support/json.h"
#include "tests/support/printed_ladder.h"
#include "tests/support/text_lines.h"

namespace vornel::cli {
namespace {

using vornel::testing::Member;

using testing::Json;
using testing::ParseJson;

// Runs the designer in process with no figure renderer, so each test reads only the exit status
// and the captured standard output and error from the RunResult.
RunResult Designer(std::vector<std::string_view> args) { return RunDesigner(args); }

// Joins the arguments into one trace line, each followed by a space; that trailing space lets the
// equal-load test append "--load …" straight after it.
std::string Line(const std::vector<std::string_view>& args) {
  std::string line;
  for (const std::string_view a : args) line += std::string(a) + " ";
  return line;
}

using vornel::testing::SplitCsv;
using vornel::testing::SplitLines;

// The first line of every usage error. The usage test expects it right after the message, and the
// help test expects the help text to begin with it.
constexpr std::string_view kUsageLine =
    "Usage: vornel-ladder [options] FAMILY ORDER FREQ_MHZ IMPEDANCE_OHMS\n";

// Each case must end with kExitUsage and print nothing to standard output. Standard error must be
// exactly the message, then the usage line, then the pointer to --help.
TEST(SynthesisedUsageTest, DesignsThatCannotExistAreUsageErrors) {
  // The ratio message is left open, so each case closes it with the ratio as printed and a ")".
  const std::string ratio = "the load-to-source ratio RL/RS must be from 0.1 to 10 (got ";
  const std::string load = "--load needs a resistance above 0 ohms, not ";
  // Cases cover orders outside 2 to 20, load-to-source ratios outside 0.1 to 10, even orders on a
  // ladder that cannot realise the ratio, and unequal ends for constant-k (also under a non-Latin
  // family name). They also cover loads that are zero, negative, non-numeric, overflowing or
  // missing. A load of 0.5 ohm is a valid resistance, so it fails on the ratio 0.5 ÷ 50 = 0.01
  // instead of on the load check.
  const struct {
    std::vector<std::string_view> args;
    std::string error;
  } cases[] = {
      {{"bessel", "1", "10", "50"}, "order must be a whole number from 2 to 20"},
      {{"gaussian", "21", "10", "50"}, "order must be a whole number from 2 to 20"},
      {{"constant-k", "21", "10", "50"}, "order must be a whole number from 2 to 20"},
      // 4 ÷ 50 and 501 ÷ 50 in doubles are 0.08 and 10.02.
      {{"bessel", "5", "10", "50", "--load", "4"}, ratio + "0.08)"},
      {{"gaussian", "20", "10", "50", "--load=501"}, ratio + "10.02)"},
      {{"--ladder=series-first", "gaussian", "12", "10", "200", "--load", "50"},
       "an even-order series-first ladder needs a load of at least the source resistance "
       "(got RL/RS = 0.25); the shunt-first ladder realises it"},
      {{"--ladder=shunt-first", "bessel", "4", "10", "50", "--load", "100"},
       "an even-order shunt-first ladder needs a load of at most the source resistance "
       "(got RL/RS = 2); the series-first ladder realises it"},
      {{"constant-k", "5", "10", "50", "--load", "60"},
       "constant-k has no design for unequal ends (source 50 ohms, load 60 ohms): leave out --load"},
      {{"定Ｋ", "12", "10", "50", "--load=75"},
       "constant-k has no design for unequal ends (source 50 ohms, load 75 ohms): leave out --load"},
      {{"--load", "0", "bessel", "5", "10", "50"}, load + "'0'"},
      {{"--load", "0.5", "bessel", "5", "10", "50"},
       "the load-to-source ratio RL/RS must be from 0.1 to 10 (got 0.01)"},
      {{"--load", "-50", "bessel", "5", "10", "50"}, load + "'-50'"},
      {{"--load", "abc", "bessel", "5", "10", "50"}, load + "'abc'"},
      {{"--load", "1E999", "bessel", "5", "10", "50"}, load + "'1E999'"},
      {{"bessel", "5", "10", "50", "--load"}, "--load needs a value: OHMS"},
  };
  for (const auto& c : cases) {
    // Names the command line in any failure message, so a failing case among the many can be told
    // apart.
    SCOPED_TRACE(Line(c.args));
    const RunResult result = Designer(c.args);
    EXPECT_EQ(result.status, kExitUsage);
    EXPECT_EQ(result.out, "");
    // Compared whole rather than by prefix, so any extra text or a missing hint line fails the
    // case.
    EXPECT_EQ(result.err, "vornel-ladder: " + c.error + "\n" + std::string(kUsageLine) +
                              "Try 'vornel-ladder --help' for more.\n");
  }
}

// Designs go down to 1 Hz and to any positive resistance, beyond what the
// window takes: below 1 MHz or 1 ohm they are designed all the same. Input
// below that is refused in English, naming the argument.
TEST(SynthesisedUsageTest, InputTheWindowRefusesIsDesignedDownToOneHertz) {
  // Each case gives an expected status and a prefix of standard error. The 0.5 MHz and 0.5 ohm
  // cases (with a load ratio of 1 ÷ 0.5 = 2) must be designed. A non-numeric impedance and a
  // frequency below 1 Hz must be usage errors that name the operand.
  const struct {
    std::vector<std::string_view> args;
    int status;
    std::string err;
  } cases[] = {
      {{"bessel", "12", "0.5", "50"}, kExitDone, ""},
      {{"gaussian", "20", "10", "0.5", "--load", "1"}, kExitDone, ""},
      {{"constant-k", "5", "10", "x", "--load", "60"}, kExitUsage,
       "vornel-ladder: IMPEDANCE_OHMS must be a resistance above 0 ohms, not 'x'\n"},
      {{"gaussian", "8", "0.0000009", "60", "--load", "70"}, kExitUsage,
       "vornel-ladder: FREQ_MHZ must be a frequency of at least 0.000001 MHz (1 Hz), not "
       "'0.0000009'\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Line(c.args));
    const RunResult result = Designer(c.args);
    EXPECT_EQ(result.status, c.status);
    // Output must exist exactly when the run succeeds, and be empty on every refusal.
    EXPECT_EQ(result.out.empty(), c.status != kExitDone);
    // A prefix check: for the accepted cases the expected text is empty, so there only status and
    // output are checked.
    EXPECT_TRUE(result.err.starts_with(c.err)) << result.err;
  }
}

// A value below the double range is refused as for a button, with no box to name.
TEST(SynthesisedUsageTest, ValuesBeyondTheDoubleRangeAreRefused) {
  // With 1E300 MHz and 1E300 ohms the inputs parse, so this is not a usage error. Instead the
  // design fails when written out: the run must end with kExitFailure and the message shown below,
  // and print no JSON.
  const RunResult result = Designer({"--format=json", "bessel", "12", "1E300", "1E300"});
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "vornel-ladder: cannot write this design: C2 of the series-first ladder comes out "
            "below the double range in pF\n");
}

// --load of the impedance's own value, however it is written, is the
// window's button: the same output, byte for byte, in every form.
TEST(SynthesisedUsageTest, AnEqualLoadKeepsTheWindowsDesign) {
  // Four output forms: the default table, CSV, JSON with an E96 standard, and the SPICE netlist.
  const std::vector<std::string_view> forms[] = {
      {}, {"--format=csv"}, {"--format=json", "--standard=E96"}, {"--spice"}};
  // The load is written as plain digits, in full-width digits, and with a decimal point and an
  // "ohm" suffix. Each must be read as equal to the impedance.
  const struct {
    std::vector<std::string_view> operands;
    std::string_view load;
  } cases[] = {
      {{"bessel", "5", "10", "50"}, "50"},
      {{"gaussian", "9", "3.5", "75"}, "７５"},
      {{"constant-k", "4", "10", "50"}, "50.0ohm"},
  };
  for (const auto& c : cases) {
    for (const auto& form : forms) {
      std::vector<std::string_view> args = form;
      args.insert(args.end(), c.operands.begin(), c.operands.end());
      SCOPED_TRACE(Line(args) + "--load " + std::string(c.load));
      // The window run is asserted first, so a failing base design stops the case before a
      // meaningless comparison.
      const RunResult window = Designer(args);
      ASSERT_EQ(window.status, kExitDone) << window.err;
      // --load is placed after the operands, so the two runs differ only by these two arguments.
      args.insert(args.end(), {"--load", c.load});
      const RunResult loaded = Designer(args);
      EXPECT_EQ(loaded.status, kExitDone) << loaded.err;
      // Byte-for-byte equality: an equal load must not switch to the synthesised design or alter
      // any printed digit.
      EXPECT_EQ(loaded.out, window.out);
    }
  }
}

// Which ladders a synthesised design prints: both when both realise it,
// else the one that does; positions 1..n, L and C alternating from the
// form's first element.
TEST(SynthesisedFormatTest, PrintsEveryLadderThatRealisesTheDesign) {
  const std::set<std::string> both = {"series-first", "shunt-first"};
  // Expected ladders per case. Gaussian 12 from 200 into 50 ohms (ratio 0.25, even order) only has
  // shunt-first, and the reverse only series-first. Bessel 4 into 50.5 ohms (ratio 1.01) is
  // already series-first only. Odd orders and equal ends give both, unless --ladder picks one.
  const struct {
    std::vector<std::string_view> args;
    int order;
    std::set<std::string> ladders;
  } cases[] = {
      {{"bessel", "12", "10", "50"}, 12, both},
      {{"gaussian", "12", "10", "200", "--load", "50"}, 12, {"shunt-first"}},
      {{"gaussian", "12", "10", "50", "--load", "200"}, 12, {"series-first"}},
      {{"bessel", "7", "10", "200", "--load", "50"}, 7, both},
      {{"bessel", "4", "10", "50", "--load", "50.5"}, 4, {"series-first"}},
      {{"constant-k", "15", "10", "50"}, 15, both},
      {{"gaussian", "20", "10", "50", "--ladder=shunt-first"}, 20, {"shunt-first"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string_view> args = c.args;
    // CSV is used so that each element is one parsable row.
    args.push_back("--format=csv");
    SCOPED_TRACE(Line(args));
    const RunResult result = Designer(args);
    ASSERT_EQ(result.status, kExitDone) << result.err;
    const auto lines = SplitLines(result.out);
    // One header line plus order rows for each printed ladder; e.g. two ladders of order 12 give 1
    // + 24 = 25 lines.
    ASSERT_EQ(lines.size(), 1 + c.ladders.size() * static_cast<std::size_t>(c.order));
    EXPECT_EQ(lines[0], "ladder,position,element,value,unit");
    std::set<std::string> seen;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const auto fields = SplitCsv(lines[i]);
      ASSERT_EQ(fields.size(), 5u) << lines[i];
      seen.insert(fields[0]);
      const int position = static_cast<int>((i - 1) % static_cast<std::size_t>(c.order)) + 1;
      EXPECT_EQ(fields[1], std::to_string(position)) << lines[i];
      const Ladder ladder = fields[0] == "series-first" ? Ladder::SeriesFirst : Ladder::ShuntFirst;
      // The element kind at a position comes from the ladder form. Inductors must be printed in µH
      // and capacitors in pF.
      const bool inductor = PositionKind(ladder, position) == ElementKind::Inductor;
      EXPECT_EQ(fields[2], inductor ? "L" : "C") << lines[i];
      EXPECT_EQ(fields[4], inductor ? "µH" : "pF") << lines[i];
    }
    // The set of ladder names seen must match exactly, so an extra or a missing ladder fails.
    EXPECT_EQ(seen, c.ladders);
  }
}

TEST(SynthesisedFormatTest, TheTableSaysItIsSynthesisedAndHasNoBoxes) {
  const RunResult result = Designer({"--standard=E24", "gaussian", "12", "10", "200", "--load", "50"});
  ASSERT_EQ(result.status, kExitDone) << result.err;
  const auto lines = SplitLines(result.out);
  // Two heading lines, then 12 rows, since only the shunt-first ladder realises 200 into 50 ohms
  // at even order.
  ASSERT_EQ(lines.size(), 2u + 12u);
  EXPECT_EQ(lines[0],
            "gaussian order 12, synthesised, 10 MHz, 200 Ω into 50 Ω; scaled by ω = f × 6.28, the "
            "half-power point at 9.99493 MHz");
  EXPECT_TRUE(lines[1].starts_with("ladder       pos  element  value")) << lines[1];
  // The column heading ends with the standard name asked for.
  EXPECT_TRUE(lines[1].ends_with("E24")) << lines[1];
  // A synthesised design has no shown-text or box columns, so neither word may appear anywhere.
  EXPECT_EQ(result.out.find("Text"), std::string::npos);
  EXPECT_EQ(result.out.find("shown"), std::string::npos);

  // Order 10 with equal ends is still marked synthesised, and names one resistance with no "into".
  // Its half-power point is 1 × 6.28 ÷ 2π = 0.999493 MHz.
  const RunResult equal = Designer({"bessel", "10", "1", "50"});
  ASSERT_EQ(equal.status, kExitDone) << equal.err;
  EXPECT_TRUE(equal.out.starts_with("bessel order 10, synthesised, 1 MHz, 50 Ω; scaled by ω = f × 6.28, "
                                    "the half-power point at 0.999493 MHz\n"))
      << equal.out;
}

TEST(SynthesisedFormatTest, JsonSaysWhatWasSynthesisedAndHow) {
  // The Japanese family name must resolve to "bessel". Constant-k is given no load, so its load
  // equals the 200 ohm impedance.
  const struct {
    std::vector<std::string_view> args;
    std::string_view family;
    std::string_view response;  // a piece of the family's definition
  } cases[] = {
      {{"gaussian", "12", "10", "200", "--load", "50"}, "gaussian", "Σ_{k=0..n} ω^{2k}/k!"},
      {{"ベッセル", "5", "10", "200", "--load", "50"}, "bessel", "reverse Bessel polynomial"},
      {{"constant-k", "11", "10", "200"}, "constant-k", "g = 1, 2, …, 2, 1"},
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
    EXPECT_EQ(Member(*json, "synthesised").is_boolean(), true);
    // Checks the printed text as well as the parsed type, so the member must be written exactly
    // with this spacing.
    EXPECT_NE(result.out.find("\"synthesised\": true"), std::string::npos);
    EXPECT_NE(Member(*json, "response").get<std::string>().find(c.response), std::string::npos);
    EXPECT_NE(Member(*json, "normalisation").get<std::string>().find("ω = 1 rad/s"), std::string::npos);
    EXPECT_EQ(Member(*json, "button").is_null(), true);
    EXPECT_EQ(Member(*json, "impedance_ohms").get<double>(), 200);
    // Constant-k takes no --load here, so its expected load is the impedance, 200 ohms.
    const double load = c.family == "constant-k" ? 200 : 50;
    EXPECT_EQ(Member(*json, "load_ohms").get<double>(), load);
    // The order is read as a JSON number and cast, so it serves as a count of g values.
    const int order = static_cast<int>(Member(*json, "order").get<double>());
    for (const Json& p : Member(*json, "prototypes")) {
      EXPECT_EQ(Member(p, "g").size(), static_cast<std::size_t>(order));
      // Each prototype's load is normalised to the source: 50 ÷ 200 = 0.25, or 200 ÷ 200 = 1 for
      // constant-k.
      EXPECT_EQ(Member(p, "load").get<double>(), load / 200);
    }
    for (const Json& e : Member(*json, "elements")) {
      EXPECT_EQ(Member(e, "box").is_null(), true);
      EXPECT_EQ(Member(e, "shown").is_null(), true);
      // A synthesised element has no box and no shown text, only a positive value.
      EXPECT_GT(Member(e, "value").get<double>(), 0);
    }
  }
}

TEST(SynthesisedFormatTest, HelpDefinesTheFamilies) {
  // Checks that the help text starts with the usage line and contains each family's defining
  // formula, the non-Latin aliases, the options, and the order range.
  const std::string help = HelpText();
  EXPECT_TRUE(help.starts_with(kUsageLine));
  for (const char* piece :
       {"the all-pole function with the reverse Bessel polynomial as\n               denominator",
        "1/|H(jω)|² = Σ_{k=0..n} ω^{2k}/k!, the maximally flat\n               approximation of a "
        "Gaussian",
        "butterworth  1/|H(jω)|² = 1 + ω^{2n}, maximally flat",
        "chebyshev    1/|H(jω)|² = 1 + ε²·T_n(ω)², equal ripple in the passband",
        "legendre     1/|H(jω)|² = 1 + L_n(ω²), the optimum-L polynomial",
        "バターワース", "チェビシェフ", "ルジャンドル", "--ripple DB", "--band-edge ripple|half-power",
        "ω = 2π × FREQ_MHZ", "|S21|² is half its DC value\nat ω = 1 rad/s", "Darlington", "--load OHMS",
        "2 to 20"}) {
    EXPECT_NE(help.find(piece), std::string::npos) << piece;
  }
}

// The constant-K pattern carried on: the values of g = 1 and g = 2 at
// 10 MHz, 50 ohms, as tests/cli/element_values.py works them out for the
// window's buttons (L = (g ÷ ω) × R, C = ((g ÷ ω) ÷ R) × 1e6, ω = f ÷ (1 ÷ 6.28)).
TEST(SynthesisedFormatTest, ConstantKCarriesOnTheWindowsPattern) {
  // Worked from the formula above: ω = 10 ÷ (1 ÷ 6.28) = 62.8. So L1 = 50 ÷ 62.8 = 0.79617… µH,
  // and C1 = (1 ÷ 62.8) ÷ 50 × 1e6 = 318.47… pF; g = 2 doubles both.
  const std::string kL1 = "0.7961783439490446", kL2 = "1.5923566878980893";
  const std::string kC1 = "318.4713375796178", kC2 = "636.9426751592356";
  // Orders 10 to 20 are the ones beyond the window's buttons.
  for (int order = 10; order <= 20; ++order) {
    SCOPED_TRACE(order);
    const std::string order_text = std::to_string(order);
    const RunResult result = Designer({"--format=csv", "constant-k", order_text, "10", "50"});
    ASSERT_EQ(result.status, kExitDone) << result.err;
    const auto lines = SplitLines(result.out);
    // Both ladders are printed for equal ends, so there are 2 × order rows after the header.
    ASSERT_EQ(lines.size(), 1u + 2u * static_cast<std::size_t>(order));
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const auto fields = SplitCsv(lines[i]);
      const int position = std::stoi(fields[1]);
      const bool end = position == 1 || position == order;
      // The values are compared as text, so the printed digits must match the expected strings
      // exactly. Positions 1 and n take g = 1 and the inner ones g = 2.
      EXPECT_EQ(fields[3], fields[2] == "L" ? (end ? kL1 : kL2) : (end ? kC1 : kC2)) << lines[i];
    }
  }
}

// The netlist of unequal ends: RS and RL as asked, the 2 V source kept, and
// the comment's level worked out by hand: 2 V × 50 ÷ 250 = 0.4 V, 20·log10
// 0.4 = −7.9588 dB, and the mismatch loss 10·log10(250² ÷ (4·200·50)) =
// 1.9382 dB.
TEST(SynthesisedFormatTest, NetlistOfUnequalEndsSaysTheLoadsLevel) {
  // A ratio of 0.25 at even order gives the shunt-first ladder, which the first comment line must
  // name.
  const RunResult result = Designer({"--spice", "gaussian", "12", "10", "200", "--load", "50"});
  ASSERT_EQ(result.status, kExitDone) << result.err;
  const auto lines = SplitLines(result.out);
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[0],
            "* vornel-ladder: gaussian order 12 (synthesised), shunt-first ladder, 10 MHz, "
            "200 ohms into 50 ohms");
  EXPECT_EQ(lines[1], "* scaled by omega = f x 6.28, the half-power point at 9.99493 MHz");
  EXPECT_EQ(lines[2], "* AC 2 V behind RS gives 0.4 V (-7.9588 dB) on the load RL in the passband,");
  EXPECT_EQ(lines[3], "* a mismatch loss of 1.9382 dB below the power available from the source");
  EXPECT_EQ(lines[4], "V1 in 0 DC 0 AC 2");
  // The source resistor carries the 200 ohm impedance, and the load resistor must appear later as
  // RL with 50 ohms.
  EXPECT_EQ(lines[5], "RS in n1 200");
  EXPECT_NE(result.out.find("\nRL out 0 50\n"), std::string::npos);
}

// The printed ladder analysed anew by the analysis library, from the JSON
// values in µH and pF: |S21|² falls to half its DC value at f × 6.28 ÷ 2π
// (the window's scaling), and at DC the ladder passes 4·RS·RL ÷ (RS + RL)²
// of the available power, the mismatch loss.
TEST(SynthesisedResponseTest, PrintedLaddersHaveTheirCutoffAndMismatchLoss) {
  const struct {
    std::string_view rs, rl;
  } ends[] = {{"50", "50"}, {"200", "50"}, {"50", "200"}, {"75", "7.5"}, {"50", "500"}, {"1", "3"}};
  double worst_half = 0, worst_dc = 0;
  int ladders = 0;
  for (const std::string_view family : {"bessel", "gaussian"}) {
    // The orders cover both parities and the ends of the 2 to 20 range.
    for (const int order : {2, 3, 8, 9, 10, 12, 15, 19, 20}) {
      for (const auto& [rs, rl] : ends) {
        for (const std::string_view mhz : {"7", "144.5"}) {
          const std::string order_text = std::to_string(order);
          const std::vector<std::string_view> args = {"--format=json", family, order_text, mhz, rs,
                                                      "--load", rl};
          if (order <= 9 && rs == rl) continue;  // the window's own design
          SCOPED_TRACE(Line(args));
          const RunResult result = Designer(args);
          ASSERT_EQ(result.status, kExitDone) << result.err;
          const auto json = ParseJson(result.out);
          ASSERT_TRUE(json.has_value());
          const double source = Member(*json, "impedance_ohms").get<double>();
          const double load = Member(*json, "load_ohms").get<double>();
          // For example, 7 MHz × 6.28 ÷ 2π ≈ 6.99645 MHz, and 144.5 MHz gives ≈ 144.427 MHz.
          const double cutoff_mhz = Member(*json, "frequency_mhz").get<double>() * 6.28 / (2 * std::numbers::pi);
          for (const std::string_view ladder : {"series-first", "shunt-first"}) {
            const auto printed = testing::PrintedLadder(*json, ladder, source, load);
            // An empty result skips that ladder, as for a design printed with only the other
            // ladder.
            if (!printed) continue;
            const auto& circuit = *printed;
            ASSERT_TRUE(circuit.has_value()) << circuit.error();
            // Sweeps just two points: DC and the expected half-power frequency.
            const std::vector<double> mhz = {0.0, cutoff_mhz};
            const auto response = analysis::Sweep(*circuit, mhz);
            ASSERT_TRUE(response.has_value()) << response.error();
            const double dc = std::norm(response->s21[0]);
            const double half = std::norm(response->s21[1]) / dc;
            // For 200 into 50 ohms: 4 × 200 × 50 ÷ 250² = 0.64 of the available power.
            const double mismatch = 4 * source * load / ((source + load) * (source + load));
            EXPECT_NEAR(half, 0.5, 1e-9) << ladder;
            // DC must match the mismatch loss to 1e-12, a tighter tolerance than the 1e-9 for the
            // half-power point.
            EXPECT_NEAR(dc / mismatch, 1.0, 1e-12) << ladder;
            worst_half = std::max(worst_half, std::abs(half - 0.5));
            worst_dc = std::max(worst_dc, std::abs(dc / mismatch - 1));
            ++ladders;
          }
        }
      }
    }
  }
  // Reports the largest deviations and the ladder count without asserting on them, so the margin
  // under each tolerance shows in the test log.
  std::printf("%d printed ladders: largest |S21|²/DC − 1/2 at the cut-off %.1e, "
              "largest DC gain ÷ mismatch − 1 %.1e\n", ladders, worst_half, worst_dc);
}

}  // namespace
}  // namespace vornel::cli
