// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vornel {
namespace {

// `value` by std::to_chars in `format` with `precision`, or shortest when
// the precision is negative.
std::string ToChars(double value, std::chars_format format, int precision) {
  // to_chars writes no terminating null; the text is the bytes from buffer up to result.ptr.
  char buffer[64];
  const auto result = precision < 0
                          ? std::to_chars(buffer, buffer + sizeof buffer, value)
                          : std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
  return std::string(buffer, result.ptr);
}

// "5.81040e-07" without the zeros that end its mantissa: "5.8104e-07".
std::string TrimMantissa(std::string text) {
  const std::size_t e = text.find('e');
  const std::size_t point = text.find('.');
  if (point == std::string::npos || e == std::string::npos) return text;
  std::size_t end = e;
  while (end > point + 1 && text[end - 1] == '0') --end;
  if (end == point + 1) end = point;
  return text.erase(end, e - end);
}

constexpr int kShortDigits = 6;

}  // namespace

std::string RoundTripText(double value) { return ToChars(value, std::chars_format::general, -1); }

double RoundedToDigits(double value, int digits) {
  if (!std::isfinite(value) || value == 0) return value;
  // Precision counts digits after the point: 1.23456 with digits 3 becomes "1.23e+00", read back
  // as 1.23; digits outside 1..17 are clamped.
  const std::string text = ToChars(value, std::chars_format::scientific, std::clamp(digits, 1, 17) - 1);
  double rounded = value;
  // A failed parse leaves rounded as value, unchanged.
  std::from_chars(text.data(), text.data() + text.size(), rounded);
  return rounded;
}

std::string ShortText(double value) {
  if (value == 0) return "0";  // never "-0"
  return ToChars(value, std::chars_format::general, kShortDigits);
}

std::vector<std::string> ColumnTexts(std::span<const double> values) {
  std::vector<std::string> texts;
  bool exponent = false;
  for (const double v : values) {
    texts.push_back(ShortText(v));
    exponent = exponent || texts.back().find('e') != std::string::npos;
  }
  // One exponent anywhere switches the whole column, so all its values share one notation.
  if (!exponent) return texts;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // A zero, negative or not, becomes "0.00000e+00" and then "0e+00", never "-0e+00".
    const double v = values[i] == 0 ? 0.0 : values[i];
    texts[i] = TrimMantissa(ToChars(v, std::chars_format::scientific, kShortDigits - 1));
  }
  return texts;
}

}  // namespace vornel
