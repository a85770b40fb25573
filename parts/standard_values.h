// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The IEC 60063 preferred-number series (E12, E24, E96) and the nearest
// standard part value to a computed one.

#include <optional>
#include <span>
#include <string_view>

namespace vornel::parts {

enum class Series { E12, E24, E96 };

// "E12", "E24", "E96".
[[nodiscard]] std::string_view SeriesName(Series series);

// The series named "E12", "E24" or "E96"; nullopt for anything else.
[[nodiscard]] std::optional<Series> SeriesFromName(std::string_view name);

// The series values of one decade as whole numbers: 10..91 for E12 and E24
// (two digits), 100..976 for E96 (three digits).
[[nodiscard]] std::span<const int> SeriesDigits(Series series);

// A standard value digits × 10^exponent, in whatever unit the value it was
// picked for was given in. Kept in this form so that it converts to any
// decimal unit without a rounding error.
struct StandardValue {
  int digits;
  int exponent;

  friend bool operator==(const StandardValue&, const StandardValue&) = default;
};

// digits × 10^(exponent + unit_exponent) as the nearest double.
[[nodiscard]] double Scaled(StandardValue value, int unit_exponent = 0);

// The series value nearest to `value` by ratio (distance in log scale), the
// neighbouring decades included, so 9.8 comes out as 10 in E12.
// nullopt when `value` is not a positive finite number.
[[nodiscard]] std::optional<StandardValue> NearestStandard(double value, Series series);

}  // namespace vornel::parts
