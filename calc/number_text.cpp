// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vornel {
namespace {

// Walks the text one character at a time as NumericValue sees it: blanks,
// tabs, line feeds and U+3000 are skipped, full-width ASCII forms
// (U+FF01..U+FF5E) come out as ASCII, any other byte comes out as itself and
// so ends the number. Copying a cursor gives look-ahead.
class FoldedCursor {
 public:
  explicit FoldedCursor(std::string_view text) : text_(text) { SkipBlanks(); }

  // The current character, or '\0' at the end.
  [[nodiscard]] char Peek() const { return current_; }

  void Advance() {
    pos_ += width_;
    SkipBlanks();
  }

 private:
  void SkipBlanks() {
    for (;;) {
      if (pos_ >= text_.size()) {
        current_ = '\0';
        width_ = 0;
        return;
      }
      const auto b0 = static_cast<unsigned char>(text_[pos_]);
      if (b0 == ' ' || b0 == '\t' || b0 == '\n') {
        ++pos_;
        continue;
      }
      if ((b0 == 0xE3 || b0 == 0xEF) && pos_ + 2 < text_.size()) {
        const auto b1 = static_cast<unsigned char>(text_[pos_ + 1]);
        const auto b2 = static_cast<unsigned char>(text_[pos_ + 2]);
        if ((b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80) {
          const unsigned cp = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
          if (cp == 0x3000) {  // ideographic space
            pos_ += 3;
            continue;
          }
          if (cp >= 0xFF01 && cp <= 0xFF5E) {
            current_ = static_cast<char>(cp - 0xFEE0);
            width_ = 3;
            return;
          }
        }
      }
      current_ = static_cast<char>(b0);
      width_ = 1;
      return;
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t width_ = 0;
  char current_ = '\0';
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Value of c as a digit in `base`, or -1.
int DigitValue(char c, int base) {
  int v = -1;
  if (IsDigit(c)) v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return v < base ? v : -1;
}

// "&H" or "&O" number after the '&': a whole number, nullopt beyond 64 bits.
std::optional<double> ReadBased(FoldedCursor& cur, bool negative) {
  int base = 0;
  const char c = cur.Peek();
  if (c == 'H' || c == 'h') base = 16;
  else if (c == 'O' || c == 'o') base = 8;
  else return 0.0;
  cur.Advance();

  constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t value = 0;
  for (int d; (d = DigitValue(cur.Peek(), base)) >= 0; cur.Advance()) {
    const auto ud = static_cast<std::uint64_t>(d);
    if (value > (kMax - ud) / static_cast<std::uint64_t>(base)) return std::nullopt;
    value = value * static_cast<std::uint64_t>(base) + ud;
  }
  const auto magnitude = static_cast<double>(value);
  return negative ? -magnitude : magnitude;
}

// Significant digits beyond this count only decide rounding, so they are
// folded into one sticky digit; the conversion then sees a bounded text.
constexpr std::size_t kMaxSignificant = 800;
// Decimal exponents are saturated here, far beyond the double range either way.
constexpr long long kExponentCap = 1'000'000'000;

std::optional<double> ReadDecimal(FoldedCursor& cur, bool negative) {
  std::string digits;  // significant digits, no leading zeros
  long long exponent = 0;  // value = digits × 10^exponent
  bool sticky = false;
  bool seen_point = false;
  bool seen_digit = false;

  for (;; cur.Advance()) {
    const char c = cur.Peek();
    if (c == '.') {
      if (seen_point) break;
      seen_point = true;
      continue;
    }
    if (!IsDigit(c)) break;
    seen_digit = true;
    if (digits.empty() && c == '0') {
      if (seen_point) --exponent;
    } else if (digits.size() < kMaxSignificant) {
      digits.push_back(c);
      if (seen_point) --exponent;
    } else {
      if (!seen_point) ++exponent;
      sticky = sticky || c != '0';
    }
  }

  if (seen_digit && (cur.Peek() == 'E' || cur.Peek() == 'e')) {
    FoldedCursor look = cur;
    look.Advance();
    bool exp_negative = false;
    if (look.Peek() == '+' || look.Peek() == '-') {
      exp_negative = look.Peek() == '-';
      look.Advance();
    }
    if (IsDigit(look.Peek())) {
      long long e = 0;
      for (; IsDigit(look.Peek()); look.Advance()) {
        e = std::min(kExponentCap, e * 10 + (look.Peek() - '0'));
      }
      exponent += exp_negative ? -e : e;
      cur = look;
    }
  }

  if (digits.empty()) return 0.0;
  if (sticky) {
    digits.push_back('1');
    --exponent;
  }
  // The leading digit stands at 10^(lead - 1).
  const long long lead = exponent + static_cast<long long>(digits.size());
  if (lead > 400) return std::nullopt;
  if (lead < -400) return 0.0;

  std::string text = std::move(digits);
  text += 'e';
  text += std::to_string(exponent);
  double value = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) {
    if (lead > 0) return std::nullopt;
    value = 0.0;
  } else if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace

std::optional<double> NumericValue(std::string_view text) {
  FoldedCursor cur(text);
  bool negative = false;
  if (cur.Peek() == '+' || cur.Peek() == '-') {
    negative = cur.Peek() == '-';
    cur.Advance();
  }
  if (cur.Peek() == '&') {
    cur.Advance();
    return ReadBased(cur, negative);
  }
  return ReadDecimal(cur, negative);
}

std::string FormatPattern(double value, std::string_view pattern) {
  const auto point = pattern.find('.');
  const std::size_t decimals = point == std::string_view::npos ? 0 : pattern.size() - point - 1;
  if (!std::isfinite(value)) return ".";

  // 15 significant digits: d.dddddddddddddde±x. to_chars writes the same
  // digits as printf's "%.14e" but never the locale's decimal point.
  std::array<char, 32> sci{};
  const auto written = std::to_chars(sci.data(), sci.data() + sci.size(), std::fabs(value),
                                     std::chars_format::scientific, 14);
  std::string digits;  // the 15 digits, value = 0.digits × 10^int_digits
  digits.reserve(16);
  digits.push_back(sci[0]);
  digits.append(sci.data() + 2, 14);
  int exponent = 0;
  const char* exponent_text = sci.data() + 17;  // after "d.dddddddddddddde"
  if (*exponent_text == '+') ++exponent_text;   // from_chars takes no '+'
  std::from_chars(exponent_text, written.ptr, exponent);
  const long long int_digits = exponent + 1LL;

  // Digits kept: everything before the point plus `decimals` after it.
  const long long keep = int_digits + static_cast<long long>(decimals);
  std::string kept;  // value = kept × 10^-decimals after rounding
  if (keep <= 0) {
    kept = "0";
  } else if (static_cast<std::size_t>(keep) >= digits.size()) {
    kept = digits;
    kept.append(static_cast<std::size_t>(keep) - digits.size(), '0');
  } else {
    kept = digits.substr(0, static_cast<std::size_t>(keep));
    if (digits[static_cast<std::size_t>(keep)] >= '5') {  // halves away from zero
      std::size_t i = kept.size();
      while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
      if (i == 0) kept.insert(kept.begin(), '1');
      else ++kept[i - 1];
    }
  }
  // keep == 0 still rounds: 0.5 at 0 decimals is 1.
  if (keep == 0 && digits[0] >= '5') kept = "1";

  if (kept.size() < decimals) kept.insert(0, decimals - kept.size(), '0');
  std::string whole = kept.substr(0, kept.size() - decimals);
  std::string fraction = kept.substr(kept.size() - decimals);
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  fraction.erase(std::min(fraction.find_last_not_of('0') + 1, fraction.size()));

  std::string out;
  if (value < 0 && !(whole.empty() && fraction.empty())) out += '-';
  out += whole;
  out += '.';
  out += fraction;
  return out;
}

std::int32_t RoundToWhole(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kLow = std::numeric_limits<std::int32_t>::min();
  constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
  // nearbyint rounds exact halves to even under the default rounding mode.
  return static_cast<std::int32_t>(std::clamp(std::nearbyint(value), kLow, kHigh));
}

}  // namespace vornel
