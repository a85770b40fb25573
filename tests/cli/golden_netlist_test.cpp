// SPDX-License-Identifier: GPL-3.0-or-later
// The netlists of one plan of each family against files typed by hand from
// the ladder drawings: element order, node names and values in henries and
// farads (worked out by tests/cli/element_values.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/designer.h"

namespace vornel::cli {
namespace {

struct GoldenCase {
  std::string file;  // in tests/cli/golden
  std::vector<std::string_view> args;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.file; }

std::string ReadGolden(const std::string& name) {
  std::ifstream in(std::string(VORNEL_GOLDEN_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The value column of the element lines (those starting with L or C).
std::vector<std::string> ElementValues(const std::string& netlist) {
  std::vector<std::string> values;
  std::istringstream lines(netlist);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || (line[0] != 'L' && line[0] != 'C')) continue;
    values.push_back(line.substr(line.rfind(' ') + 1));
  }
  return values;
}

const GoldenCase kCases[] = {
    {"bessel3_series_first.cir", {"--spice", "bessel", "3", "10", "50"}},
    {"gaussian4_shunt_first.cir", {"--spice", "--ladder=shunt-first", "gaussian", "4", "10", "50"}},
    {"constant_k4_series_first.cir", {"--spice", "constant-k", "4", "10", "50"}},
    {"bessel5_e12_shunt_first.cir",
     {"--spice", "--standard=E12", "--ladder=shunt-first", "bessel", "5", "10", "50"}},
};

class GoldenNetlistTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenNetlistTest, NetlistIsTheHandTypedOne) {
  const std::string golden = ReadGolden(GetParam().file);
  // None of these ladders reads the same backwards, so a netlist written in
  // the opposite order cannot pass.
  const std::vector<std::string> values = ElementValues(golden);
  ASSERT_GE(values.size(), 3u);
  EXPECT_FALSE(std::equal(values.begin(), values.end(), values.rbegin()));

  const RunResult result = RunDesigner(GetParam().args);
  ASSERT_EQ(result.status, kExitDone) << result.err;
  EXPECT_EQ(result.out, golden);
}

INSTANTIATE_TEST_SUITE_P(OneOfEachFamily, GoldenNetlistTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           std::string name = info.param.file.substr(0, info.param.file.find('.'));
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace vornel::cli
