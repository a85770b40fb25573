// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Number text conversions: reading an input box, writing a result box.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vornel {

// The number at the start of `text`, read the way the input boxes are read.
// Blanks, tabs and line feeds (and the ideographic space) are dropped wherever
// they stand; full-width ASCII forms count as their ASCII twins. A sign, then a
// decimal number with an optional exponent, or "&H"/"&O" with a whole number in
// base 16 or 8. Reading stops at the first character that cannot continue the
// number; text without a number at its start reads as 0.
// Returns nullopt when the number lies beyond the double range: such text is
// unusable, never a silently wrapped or infinite value. Linear in text.size().
[[nodiscard]] std::optional<double> NumericValue(std::string_view text);

// `value` as display text under `pattern` ("###.##", "####.#", "###.#"): taken
// to 15 significant digits, then to k decimals with halves away from zero (k is
// the count of '#' after the point). No leading zero, the point always written,
// trailing zeros dropped: 0.5 -> ".5", 5 -> "5.", 0 -> ".".
// `value` must be finite; a non-finite value gives ".".
[[nodiscard]] std::string FormatPattern(double value, std::string_view pattern);

// The nearest whole number, exact halves to the even neighbour (2.5 -> 2).
// Values beyond the 32-bit range saturate; NaN gives 0.
[[nodiscard]] std::int32_t RoundToWhole(double value);

}  // namespace vornel
