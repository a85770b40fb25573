// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/designer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "calc/plans.h"
#include "calc/run_ladder_plan.h"
#include "design/design.h"
#include "tests/support/json.h"
#include "tests/support/text_lines.h"

namespace vornel {

// Names a plan by its button in test output.
void PrintTo(const LadderPlan& plan, std::ostream* os) { *os << CommandName(plan.button); }

namespace cli {
namespace {

using vornel::testing::Member;

using vornel::testing::SplitCsv;
using vornel::testing::SplitLines;

// Lets each test pass a braced list of arguments straight to RunDesigner and read back its exit
// status, standard output and error text.
RunResult Designer(std::vector<std::string_view> args) { return RunDesigner(args); }

// The order operand is the plan's order as decimal text, the same way a user would type it on the
// command line.
std::string OrderText(const LadderPlan& plan) { return std::to_string(plan.order); }

// The designer shows, for every box a plan computes, exactly what the window
// shows after the same press.
class WindowTextTest : public ::testing::TestWithParam<LadderPlan> {};

// Runs every plan twice: once through RunLadderPlan on a window filled with 10 MHz and 50 ohms,
// and once through the designer with the same family, order and operands as CSV. Then it checks
// that each designer row carries the window's text for the same box.
TEST_P(WindowTextTest, ShownTextsAreTheWindowTexts) {
  const LadderPlan& plan = GetParam();
  FormTexts window;
  // Text1 and Text2 take the same frequency and impedance text that the designer later gets as
  // operands, so both paths start from equal inputs.
  window.SetText(Box::Text1, "10");
  window.SetText(Box::Text2, "50");
  // The warning callback fails the test, so with these inputs no plan may warn through the window
  // path.
  RunLadderPlan(plan, window, [](std::string_view) { FAIL() << "unexpected warning"; });

  const std::string order = OrderText(plan);
  const RunResult result =
      Designer({FamilyName(plan.family), order, "10", "50", "--format", "csv"});
  ASSERT_EQ(result.status, kExitDone) << result.err;
  const auto lines = SplitLines(result.out);
  const std::vector<ElementOutput> expanded = ExpandPlan(plan);
  // One header line plus one row per expanded element, so the designer neither drops nor adds
  // boxes compared with ExpandPlan.
  ASSERT_EQ(lines.size(), expanded.size() + 1);

  for (std::size_t i = 1; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    const auto fields = SplitCsv(lines[i]);
    // Without --standard a row has seven fields: ladder, position, element, box, shown, value and
    // unit, indexed 0 to 6. Compare the eighth column that --standard adds in
    // CsvHasAHeaderAndOneRowPerElement.
    ASSERT_EQ(fields.size(), 7u);
    // Rows are matched to expanded elements by box name rather than by their order, so this check
    // does not depend on the order in which the designer prints rows.
    const auto row = std::find_if(expanded.begin(), expanded.end(), [&](const ElementOutput& o) {
      return BoxName(o.box) == fields[3];
    });
    ASSERT_NE(row, expanded.end());
    EXPECT_EQ(fields[4], window.Text(row->box));
    const bool inductor = row->kind == ElementKind::Inductor;
    EXPECT_EQ(fields[2], inductor ? "L" : "C");
    EXPECT_EQ(fields[6], inductor ? "µH" : "pF");
  }
}

// Each instance is named by its button's command name.
INSTANTIATE_TEST_SUITE_P(AllPlans, WindowTextTest, ::testing::ValuesIn(AllPlans()),
                         [](const auto& info) { return CommandName(info.param.button); });

// The exact values of one press, ladder position by position, in µH or pF.
struct ExactValues {
  Command button;
  std::string_view f;  // MHz
  std::string_view r;  // ohms
  // Expected value texts for each ladder, indexed by position minus one. An empty list means the
  // designer prints no rows for that ladder, as for Command18 and Command25.
  std::vector<std::string_view> series_first;
  std::vector<std::string_view> shunt_first;
};

// Prints button, frequency and impedance, because the same button appears in several entries and
// the button alone would not tell them apart.
void PrintTo(const ExactValues& values, std::ostream* os) {
  *os << CommandName(values.button) << " " << values.f << " MHz " << values.r << " ohms";
}

using enum Command;

// clang-format off
// Worked out by tests/cli/element_values.py in Python floats (IEEE doubles,
// so each step rounds as it must here) from the prototype values and
// ω = f ÷ (1 ÷ 6.28), L = (g ÷ ω) × R, C = ((g ÷ ω) ÷ R) × 1000000; the
// script also checks them within 3e-16 of a 40-digit evaluation. Python
// writes the same shortest round-trip texts.
const std::vector<ExactValues> kExactValues = {
    {Command1, "10", "50",
     {"1.7100358280254777", "183.2812101910828"},
     {"684.014331210191", "0.458203025477707"}},
    {Command4, "10", "50",
     {"1.7543081210191083", "309.08025477707", "0.2686480891719745"},
     {"701.7232484076433", "0.7727006369426751", "107.45923566878982"}},
    {Command6, "10", "50",
     {"1.7837412420382164", "344.4318471337579", "0.5354498407643312", "74.33630573248408"},
     {"713.4964968152865", "0.8610796178343948", "214.1799363057325", "0.1858407643312102"}},
    {Command9, "10", "50",
     {"1.7979434713375795", "353.8321656050955", "0.6401361464968153", "161.54171974522293",
      "0.1387890127388535"},
     {"719.1773885350318", "0.8845804140127388", "256.0544585987261", "0.4038542993630574",
      "55.5156050955414"}},
    {Command10, "10", "50",
     {"1.802964968152866", "354.3449044585987", "0.6797659235668789", "203.55254777070064",
      "0.3186226114649681", "43.4687898089172"},
     {"721.1859872611465", "0.8858622611464967", "271.9063694267516", "0.5088813694267516",
      "127.44904458598724", "0.10867197452229299"}},
    {Command12, "10", "50",
     {"1.804061305732484", "351.9630573248408", "0.6919004777070064", "223.56974522292992",
      "0.41790843949044587", "103.78598726114649", "0.08802707006369426"},
     {"721.6245222929936", "0.8799076433121019", "276.7601910828025", "0.5589243630573248",
      "167.16337579617834", "0.25946496815286624", "35.2108280254777"}},
    {Command14, "10", "50",
     {"1.8038272292993631", "348.9041401273885", "0.6922770700636942", "232.56592356687898",
      "0.4725899681528662", "140.42101910828023", "0.21648964968152867", "29.269108280254773"},
     {"721.5308917197452", "0.8722603503184712", "276.9108280254777", "0.5814148089171974",
      "189.03598726114646", "0.3510525477707006", "86.59585987261147", "0.07317277070063694"}},
    {Command16, "10", "50",
     {"1.803246815286624", "345.95031847133754", "0.6877977707006369", "235.90222929936303",
      "0.5020660828025478", "162.668152866242", "0.3001464968152866", "73.6576433121019",
      "0.0620764331210191"},
     {"721.2987261146496", "0.864875796178344", "275.11910828025475", "0.5897555732484075",
      "200.8264331210191", "0.406670382165605", "120.05859872611464", "0.18414410828025476",
      "24.83057324840764"}},
    {Command2, "10", "50",
     {"1.7396560509554138", "150.89458598726114"},
     {"695.8624203821655", "0.37723646496815283"}},
    {Command5, "10", "50",
     {"1.7724888535031846", "260.0802547770701", "0.20891242038216562"},
     {"708.9955414012738", "0.6502006369426752", "83.56496815286624"}},
    {Command7, "10", "50",
     {"1.787453025477707", "296.8417197452229", "0.4221536624203821", "56.42261146496815"},
     {"714.9812101910828", "0.7421042993630573", "168.86146496815283", "0.14105652866242036"}},
    {Command8, "10", "50",
     {"1.7940549363057323", "311.5296178343949", "0.5163503184713375", "124.08184713375795",
      "0.10442914012738853"},
     {"717.6219745222929", "0.7788240445859873", "206.540127388535", "0.3102046178343949",
      "41.771656050955414"}},
    {Command11, "10", "50",
     {"1.7968479299363058", "317.8971337579618", "0.5613065286624203", "159.3636942675159",
      "0.24240684713375793", "32.671337579617834"},
     {"718.7391719745224", "0.7947428343949045", "224.52261146496812", "0.3984092356687898",
      "96.96273885350317", "0.08167834394904458"}},
    {Command13, "10", "50",
     {"1.798031847133758", "320.8015923566879", "0.5838081210191083", "178.53630573248407",
      "0.3228542993630573", "78.77229299363056", "0.06630493630573249"},
     {"719.2127388535031", "0.8020039808917196", "233.5232484076433", "0.44634076433121017",
      "129.14171974522293", "0.19693073248407642", "26.521974522292993"}},
    {Command15, "10", "50",
     {"1.798544585987261", "322.17292993630565", "0.5954283439490445", "189.2493630573248",
      "0.37088853503184704", "107.8859872611465", "0.164437101910828", "22.12133757961783"},
     {"719.4178343949044", "0.8054323248407642", "238.1713375796178", "0.473123407643312",
      "148.35541401273883", "0.2697149681528662", "65.7748407643312", "0.05530334394904458"}},
    {Command17, "10", "50",
     {"1.7987722929936303", "322.8363057324841", "0.6015533439490445", "195.34745222929934",
      "0.4000589171974522", "126.5388535031847", "0.2302356687898089", "56.078025477706994",
      "0.04708041401273885"},
     {"719.5089171974521", "0.8070907643312102", "240.6213375796178", "0.48836863057324836",
      "160.02356687898086", "0.3163472133757962", "92.09426751592356", "0.14019506369426749",
      "18.83216560509554"}},
    {Command18, "10", "50",
     {"0.7961783439490446", "318.4713375796178"},
     {}},
    {Command19, "10", "50",
     {"0.7961783439490446", "636.9426751592356", "0.7961783439490446"},
     {"318.4713375796178", "1.5923566878980893", "318.4713375796178"}},
    {Command20, "10", "50",
     {"0.7961783439490446", "636.9426751592356", "1.5923566878980893", "318.4713375796178"},
     {}},
    {Command21, "10", "50",
     {"0.7961783439490446", "636.9426751592356", "1.5923566878980893", "636.9426751592356",
      "0.7961783439490446"},
     {"318.4713375796178", "1.5923566878980893", "636.9426751592356", "1.5923566878980893",
      "318.4713375796178"}},
    {Command22, "10", "50",
     {"0.7961783439490446", "636.9426751592356", "1.5923566878980893", "636.9426751592356",
      "1.5923566878980893", "318.4713375796178"},
     {}},
    {Command23, "10", "50",
     {"0.7961783439490446", "636.9426751592356", "1.5923566878980893", "636.9426751592356",
      "1.5923566878980893", "636.9426751592356", "0.7961783439490446"},
     {"318.4713375796178", "1.5923566878980893", "636.9426751592356", "1.5923566878980893",
      "636.9426751592356", "1.5923566878980893", "318.4713375796178"}},
    {Command24, "10", "50",
     {"0.7961783439490446", "636.9426751592356", "1.5923566878980893", "636.9426751592356",
      "1.5923566878980893", "636.9426751592356", "1.5923566878980893", "318.4713375796178"},
     {}},
    {Command25, "10", "50",
     {},
     {"318.4713375796178", "1.5923566878980893", "636.9426751592356", "1.5923566878980893",
      "636.9426751592356", "1.5923566878980893", "636.9426751592356", "1.5923566878980893",
      "318.4713375796178"}},
    {Command17, "3.5", "75",
     {"7.709024112829845", "614.926296633303", "2.578085759781619", "372.0903851986655",
      "1.7145382165605096", "241.02638762511373", "0.9867242948134667", "106.81528662420381",
      "0.20177320291173795"},
     {"1370.4931756141946", "3.4589604185623295", "458.3263572945101", "2.093008416742493",
      "304.8067940552017", "1.3557737716105551", "175.41765241128297", "0.6008359872611464",
      "35.87079162875341"}},
    {Command14, "7", "50",
     {"2.576896041856233", "498.4344858962693", "0.9889672429481347", "332.23703366697004",
      "0.6751285259326661", "200.60145586897178", "0.3092709281164695", "41.8130118289354"},
     {"1030.7584167424932", "1.2460862147406733", "395.58689717925387", "0.830592584167425",
      "270.0514103730664", "0.5015036396724295", "123.70837124658779", "0.1045325295723385"}},
    {Command18, "1", "1E300",
     {"1.5923566878980892e+299", "1.592356687898089e-295"},
     {}},
    {Command1, "1E300", "1",
     {"3.420071656050955e-301", "9.164060509554139e-296"},
     {"3.420071656050955e-295", "9.164060509554139e-302"}},
};
// clang-format on

class ExactValueTest : public ::testing::TestWithParam<ExactValues> {};

// Compares the value column, field 5, as exact text. Any change in the arithmetic steps or in how
// doubles are formatted therefore fails here, not only a change beyond some tolerance.
TEST_P(ExactValueTest, ValuesAreTheFormulasInDoubleArithmetic) {
  const ExactValues& expect = GetParam();
  const LadderPlan* plan = FindPlan(expect.button);
  ASSERT_NE(plan, nullptr);
  const RunResult result = Designer(
      {FamilyName(plan->family), OrderText(*plan), expect.f, expect.r, "--format", "csv"});
  ASSERT_EQ(result.status, kExitDone) << result.err;
  const auto lines = SplitLines(result.out);
  // The row count must equal both ladders together. For example, Command18 at 10 MHz and 50 ohms
  // expects 1 + 2 + 0 = 3 lines.
  ASSERT_EQ(lines.size(), 1 + expect.series_first.size() + expect.shunt_first.size());
  for (std::size_t i = 1; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    const auto fields = SplitCsv(lines[i]);
    ASSERT_EQ(fields.size(), 7u);
    // Any ladder text other than "series-first" is checked against the shunt-first list.
    const auto& ladder = fields[0] == "series-first" ? expect.series_first : expect.shunt_first;
    // std::stoul throws if the position field is not a number, which ends this instance with an
    // error rather than a wrong comparison.
    const std::size_t position = std::stoul(fields[1]);
    // Positions are 1-based. This bound check must come before the indexing, because position 0
    // would make position - 1 wrap around to a huge index.
    ASSERT_TRUE(position >= 1 && position <= ladder.size());
    EXPECT_EQ(fields[5], ladder[position - 1]);
  }
}

// gtest accepts only letters, digits and underscores in parameter names, and several buttons
// appear more than once with different operands. The name therefore joins button, frequency and
// impedance, then replaces every other character. For example, Command17, "3.5", "75" becomes
// "Command17_3_5_75".
INSTANTIATE_TEST_SUITE_P(Presses, ExactValueTest, ::testing::ValuesIn(kExactValues),
                         [](const auto& info) {
                           std::string name = CommandName(info.param.button) + "_" +
                                              std::string(info.param.f) + "_" +
                                              std::string(info.param.r);
                           for (char& c : name) {
                             // The cast to unsigned char is needed because std::isalnum has
                             // undefined behaviour for negative char values, such as bytes of
                             // non-ASCII text.
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

// Checks DesignLadder's own element list: ten elements for a fifth-order Gaussian. The first five
// are series-first and the last five shunt-first, each with positions 1 to 5. For example, i = 7
// is shunt-first position 3, with its box taken from LadderBoxes(5, ShuntFirst)[2].
TEST(DesignTest, RowsFollowTheLadderPositions) {
  const Expected<Design> design = DesignLadder(*FindPlan(Family::Gaussian, 5), "10", "50");
  ASSERT_TRUE(design.has_value()) << design.error();
  const auto& elements = design->elements;
  // Both ladders are present here because no ladder is selected, unlike the --ladder option in
  // LadderOptionKeepsOneLadder.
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
  // The ParseArguments test maps Gaussian order 5 to Command8, whose last shunt-first value at 10
  // MHz and 50 ohms is listed above as 41.771656050955414. The box text rounds it to "42.", while
  // value keeps the unrounded double.
  EXPECT_NE(elements[9].value, std::round(elements[9].value));
}

// ASCII names match regardless of letter case, and the Japanese captions match as written. "定"
// followed by a full-width K, upper or lower case, is accepted, but not an ASCII K. Misspellings,
// a trailing space and the empty string give no family, so names are not trimmed or matched
// approximately.
TEST(ParseArgumentsTest, FamiliesAndTheirCaptions) {
  const struct {
    std::string_view name;
    std::optional<FamilyKind> expect;
  } cases[] = {
      {"bessel", FamilyKind::Bessel},
      {"Bessel", FamilyKind::Bessel},
      {"ベッセル", FamilyKind::Bessel},
      {"gaussian", FamilyKind::Gaussian},
      {"ガウシャン", FamilyKind::Gaussian},
      {"constant-k", FamilyKind::ConstantK},
      {"定Ｋ", FamilyKind::ConstantK},
      {"定ｋ", FamilyKind::ConstantK},
      {"定K", std::nullopt},
      {"butterworth", FamilyKind::Butterworth},
      {"BUTTERWORTH", FamilyKind::Butterworth},
      {"バターワース", FamilyKind::Butterworth},
      {"chebyshev", FamilyKind::Chebyshev},
      {"ChebySHEV", FamilyKind::Chebyshev},
      {"チェビシェフ", FamilyKind::Chebyshev},
      {"legendre", FamilyKind::Legendre},
      {"Legendre", FamilyKind::Legendre},
      {"ルジャンドル", FamilyKind::Legendre},
      {"chebychev", std::nullopt},
      {"butterworth ", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FamilyFromName(c.name), c.expect);
  }
}

// Options may stand before, between or after the operands. "--standard" takes its value from the
// next argument, and after "--" even "-5" is read as an operand, here the frequency.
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
    // The trace shows only the first two arguments. For the case that starts with "--format=json"
    // these are an option and the family, not the family and the order.
    SCOPED_TRACE(::testing::Message() << c.args[0] << " " << c.args[1]);
    const Expected<Options> parsed = ParseArguments(c.args);
    ASSERT_TRUE(parsed.has_value()) << parsed.error();
    ASSERT_NE(parsed->plan, nullptr);
    EXPECT_EQ(parsed->plan->button, c.button);
  }
}

// GNU style, consistently: options anywhere, help wherever it stands unless
// an argument before it is already wrong; "-" and a letter is an option,
// "-" and anything else an operand.
TEST(ParseArgumentsTest, OptionsAnywhereAndUnknownOnesNamed) {
  // An empty error means the case must parse. The action is checked only then, so the Design
  // action written beside an error is never compared.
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
    const Expected<Options> parsed = ParseArguments(c.args);
    // A parse that succeeds compares as an empty error. A case expecting an error therefore fails
    // if parsing succeeds, and a case expecting success fails with the parser's message.
    EXPECT_EQ(parsed ? std::string() : parsed.error().message, c.error);
    if (c.error.empty() && parsed) {
      EXPECT_EQ(parsed->action, c.action);
    }
  }
}

// A bad operand is echoed short and escaped, however long or odd it is.
TEST(ParseArgumentsTest, EchoesBadOperandsShortAndEscaped) {
  // Ten million bytes check that the echo is cut to its first 40 bytes, followed by "..." and the
  // full byte count, rather than copied whole. The expected texts also show that control bytes,
  // invalid bytes and some code points are written as escapes instead of raw.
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
    // Usage errors write nothing to standard output. The message starts with the program name, the
    // error and a newline; starts_with lets further text follow.
    EXPECT_TRUE(result.err.starts_with("vornel-ladder: " + c.error + "\n")) << result.err;
    // The 300-byte bound holds the whole error output short, so any text after the first line must
    // stay short as well, even for the ten-million-byte operand.
    EXPECT_LT(result.err.size(), 300u);
  }
}

// A seventh-order Bessel gives seven elements in each ladder, so 14 rows. --standard E24 adds the
// series name as an eighth header field and an eighth value on every row.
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

// Full-width digits "１０" are read as 10, and the full-width K caption maps to constant-k. The
// ninth order of that family is Command25, which, as in kExactValues, has only a shunt-first
// ladder, so all nine elements are shunt-first.
TEST(FormatTest, JsonIsValidAndComplete) {
  const RunResult result =
      Designer({"--format", "json", "--standard", "E12", "定Ｋ", "9", "１０", "75"});
  ASSERT_EQ(result.status, kExitDone);
  const auto json = testing::ParseJson(result.out);
  ASSERT_TRUE(json.has_value()) << result.out;
  ASSERT_TRUE(json->is_object());
  EXPECT_EQ(Member(*json, "family").get<std::string>(), "constant-k");
  EXPECT_EQ(Member(*json, "button").get<std::string>(), "Command25");
  EXPECT_EQ(Member(*json, "frequency_mhz").get<double>(), 10);
  EXPECT_EQ(Member(*json, "impedance_ohms").get<double>(), 75);
  EXPECT_EQ(Member(*json, "series").get<std::string>(), "E12");
  const auto& elements = Member(*json, "elements");
  ASSERT_EQ(elements.size(), 9u);  // shunt-first only
  for (const auto& e : elements) {
    EXPECT_EQ(Member(e, "ladder").get<std::string>(), "shunt-first");
    EXPECT_EQ(Member(e, "unit").get<std::string>(), Member(e, "element").get<std::string>() == "L" ? "µH" : "pF");
    // Each standard-series value must lie within 11 percent of the exact value, judged by their
    // ratio rather than their difference, so that the bound scales for both µH and pF sizes.
    EXPECT_NEAR(Member(e, "standard").get<double>() / Member(e, "value").get<double>(), 1.0, 0.11);
  }
  EXPECT_EQ(Member(elements[0], "box").get<std::string>(), "Text86");
  EXPECT_EQ(Member(elements[0], "shown").get<std::string>(), "212.3");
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
      // The first test covers leading spaces: "  x" starts its only column at 2, because after_gap
      // is still true.
      if (after_gap || spaces >= 2) starts.push_back(column);
      spaces = 0;
      after_gap = false;
    }
    ++column;
  }
  return starts;
}

// Without --format the output is a table. Every element row must start its columns where the
// header does, which holds only if padding counts code points rather than bytes, since units such
// as "µH" are multibyte.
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

// --ladder shunt-first leaves one header line and three rows for a third-order Bessel. The
// expected texts "701.7" and "107." match the first and third shunt-first values listed for
// Command4, 701.7232484076433 and 107.45923566878982, as shown in the boxes.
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
