// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace vornel {
namespace {

using namespace std::string_literals;

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kDenormMin = std::numeric_limits<double>::denorm_min();

// Texts are shown escaped in failure traces, so embedded bytes stay readable.
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text.substr(0, 80)) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F) {
      out += c;
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    }
  }
  if (text.size() > 80) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

struct ReadCase {
  std::string in;
  std::optional<double> expect;  // nullopt: beyond the double range, unusable
};

void ExpectReads(const ReadCase& c) {
  SCOPED_TRACE(Escaped(c.in));
  const std::optional<double> got = NumericValue(c.in);
  ASSERT_EQ(got.has_value(), c.expect.has_value()) << (got ? *got : 0.0);
  if (c.expect) {
    EXPECT_EQ(*got, *c.expect);  // exact: reading is correctly rounded
  }
}

TEST(NumericValueTest, ReadsTheNumberAtTheStart) {
  const ReadCase cases[] = {
      {"", 0.0},
      {"abc", 0.0},
      {"10", 10.0},
      {"  10.7  ", 10.7},
      {" 50", 50.0},
      {"1 0", 10.0},
      {"1\t0\n0", 100.0},
      {"1 . 5 e 1", 15.0},  // blanks go before anything else is read
      {"10.7.3", 10.7},
      {"1..5", 1.0},
      {"1e3", 1000.0},
      {"1E+3", 1000.0},
      {"1e-3", 0.001},
      {"1.5E1", 15.0},
      {"1.e3", 1000.0},
      {"1e3e4", 1000.0},
      {"1e3.5", 1000.0},
      {"1e", 1.0},
      {"1e+", 1.0},
      {"1e-x", 1.0},
      {"1D3", 1.0},  // only E marks an exponent
      {"e3", 0.0},
      {".e3", 0.0},
      {".", 0.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"-5", -5.0},
      {"+5", 5.0},
      {"- 5", -5.0},
      {"-", 0.0},
      {"--5", 0.0},
      {"+-5", 0.0},
      {"12MHz", 12.0},
      {"50Ω", 50.0},
      {"1,5", 1.0},  // never a decimal comma
      {"0.99", 0.99},
  };
  for (const ReadCase& c : cases) ExpectReads(c);
}

TEST(NumericValueTest, ReadsHexadecimalAndOctal) {
  const ReadCase cases[] = {
      {"&H10", 16.0},
      {"&h1F", 31.0},
      {"&h1f", 31.0},
      {"&H 1 F", 31.0},
      {"&H1F.5", 31.0},
      {"&HG", 0.0},
      {"&H", 0.0},
      {"&", 0.0},
      {"&X1", 0.0},
      {"&O17", 15.0},
      {"&o17", 15.0},
      {"&O178", 15.0},
      {"&O8", 0.0},
      // The whole 64-bit range is readable, one digit more is not.
      {"&HFFFFFFFFFFFFFFFF", 18446744073709551615.0},
      {"&H0000000000000000000000001", 1.0},
      {"&O1777777777777777777777", 18446744073709551615.0},
      {"&H10000000000000000", std::nullopt},
      {"&HFFFFFFFFFFFFFFFFFF", std::nullopt},
      {"&O2000000000000000000000", std::nullopt},
  };
  for (const ReadCase& c : cases) ExpectReads(c);
}

// Typing with the input method still in full-width mode gives the same value.
TEST(NumericValueTest, FoldsFullWidthFormsAndIdeographicSpace) {
  const ReadCase cases[] = {
      {"１０", 10.0},
      {"１．５Ｅ１", 15.0},
      {"１．５ｅ１", 15.0},
      {"1０", 10.0},
      {"　１０　", 10.0},  // U+3000 on both sides
      {"１　０", 10.0},
      {"－５", -5.0},
      {"＋５", 5.0},
      {"＆Ｈ１Ｆ", 31.0},
      {"＆ｏ１７", 15.0},
      {"１０ＭＨｚ", 10.0},
      {"１，５", 1.0},
      {"１～", 1.0},     // U+FF5E folds to '~', which ends the number
      {"\u00A010", 0.0},  // a no-break space is no blank
  };
  for (const ReadCase& c : cases) ExpectReads(c);
}

