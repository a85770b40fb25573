// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Numbers as text for files and messages, the same in every locale. (The
// window's display texts are the calculation's own: calc/number_text.h.)

#include <span>
#include <string>
#include <vector>

namespace vornel {

// The shortest decimal text that reads back as exactly `value` ("1.8",
// "1.7100358422939068e-06").
[[nodiscard]] std::string RoundTripText(double value);

// `value` rounded to `digits` significant digits (1..17) as a double: what a
// text of that many digits would read back as. Non-finite values pass as
// they are.
[[nodiscard]] double RoundedToDigits(double value, int digits);

// At most six significant digits, for reading ("9.99493", "1.2e-05", "0").
[[nodiscard]] std::string ShortText(double value);

// `values` as one column of a table: at most six significant digits each,
// all in plain notation ("0.0587781") unless one of them needs an exponent,
// and then all with one ("5.87781e-02").
[[nodiscard]] std::vector<std::string> ColumnTexts(std::span<const double> values);

}  // namespace vornel
