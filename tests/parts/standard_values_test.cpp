// SPDX-License-Identifier: GPL-3.0-or-later
#include "parts/standard_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vornel::parts {
namespace {

TEST(SeriesDigitsTest, DecadesAreComplete) {
  struct Case {
    Series series;
    std::size_t count;
    int first;
    int bound;  // every value lies in [first, bound)
  };
  for (const Case c : {Case{Series::E12, 12, 10, 100}, Case{Series::E24, 24, 10, 100},
                       Case{Series::E96, 96, 100, 1000}}) {
    SCOPED_TRACE(SeriesName(c.series));
    const auto digits = SeriesDigits(c.series);
    ASSERT_EQ(digits.size(), c.count);
    EXPECT_EQ(digits.front(), c.first);
    EXPECT_LT(digits.back(), c.bound);
    EXPECT_TRUE(std::is_sorted(digits.begin(), digits.end(), std::less_equal<>()) &&
                std::adjacent_find(digits.begin(), digits.end()) == digits.end());
  }
}

// E12 is every second E24 value.
TEST(SeriesDigitsTest, E12IsEverySecondE24Value) {
  const auto e12 = SeriesDigits(Series::E12);
  const auto e24 = SeriesDigits(Series::E24);
  for (std::size_t i = 0; i < e12.size(); ++i) EXPECT_EQ(e12[i], e24[2 * i]) << i;
}

// E96 follows 10^(i/96) rounded to three digits without exception.
TEST(SeriesDigitsTest, E96FollowsTheGeometricRule) {
  const auto e96 = SeriesDigits(Series::E96);
  for (std::size_t i = 0; i < e96.size(); ++i) {
    const double exact = 100 * std::pow(10.0, static_cast<double>(i) / 96);
    EXPECT_LE(std::fabs(e96[i] - exact), 0.5) << i;
  }
}

// E24 keeps its historic values (2.7 to 4.7 and 8.2 sit up to 4.4 % off the
// geometric rule) but never strays further than that.
TEST(SeriesDigitsTest, E24HasTheHistoricValues) {
  const auto e24 = SeriesDigits(Series::E24);
  for (std::size_t i = 0; i < e24.size(); ++i) {
    const double exact = 10 * std::pow(10.0, static_cast<double>(i) / 24);
    EXPECT_LT(std::fabs(e24[i] / exact - 1), 0.045) << e24[i];
  }
  for (const int classic : {27, 30, 33, 36, 39, 43, 47, 82}) {
    EXPECT_NE(std::find(e24.begin(), e24.end(), classic), e24.end()) << classic;
  }
}

TEST(NearestStandardTest, NearestByRatioAcrossDecades) {
  struct Case {
    double value;
    Series series;
    double expect;
  };
  // clang-format off
  const Case cases[] = {
      {4.5,       Series::E12, 4.7},
      {9.8,       Series::E12, 10},        // next decade
      {9.0,       Series::E12, 8.2},       // below sqrt(8.2 x 10)
      {9.08,      Series::E12, 10},        // above it, though nearer 8.2 in plain difference
      {636.94,    Series::E24, 620},
      {318.47,    Series::E24, 330},
      {0.7962,    Series::E24, 0.82},
      {1e6,       Series::E24, 1e6},
      {1.0001e-3, Series::E24, 1e-3},
      {0.9999e-3, Series::E24, 1e-3},      // previous decade
      {1.7979,    Series::E96, 1.78},
      {9.9,       Series::E96, 10},
      {0.000976,  Series::E96, 0.000976},
      {3.4e-300,  Series::E96, 3.4e-300},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.value << " in " << SeriesName(c.series));
    const auto nearest = NearestStandard(c.value, c.series);
    ASSERT_TRUE(nearest.has_value());
    EXPECT_EQ(Scaled(*nearest), c.expect);  // exact: no rounding error in the scaling
  }
}

TEST(NearestStandardTest, ScalesToOtherUnitsExactly) {
  const auto nearest = NearestStandard(0.47, Series::E12);  // µH
  ASSERT_TRUE(nearest.has_value());
  EXPECT_EQ(Scaled(*nearest, -6), 4.7e-7);
  EXPECT_EQ(Scaled(*nearest, -12), 4.7e-13);
}

TEST(NearestStandardTest, NoValueForNonPositiveOrNonFinite) {
  for (const double v : {0.0, -1.0, std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_FALSE(NearestStandard(v, Series::E24).has_value()) << v;
  }
}

TEST(SeriesNameTest, RoundTrips) {
  for (const Series s : {Series::E12, Series::E24, Series::E96}) {
    EXPECT_EQ(SeriesFromName(SeriesName(s)), s);
  }
  EXPECT_FALSE(SeriesFromName("E6").has_value());
}

}  // namespace
}  // namespace vornel::parts
