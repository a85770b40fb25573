#include "cli/designer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "calc/plans.h"
#include "calc/run_ladder_plan.h"
#include "cli/design.h"
#include "json_check.h"

namespace vornel {

// Names a plan by its button in test output.
void PrintTo(const LadderPlan& plan, std::ostream* os) { *os << CommandName(plan.button); }

namespace cli {
namespace {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> fields(1);
  for (const char c : line) {
    if (c == ',')
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

RunResult Designer(std::vector<std::string_view> args) { return RunDesigner(args); }

std::string OrderText(const LadderPlan& plan) { return std::to_string(plan.order); }

// A number as printed, read whatever the C library's locale: std::stod would
// stop at the '.' under a decimal comma.
double ParseDouble(std::string_view text) {
  double value = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(ec == std::errc{} && end == text.data() + text.size()) << text;
  return value;
}

// The designer shows, for every box a plan computes, exactly what the window
// shows after the same press, and the value behind it.
class WindowTextTest : public ::testing::TestWithParam<LadderPlan> {};

TEST_P(WindowTextTest, ShownTextsAreTheWindowTexts) {
  const LadderPlan& plan = GetParam();
  FormTexts window;
  window.SetText(Box::Text1, "10");
  window.SetText(Box::Text2, "50");
  RunLadderPlan(plan, window, [](std::string_view) { FAIL() << "unexpected warning"; });

  const std::string order = OrderText(plan);
  const RunResult result =
      Designer({FamilyName(plan.family), order, "10", "50", "--format", "csv"});
  ASSERT_EQ(result.status, kExitDone) << result.err;
  const auto lines = SplitLines(result.out);
  const std::vector<ElementOutput> expanded = ExpandPlan(plan);
  ASSERT_EQ(lines.size(), expanded.size() + 1);

  const double omega = 10 / (1 / 6.28);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    const auto fields = SplitCsv(lines[i]);
    ASSERT_EQ(fields.size(), 7u);
    const auto row = std::find_if(expanded.begin(), expanded.end(), [&](const ElementOutput& o) {
      return BoxName(o.box) == fields[3];
    });
    ASSERT_NE(row, expanded.end());
    EXPECT_EQ(fields[4], window.Text(row->box));
    // The exact value: L = g R / ω in µH, C = g / (ω R) in pF.
    const bool inductor = row->kind == ElementKind::Inductor;
    EXPECT_EQ(fields[2], inductor ? "L" : "C");
    EXPECT_EQ(fields[6], inductor ? "µH" : "pF");
    const double expect = inductor ? row->g * 50 / omega : row->g / (omega * 50) * 1e6;
    EXPECT_NEAR(ParseDouble(fields[5]), expect, expect * 1e-14);
  }
}

INSTANTIATE_TEST_SUITE_P(AllPlans, WindowTextTest, ::testing::ValuesIn(AllPlans()),
                         [](const auto& info) { return CommandName(info.param.button); });

TEST(DesignTest, RowsFollowTheLadderPositions) {
  const auto outcome = DesignLadder(*FindPlan(Family::Gaussian, 5), "10", "50");
  ASSERT_TRUE(outcome.warnings.empty());
  const auto& elements = outcome.design.elements;
  ASSERT_EQ(elements.size(), 10u);
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const Ladder ladder = i < 5 ? Ladder::SeriesFirst : Ladder::ShuntFirst;
    const int position = static_cast<int>(i % 5) + 1;
    EXPECT_EQ(elements[i].ladder, ladder);
    EXPECT_EQ(elements[i].position, position);
    EXPECT_EQ(elements[i].box, LadderBoxes(5, ladder)[i % 5]);
    EXPECT_EQ(elements[i].kind, PositionKind(ladder, position));
  }
  // The whole-number box shows "42." but keeps the exact capacitance.
  EXPECT_EQ(elements[9].shown, "42.");
  EXPECT_NE(elements[9].value, std::round(elements[9].value));
}

TEST(ParseArgumentsTest, FamiliesAndTheirCaptions) {
  const struct {
    std::string_view name;
    std::optional<Family> expect;
  } cases[] = {
      {"bessel", Family::Bessel},
      {"Bessel", Family::Bessel},
      {"ベッセル", Family::Bessel},
      {"gaussian", Family::Gaussian},
      {"ガウシャン", Family::Gaussian},
      {"constant-k", Family::ConstantK},
      {"定Ｋ", Family::ConstantK},
      {"定ｋ", Family::ConstantK},
      {"定K", std::nullopt},
      {"chebyshev", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FamilyFromName(c.name), c.expect);
  }
}

TEST(ParseArgumentsTest, PicksTheButtonOfFamilyAndOrder) {
  const struct {
    std::vector<std::string_view> args;
    Command button;
  } cases[] = {
      {{"bessel", "2", "10", "50"}, Command::Command1},
      {{"ガウシャン", "5", "10", "50"}, Command::Command8},
      {{"定ｋ", "4", "10", "50"}, Command::Command20},
      {{"--format=json", "constant-k", "9", "--standard", "E96", "10", "50"}, Command::Command25},
      {{"bessel", "8", "--", "-5", "50"}, Command::Command14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.args[0] << " " << c.args[1]);
    const ParsedArguments parsed = ParseArguments(c.args);
    ASSERT_EQ(parsed.error, "");
    ASSERT_NE(parsed.options.plan, nullptr);
    EXPECT_EQ(parsed.options.plan->button, c.button);
  }
}

// GNU style, consistently: options anywhere, help wherever it stands unless
// an argument before it is already wrong; "-" and a letter is an option,
// "-" and anything else an operand.
TEST(ParseArgumentsTest, OptionsAnywhereAndUnknownOnesNamed) {
  const struct {
    std::vector<std::string_view> args;
    Action action;
    std::string error;
  } cases[] = {
      {{"bessel", "3", "10", "-h"}, Action::Help, ""},
      {{"bessel", "3", "10", "50", "--help"}, Action::Help, ""},
      {{"-h", "bessel", "3", "10", "50", "60"}, Action::Help, ""},
      {{"bessel", "--version", "3"}, Action::Version, ""},
      {{"--format", "xml", "-h"}, Action::Design, "unknown format 'xml'"},
      {{"bessel", "3", "-x", "10", "50"}, Action::Design, "unknown option '-x'"},
      {{"bessel", "3", "10", "50", "-H"}, Action::Design, "unknown option '-H'"},
      {{"-hx", "bessel", "3", "10", "50"}, Action::Design, "unknown option '-hx'"},
      {{"--verbose=yes", "bessel", "3", "10", "50"}, Action::Design, "unknown option '--verbose'"},
      {{"--spice=1", "bessel", "3", "10", "50"}, Action::Design, "--spice takes no value"},
      {{"--help=1"}, Action::Design, "--help takes no value"},
      {{"bessel", "3", "10", "50", "--ladder"}, Action::Design,
       "--ladder needs a value: series-first|shunt-first"},
      {{"bessel", "3", "-5", "-.5"}, Action::Design, ""},     // negative numbers are operands
      {{"bessel", "3", "-", "-１０"}, Action::Design, ""},    // so is a lone "-"
      {{"--", "-h", "3", "10", "50"}, Action::Design, "unknown family '-h'"},
      {{"--format=csv", "--spice", "bessel", "3", "10", "50"}, Action::Design,
       "--spice and --format exclude each other"},
      {{"--format=table", "--spice", "bessel", "3", "10", "50"}, Action::Design,
       "--spice and --format exclude each other"},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const auto a : c.args) line += std::string(a) + " ";
    SCOPED_TRACE(line);
    const ParsedArguments parsed = ParseArguments(c.args);
    EXPECT_EQ(parsed.error, c.error);
    if (c.error.empty()) {
      EXPECT_EQ(parsed.options.action, c.action);
    }
  }
}

// A bad operand is echoed short and escaped, however long or odd it is.
TEST(ParseArgumentsTest, EchoesBadOperandsShortAndEscaped) {
  const std::string huge(10'000'000, 'z');
  const struct {
    std::vector<std::string_view> args;
    std::string error;
  } cases[] = {
      {{huge, "3", "10", "50"}, "unknown family '" + std::string(40, 'z') + "'... (10000000 bytes)"},
      {{"bes\x1b[2J\xff\nsel", "3", "10", "50"}, "unknown family 'bes\\x1B[2J\\xFF\\nsel'"},
      {{"--format", huge, "bessel", "3", "10", "50"},
       "unknown format '" + std::string(40, 'z') + "'... (10000000 bytes)"},
      {{"--standard=E\t6", "bessel", "3", "10", "50"}, "unknown series 'E\\t6'"},
      {{"--ladder=\x7f", "bessel", "3", "10", "50"}, "unknown ladder '\\x7F'"},
      {{"--\xe2\x80\xae", "bessel", "3", "10", "50"}, "unknown option '--\\u202E'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error.substr(0, 60));
    const RunResult result = Designer(c.args);
    EXPECT_EQ(result.status, kExitUsage);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.err.starts_with("vornel-ladder: " + c.error + "\n")) << result.err;
    EXPECT_LT(result.err.size(), 300u);
  }
}

TEST(FormatTest, CsvHasAHeaderAndOneRowPerElement) {
  const RunResult result =
      Designer({"--format", "csv", "--standard", "E24", "bessel", "7", "10", "50"});
  ASSERT_EQ(result.status, kExitDone);
  const auto lines = SplitLines(result.out);
  ASSERT_EQ(lines.size(), 1u + 14u);
  EXPECT_EQ(lines[0], "ladder,position,element,box,shown,value,unit,E24");
  for (std::size_t i = 1; i < lines.size(); ++i)
    EXPECT_EQ(SplitCsv(lines[i]).size(), 8u) << lines[i];
}

TEST(FormatTest, JsonIsValidAndComplete) {
  const RunResult result =
      Designer({"--format", "json", "--standard", "E12", "定Ｋ", "9", "１０", "75"});
  ASSERT_EQ(result.status, kExitDone);
  const auto json = testing::ParseJson(result.out);
  ASSERT_TRUE(json.has_value()) << result.out;
  ASSERT_EQ(json->kind, testing::Json::Object);
  EXPECT_EQ(json->Member("family").text, "constant-k");
  EXPECT_EQ(json->Member("button").text, "Command25");
  EXPECT_EQ(json->Member("frequency_mhz").number, 10);
  EXPECT_EQ(json->Member("impedance_ohms").number, 75);
  EXPECT_EQ(json->Member("series").text, "E12");
  const auto& elements = json->Member("elements");
  ASSERT_EQ(elements.items.size(), 9u);  // shunt-first only
  for (const auto& e : elements.items) {
    EXPECT_EQ(e.Member("ladder").text, "shunt-first");
    EXPECT_EQ(e.Member("unit").text, e.Member("element").text == "L" ? "µH" : "pF");
    EXPECT_NEAR(e.Member("standard").number / e.Member("value").number, 1.0, 0.11);
  }
  EXPECT_EQ(elements.items[0].Member("box").text, "Text86");
  EXPECT_EQ(elements.items[0].Member("shown").text, "212.3");
}

// Each code point counts as one column; the "µ" of "µH" is two bytes.
std::vector<std::size_t> ColumnStarts(const std::string& line) {
  std::vector<std::size_t> starts;
  std::size_t column = 0;
  bool after_gap = true;
  int spaces = 0;
  for (const char c : line) {
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
    if (c == ' ') {
      ++spaces;
    } else {
      if (after_gap || spaces >= 2) starts.push_back(column);
      spaces = 0;
      after_gap = false;
    }
    ++column;
  }
  return starts;
}

TEST(FormatTest, TableColumnsLineUp) {
  const RunResult result = Designer({"--standard", "E24", "bessel", "9", "10", "50"});
  ASSERT_EQ(result.status, kExitDone);
  const auto lines = SplitLines(result.out);
  ASSERT_EQ(lines.size(), 2u + 18u);  // title, header, 18 elements
  const auto header = ColumnStarts(lines[1]);
  ASSERT_EQ(header.size(), 7u);  // ladder pos element box shown value E24
  for (std::size_t i = 2; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    const auto starts = ColumnStarts(lines[i]);
    EXPECT_EQ(starts, header);
  }
}

TEST(FormatTest, LadderOptionKeepsOneLadder) {
  const RunResult result =
      Designer({"--format", "csv", "--ladder", "shunt-first", "bessel", "3", "10", "50"});
  ASSERT_EQ(result.status, kExitDone);
  const auto lines = SplitLines(result.out);
  ASSERT_EQ(lines.size(), 4u);
  const auto first = SplitCsv(lines[1]);
  EXPECT_EQ(first[0], "shunt-first");
  EXPECT_EQ(first[3], "Text11");
  EXPECT_EQ(first[4], "701.7");
  EXPECT_EQ(SplitCsv(lines[3])[4], "107.");
}

}  // namespace
}  // namespace cli
}  // namespace vornel