// Bytes that are not UTF-8 end the number like any other character.
TEST(NumericValueTest, ReadsInvalidUtf8AsFarAsItMakesSense) {
  const ReadCase cases[] = {
      {"1\xFF" "2", 1.0},
      {"\xFF" "12", 0.0},
      {"\x80" "5", 0.0},
      {"1\xEF\xBC", 1.0},          // full-width form cut short at the end
      {"1\xEF\xBC" "2", 1.0},      // ... and before a digit
      {"\xEF\xBC" "1", 0.0},
      {"1\xE3\x80", 1.0},          // ideographic space cut short
      {"1\xE3\x80\x80" "2", 12.0},  // the whole ideographic space
      {"1\xEF\xBC\x90", 10.0},     // U+FF10, full-width zero
      {"1\xC0\xB1", 1.0},          // overlong '1'
      {"1\xED\xA0\x80", 1.0},      // encoded surrogate
      {"1\xF0\x9F\x98\x80" "2", 1.0},
      {"1\0" "2"s, 1.0},
  };
  for (const ReadCase& c : cases) ExpectReads(c);
}

TEST(NumericValueTest, NumbersBeyondTheDoubleRangeAreUnusable) {
  const ReadCase cases[] = {
      {"1E999", std::nullopt},
      {"-1E999", std::nullopt},
      {"1E99999999999999999999", std::nullopt},
      {"0.001E312", std::nullopt},
      {"1.7976931348623157E308", kMax},
      // Above the midpoint between the largest double and 2^1024.
      {"1.7976931348623159E308", std::nullopt},
      // Underflow is no overflow: it reads as the nearest double.
      {"1E-999", 0.0},
      {"1E-99999999999999999999", 0.0},
      {"0E99999999999999999999", 0.0},
      {"2E-324", 0.0},
      {"3E-324", kDenormMin},
      {"4.9406564584124654E-324", kDenormMin},
  };
  for (const ReadCase& c : cases) ExpectReads(c);
}

TEST(NumericValueTest, LongMantissasRoundCorrectly) {
  // 1 + 2^-53 lies exactly halfway between 1 and the next double: alone it
  // goes to the even neighbour 1, with any nonzero digit after it, however
  // far out, it goes up.
  const std::string half = "1.00000000000000011102230246251565404236316680908203125";
  const double above_one = std::nextafter(1.0, 2.0);
  const std::string zeros(1000, '0');
  const ReadCase cases[] = {
      {half, 1.0},
      {half + zeros, 1.0},
      {half + std::string(40, '0') + "1", above_one},
      {half + zeros + "1", above_one},
      {half + zeros + "1E0", above_one},
      {"1.00000000000000011102230246251565404236316680908203124" + std::string(1000, '9'), 1.0},
      // 2^53 + 1 is halfway between 2^53 and 2^53 + 2.
      {"9007199254740993", 9007199254740992.0},
      {"9007199254740993." + zeros + "1", 9007199254740994.0},
      // 10^1001 + 1, scaled down by 10^1000.
      {"1" + zeros + "1" + "E-1000", 10.0},
      {"1" + zeros + "E-1000", 1.0},
      {"0." + zeros + "1E1001", 1.0},
      {"0." + zeros + "5", 0.0},
      // Leading zeros are no significant digits, however many.
      {std::string(5000, '0') + "1", 1.0},
      {std::string(5000, '0'), 0.0},
      {"-" + std::string(5000, '0') + "25.5", -25.5},
  };
  for (const ReadCase& c : cases) ExpectReads(c);
}

TEST(NumericValueTest, ReadsHugePastedTexts) {
  constexpr std::size_t kMegabyte = 1 << 20;
  const std::string full_width_seven = "７";
  std::string full_width_sevens;
  for (std::size_t i = 0; i < kMegabyte / 3; ++i) full_width_sevens += full_width_seven;
  std::string ideographic_spaces;
  for (std::size_t i = 0; i < kMegabyte / 3; ++i) ideographic_spaces += "　";
  const ReadCase cases[] = {
      {std::string(kMegabyte, '1'), std::nullopt},
      {std::string(kMegabyte, '0') + "5", 5.0},
      {std::string(kMegabyte, ' ') + "7", 7.0},
      {"5" + std::string(kMegabyte, 'x'), 5.0},
      {std::string(kMegabyte, 'x') + "5", 0.0},
      {"0." + std::string(kMegabyte, '3'), 0.3333333333333333},
      {"&H" + std::string(kMegabyte, '0') + "1F", 31.0},
      {"&H" + std::string(kMegabyte, 'F'), std::nullopt},
      {"1" + std::string(kMegabyte, '0') + "E-1048576", 1.0},
      {full_width_sevens, std::nullopt},
      {ideographic_spaces + "８", 8.0},
  };
  for (const ReadCase& c : cases) ExpectReads(c);
}

