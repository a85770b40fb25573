// SPDX-License-Identifier: GPL-3.0-or-later
#include "parts/standard_values.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vornel::parts {
namespace {

// clang-format off
// IEC 60063, one decade each, as whole numbers.
constexpr int kE12[] = {10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
constexpr int kE24[] = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                        33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
constexpr int kE96[] = {
    100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130,
    133, 137, 140, 143, 147, 150, 154, 158, 162, 165, 169, 174,
    178, 182, 187, 191, 196, 200, 205, 210, 215, 221, 226, 232,
    237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309,
    316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412,
    422, 432, 442, 453, 464, 475, 487, 499, 511, 523, 536, 549,
    562, 576, 590, 604, 619, 634, 649, 665, 681, 698, 715, 732,
    750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};
// clang-format on
static_assert(std::size(kE12) == 12 && std::size(kE24) == 24 && std::size(kE96) == 96);

// Digits of one decade: 2 for E12 and E24, 3 for E96.
int DigitCount(Series series) { return series == Series::E96 ? 3 : 2; }

}  // namespace

std::string_view SeriesName(Series series) {
  switch (series) {
    case Series::E12: return "E12";
    case Series::E24: return "E24";
    case Series::E96: return "E96";
  }
  return {};
}

std::optional<Series> SeriesFromName(std::string_view name) {
  for (const Series s : {Series::E12, Series::E24, Series::E96}) {
    if (name == SeriesName(s)) return s;
  }
  return std::nullopt;
}

std::span<const int> SeriesDigits(Series series) {
  switch (series) {
    case Series::E12: return kE12;
    case Series::E24: return kE24;
    case Series::E96: return kE96;
  }
  return {};
}

double Scaled(StandardValue value, int unit_exponent) {
  // Reading the decimal text gives the correctly rounded double, which a
  // multiplication by a power of ten would not always do.
  const std::string text =
      std::to_string(value.digits) + "e" + std::to_string(value.exponent + unit_exponent);
  double result = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), result);
  return result;
}

std::optional<StandardValue> NearestStandard(double value, Series series) {
  if (!(value > 0.0) || !std::isfinite(value)) return std::nullopt;
  const auto digits = SeriesDigits(series);
  const int width = DigitCount(series);
  // Exponent that puts `value` among the whole numbers of one decade; the
  // decade below and above are searched too, so a value near a decade edge
  // (and a log10 rounded the wrong way) still finds its neighbour.
  const int decade = static_cast<int>(std::floor(std::log10(value))) - (width - 1);
  std::optional<StandardValue> best;
  double best_distance = std::numeric_limits<double>::infinity();
  for (int exponent = decade - 1; exponent <= decade + 1; ++exponent) {
    for (const int d : digits) {
      const StandardValue candidate{d, exponent};
      const double distance = std::fabs(std::log(Scaled(candidate) / value));
      if (distance < best_distance) {
        best_distance = distance;
        best = candidate;
      }
    }
  }
  return best;
}

}  // namespace vornel::parts
