// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers as text for files and tables: the shortest round trip, rounding to
// a number of digits, and one notation per column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/number_format.h"

namespace vornel {
namespace {

TEST(NumberFormatTest, RoundTripIsTheShortestExactText) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1.8, "1.8"},
      {3.7 / 100, "0.037000000000000005"},
      {1e-6, "1e-06"},
      {1e308, "1e+308"},
      {-0.0, "-0"},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundTripText(c.value), c.text) << c.text;
}

TEST(NumberFormatTest, RoundedToDigitsIsWhatThatManyDigitsReadBackAs) {
  const struct {
    double value;
    int digits;
    double rounded;
  } cases[] = {
      {3.7 / 100, 12, 0.037},
      {2.0 / 3, 3, 0.667},
      {123456789.0, 4, 123500000.0},
      {9.9999999999999, 12, 10.0},
      {0.0, 12, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(RoundTripText(c.value));
    EXPECT_EQ(RoundedToDigits(c.value, c.digits), c.rounded);
  }
}

TEST(NumberFormatTest, EachColumnKeepsToOneNotation) {
  const struct {
    std::vector<double> values;
    std::vector<std::string> texts;
  } cases[] = {
      // Plain when every value is plain at six digits.
      {{9.04571, 0.0587781, 0}, {"9.04571", "0.0587781", "0"}},
      // One value that needs an exponent gives every value one.
      {{9.04571, 5.8104e-07, 0.0587781, 0},
       {"9.04571e+00", "5.8104e-07", "5.87781e-02", "0e+00"}},
      {{-41.8353, -5.29311e-08}, {"-4.18353e+01", "-5.29311e-08"}},
      {{1234567.0, 12}, {"1.23457e+06", "1.2e+01"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texts.front());
    EXPECT_EQ(ColumnTexts(c.values), c.texts);
  }
}

}  // namespace
}  // namespace vornel