struct FormatCase {
  double value;
  std::string_view pattern;
  std::string_view expect;
};

TEST(FormatPatternTest, WritesDigitsByPattern) {
  const FormatCase cases[] = {
      {1.7100358, "###.##", "1.71"},
      {0.458203, "###.##", ".46"},
      {3, "###.##", "3."},
      {5, "###.##", "5."},
      {1.50, "###.##", "1.5"},
      {0.5, "###.##", ".5"},
      {183.28121, "####.#", "183.3"},
      {684, "####.#", "684."},
      {100, "####.#", "100."},
      {318.4713, "####.#", "318.5"},
      {0.87, "###.#", ".9"},
      {12345.678, "###.##", "12345.68"},  // '#' before the point do not limit
      // Rounding to zero leaves the point alone.
      {0, "###.##", "."},
      {0, "####.#", "."},
      {0, "###.#", "."},
      {0.001, "###.##", "."},
      {0.004, "###.##", "."},
      {0.04, "####.#", "."},
      {1e-300, "###.##", "."},
      {0.005, "###.##", ".01"},
      {0.05, "####.#", ".1"},
      // Carries run through every digit.
      {99.995, "###.##", "100."},
      {0.995, "###.##", "1."},
      {9.95, "####.#", "10."},
      {999.95, "####.#", "1000."},
      // Beyond 15 significant digits only zeros are written.
      {123456789012345678.0, "###.##", "123456789012346000."},
      {1e20, "####.#", "100000000000000000000."},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " under " << c.pattern);
    EXPECT_EQ(FormatPattern(c.value, c.pattern), c.expect);
  }
}

// Halves go away from zero, and "half" is judged on the 15-significant-digit
// form, not on the exact binary value.
TEST(FormatPatternTest, RoundsTheFifteenDigitFormHalfAwayFromZero) {
  // The double nearest 1.005 is 1.00499999999999989341858963598497211933135986328125:
  // below the half, so printf("%.2f") gives "1.00". Its 17 significant digits
  // are 1.0049999999999999, still below; at 15 they are 1.00500000000000, an
  // exact half, so the box shows "1.01". Two steps further down (the double
  // 1.004999999999999449329...) the 15-digit form is still the half. With the
  // half lost in the 14th digit (1.00499999999999) it stays "1.".
  const double two_below = std::nextafter(std::nextafter(1.005, 0.0), 0.0);
  const FormatCase cases[] = {
      {2.675, "###.##", "2.68"},  // 2.67499999999999982236431605997495353221893310546875
      {1.005, "###.##", "1.01"},
      {two_below, "###.##", "1.01"},
      {1.00499999999999, "###.##", "1."},
      {0.35, "####.#", ".4"},    // 0.34999999999999997779553950749686919152736663818359375
      {9.95, "###.##", "9.95"},  // no rounding where the digits end
      // Exact binary halves.
      {0.125, "###.##", ".13"},
      {0.375, "###.##", ".38"},
      {1.125, "###.##", "1.13"},
      {0.25, "###.#", ".3"},
      {2.5, "###.##", "2.5"},
      {123.45, "####.#", "123.5"},  // 123.4500000000000028421709430404007434844970703125
      {0.45, "####.#", ".5"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << c.value << " under " << c.pattern);
    EXPECT_EQ(FormatPattern(c.value, c.pattern), c.expect);
  }
}

TEST(RoundToWholeTest, RoundsHalvesToEvenAndSaturates) {
  constexpr auto kIntMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kIntMin = std::numeric_limits<std::int32_t>::min();
  const struct {
    double in;
    std::int32_t expect;
  } cases[] = {
      {2.5, 2},
      {3.5, 4},
      {0.5, 0},
      {1.5, 2},
      {-2.5, -2},
      {-3.5, -4},
      {-0.5, 0},
      {684.01, 684},
      {683.99, 684},
      {684.5, 684},
      {685.5, 686},
      {342007.1656, 342007},
      {2147483647.0, kIntMax},
      {2147483647.5, kIntMax},  // the even neighbour 2^31 does not fit
      {-2147483648.5, kIntMin},
      {1e300, kIntMax},
      {-1e300, kIntMin},
      {std::numeric_limits<double>::infinity(), kIntMax},
      {-std::numeric_limits<double>::infinity(), kIntMin},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(RoundToWhole(c.in), c.expect);
  }
}

}  // namespace
}  // namespace vornel
