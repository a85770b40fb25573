// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as the two input texts of every plan. Besides the form of
// each press (it either warns twice and writes nothing, or writes exactly the
// plan's boxes, each a plain decimal text), the checks compare against what
// does not come from the code under test:
//   - the reading of each text against the C library's strtod, on the
//     number the documented reading rules pick out of the text;
//   - every shown text, read back, against the element value worked out here
//     in long double: within half a unit of its last decimal (whole-number
//     boxes: a bare point, within 0.5);
//   - scaling: the same plan at (k·f, R) and at (f, k·R), with the scaled
//     text spelled with a negative exponent, gives values k times or 1/k as
//     large within the shown precision;
//   - the worked examples as golden presses, whenever the texts read as one.
// The number text conversions are also fed the bytes directly.

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/form_model.h"
#include "calc/number_text.h"
#include "calc/plans.h"
#include "calc/run_ladder_plan.h"
#include "tests/support/worked_presses.h"

namespace vornel {
namespace {

// What every box outside the inputs holds before a press; never a result text.
constexpr std::string_view kMarker = "untouched";
constexpr std::string_view kPatterns[] = {"###.##", "####.#", "###.#"};

// Slack for the double arithmetic behind a shown text and for its rounding to
// 15 significant digits, relative to the value: half a unit in the 15th digit
// is at most 5e-15 of it, the few double steps add about 1e-15.
constexpr long double kRelativeSlack = 7e-15L;

[[noreturn]] void Fail(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "ladder_fuzz: %.*s [%.*s]\n", static_cast<int>(what.size()), what.data(),
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// A number for a failure message, with a point whatever the locale says.
std::string Shortest(long double value) {
  std::array<char, 64> buffer{};
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
  return std::string(buffer.data(), end);
}

std::size_t Decimals(std::string_view pattern) { return pattern.size() - pattern.find('.') - 1; }

// The C locale, for strtod_l whatever the process's locale is.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// Digits, exactly one point, at most `decimals` digits after it, no leading
// zero and no trailing zero after the point: "183.3", ".46", "684.", ".".
bool IsResultText(std::string_view text, std::size_t decimals) {
  const auto point = text.find('.');
  if (point == std::string_view::npos || text.find('.', point + 1) != std::string_view::npos) {
    return false;
  }
  if (!std::all_of(text.begin(), text.end(),
                   [](char c) { return c == '.' || (c >= '0' && c <= '9'); })) {
    return false;
  }
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = text.substr(point + 1);
  return !whole.starts_with('0') && !fraction.ends_with('0') && fraction.size() <= decimals;
}

// A result text read back by the C library (".", the text of 0, included).
long double ReadBack(const std::string& text) {
  if (text == ".") return 0;
  return strtold_l(text.c_str(), nullptr, CLocale());
}

// Whatever the value, the text has one point and no "inf" or "nan".
void CheckAnyValueText(const std::string& shown) {
  if (shown.find("inf") != std::string::npos || shown.find("nan") != std::string::npos) {
    Fail("FormatPattern wrote inf or nan", shown);
  }
  if (std::count(shown.begin(), shown.end(), '.') != 1) {
    Fail("FormatPattern wrote not exactly one point", shown);
  }
}

void CheckConversions(std::string_view text, std::optional<double> value) {
  if (!value) return;
  if (!std::isfinite(*value)) Fail("NumericValue gave a non-finite value", text);
  for (const std::string_view pattern : kPatterns) {
    const std::string shown = FormatPattern(std::fabs(*value), pattern);
    if (!IsResultText(shown, Decimals(pattern))) Fail("FormatPattern text is malformed", shown);
    // Read back, the text lies within half a unit of its last decimal.
    const long double exact = std::fabs(*value);
    const long double unit = std::pow(10.0L, -static_cast<long double>(Decimals(pattern)));
    if (std::fabs(ReadBack(shown) - exact) > unit / 2 + kRelativeSlack * exact) {
      Fail("FormatPattern text is more than half a unit off", shown);
    }
    CheckAnyValueText(FormatPattern(*value, pattern));
  }
}

// Any bit pattern, NaN and infinities included.
void CheckRawDouble(std::string_view bytes) {
  double value;
  if (bytes.size() < sizeof value) return;
  std::memcpy(&value, bytes.data(), sizeof value);
  for (const std::string_view pattern : kPatterns) CheckAnyValueText(FormatPattern(value, pattern));
}

// ---- An independent reading of the input texts ----

// The text as the reading rules describe it: blanks, tabs, line feeds and
// U+3000 dropped, the full-width forms U+FF01..U+FF5E as their ASCII twins,
// every other byte as it is.
std::string Folded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    if (b(0) == ' ' || b(0) == '\t' || b(0) == '\n') {
      ++i;
      continue;
    }
    if (i + 2 < text.size()) {
      if (b(0) == 0xE3 && b(1) == 0x80 && b(2) == 0x80) {  // U+3000
        i += 3;
        continue;
      }
      if (b(0) == 0xEF && b(1) == 0xBC && b(2) >= 0x81 && b(2) <= 0xBF) {  // U+FF01..U+FF3F
        out += static_cast<char>(b(2) - 0x81 + 0x21);
        i += 3;
        continue;
      }
      if (b(0) == 0xEF && b(1) == 0xBD && b(2) >= 0x80 && b(2) <= 0x9E) {  // U+FF40..U+FF5E
        out += static_cast<char>(b(2) - 0x80 + 0x60);
        i += 3;
        continue;
      }
    }
    out += static_cast<char>(b(0));
    ++i;
  }
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number a text stands for under the reading rules: an optional sign,
// then "&H"/"&O" and a whole number, or a decimal number with an optional
// exponent; no number reads as 0. nullopt beyond the double range. The
// decimal conversion itself is glibc's strtod.
std::optional<double> ReferenceReading(std::string_view text) {
  const std::string s = Folded(text);
  std::size_t pos = 0;
  const auto at = [&](std::size_t i) { return i < s.size() ? s[i] : '\0'; };
  bool negative = false;
  if (at(pos) == '+' || at(pos) == '-') negative = at(pos++) == '-';

  if (at(pos) == '&') {
    ++pos;
    unsigned base = 0;
    if (at(pos) == 'H' || at(pos) == 'h') base = 16;
    if (at(pos) == 'O' || at(pos) == 'o') base = 8;
    if (base == 0) return 0.0;
    ++pos;
    std::uint64_t value = 0;
    for (;; ++pos) {
      const char c = at(pos);
      unsigned d = 99;
      if (IsDigit(c)) d = static_cast<unsigned>(c - '0');
      if (c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
      if (c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
      if (d >= base) break;
      if (value > (UINT64_MAX - d) / base) return std::nullopt;  // more than 64 bits
      value = value * base + d;
    }
    const auto magnitude = static_cast<double>(value);
    return negative ? -magnitude : magnitude;
  }

  std::string number = negative ? "-" : "";
  bool seen_point = false;
  bool seen_digit = false;
  for (;; ++pos) {
    const char c = at(pos);
    if (c == '.' && !seen_point) {
      seen_point = true;
    } else if (IsDigit(c)) {
      seen_digit = true;
    } else {
      break;
    }
    number += c;
  }
  if (!seen_digit) return 0.0;
  if (at(pos) == 'E' || at(pos) == 'e') {
    std::size_t look = pos + 1;
    if (at(look) == '+' || at(look) == '-') ++look;
    if (IsDigit(at(look))) {
      number += 'e';
      number.append(s, pos + 1, look - pos - 1);
      for (pos = look; IsDigit(at(pos)); ++pos) number += at(pos);
    }
  }
  const double value = strtod_l(number.c_str(), nullptr, CLocale());
  if (std::isinf(value)) return std::nullopt;
  return value;
}

void CheckReading(std::string_view text, std::optional<double> read) {
  const std::optional<double> expect = ReferenceReading(text);
  if (expect.has_value() != read.has_value() || (expect && *expect != *read)) {
    const auto show = [](std::optional<double> v) { return v ? Shortest(*v) : "beyond range"; };
    Fail("NumericValue differs from the reference reading",
         "read " + show(read) + ", strtod " + show(expect));
  }
}

// ---- Presses ----

// A box set that reads back the two inputs and the marker, and records every
// write instead of keeping it, so that a press's writes can be checked one by one.
class RecordingBoxes final : public FormModel {
 public:
  RecordingBoxes(std::string_view frequency, std::string_view impedance)
      : frequency_(frequency), impedance_(impedance) {}

  [[nodiscard]] std::string Text(Box box) const override {
    if (box == Box::Text1) return std::string(frequency_);
    if (box == Box::Text2) return std::string(impedance_);
    return std::string(kMarker);
  }
  void SetText(Box box, std::string_view text) override { writes.emplace_back(box, text); }

  std::vector<std::pair<Box, std::string>> writes;

 private:
  std::string_view frequency_;
  std::string_view impedance_;
};

// One checked press: its box texts by box, empty when it warned.
using PressTexts = std::map<Box, std::string>;

// The element value, µH or pF, of one box at f (MHz) and R (ohms), worked out
// here in long double from the g of the plan: g·R ÷ (6.28·f), or
// g ÷ (6.28·f·R) × 10^6.
long double ReferenceValue(const ElementOutput& out, long double f, long double r) {
  const long double omega = f * 6.28L;
  const long double g = out.g;
  return out.kind == ElementKind::Inductor ? g * r / omega : g / (omega * r) * 1e6L;
}

// How far a shown text may lie from the exact value: half a unit of its last
// decimal (a whole-number box has none), plus the slack.
long double Tolerance(const ElementOutput& out, long double value) {
  const std::size_t decimals = out.kind == ElementKind::WholeCapacitor ? 0 : Decimals(out.pattern);
  return std::pow(10.0L, -static_cast<long double>(decimals)) / 2 +
         kRelativeSlack * std::fabs(value);
}

PressTexts CheckPress(const LadderPlan& plan, std::string_view frequency,
                      std::string_view impedance, std::optional<double> f,
                      std::optional<double> r) {
  RecordingBoxes boxes(frequency, impedance);
  std::vector<std::string_view> warnings;
  RunLadderPlan(plan, boxes,
                [&warnings](std::string_view message) { warnings.push_back(message); });

  const auto fail = [&plan](std::string_view what, std::string_view detail = {}) {
    Fail(what, CommandName(plan.button) + " " + std::string(detail));
  };
  const bool in_range = f && r && *f >= 1 && *r >= 1;

  if (!warnings.empty()) {
    if (warnings != std::vector<std::string_view>{plan.frequencyMessage, plan.impedanceMessage}) {
      fail("a rejected press must show the plan's two warnings, frequency first");
    }
    if (!boxes.writes.empty()) {
      fail("a rejected press wrote a box", BoxName(boxes.writes.front().first));
    }
    // From 1 to 1e300 every element value stays finite, so nothing may be rejected.
    if (in_range && *f <= 1e300 && *r <= 1e300) fail("valid input was rejected");
    return {};
  }

  if (!in_range) fail("out-of-range input was accepted");
  // Exactly the plan's boxes, each written once with a well-formed text that
  // lies within half a unit of the exact value.
  const std::vector<ElementOutput> outputs = ExpandPlan(plan);
  std::array<const ElementOutput*, kBoxCount + 1> pending{};  // by box number
  for (const ElementOutput& out : outputs) {
    pending[static_cast<std::size_t>(BoxNumber(out.box))] = &out;
  }
  PressTexts texts;
  for (const auto& [box, text] : boxes.writes) {
    const ElementOutput*& out = pending[static_cast<std::size_t>(BoxNumber(box))];
    if (out == nullptr) fail("a box outside the plan was written, or a box twice", BoxName(box));
    const std::string detail = BoxName(box) + " " + text;
    if (!IsResultText(text, Decimals(out->pattern))) fail("a result box holds a malformed text", detail);
    if (out->kind == ElementKind::WholeCapacitor && !text.ends_with('.')) {
      fail("a whole-number box shows decimals", detail);
    }
    const long double exact = ReferenceValue(*out, *f, *r);
    if (std::fabs(ReadBack(text) - exact) > Tolerance(*out, exact)) {
      fail("a shown text lies more than half a unit from the exact value",
           detail + " exact " + Shortest(exact));
    }
    texts[box] = text;
    out = nullptr;
  }
  if (boxes.writes.size() != outputs.size()) fail("a box of the plan was not written");
  return texts;
}

// The worked press of `button` at exactly f and R, if there is one.
const testing::WorkedPress* FindWorkedPress(Command button, double f, double r) {
  for (const testing::WorkedPress& press : testing::kWorkedPresses) {
    if (press.button == button && ReferenceReading(press.f) == f &&
        ReferenceReading(press.r) == r) {
      return &press;
    }
  }
  return nullptr;
}

void CheckWorkedPress(const LadderPlan& plan, const PressTexts& texts, double f, double r) {
  const testing::WorkedPress* press = FindWorkedPress(plan.button, f, r);
  if (press == nullptr) return;
  for (const testing::WorkedBox& expect : press->boxes) {
    const auto shown = texts.find(expect.box);
    if (shown == texts.end() || shown->second != expect.text) {
      Fail("a worked example came out differently",
           CommandName(plan.button) + " " + BoxName(expect.box) + " shows '" +
               (shown == texts.end() ? "" : shown->second) + "', worked '" +
               std::string(expect.text) + "'");
    }
  }
}

// ---- Scaling ----

// `value` as whole-number digits and a power of ten that is always negative
// ("125000000000000000000E-21" for 12.5), so that reading it back needs the
// exponent's sign; with `full_width`, in full-width forms ("１２５…Ｅ－２１").
std::string NegativeExponentText(double value, bool full_width) {
  std::array<char, 40> buffer{};
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::scientific).ptr;
  const std::string_view sci(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
  const std::size_t e = sci.find('e');
  std::string digits(sci.substr(0, e));
  std::erase(digits, '.');
  int exponent = 0;
  const std::string_view exponent_text = sci.substr(e + 1);
  std::from_chars(exponent_text.data() + (exponent_text[0] == '+'),
                  exponent_text.data() + exponent_text.size(), exponent);
  // value = digits × 10^(exponent - (digits - 1)); pad with zeros until the
  // power of ten is negative.
  const int zeros = std::max(20, exponent + 5);
  const std::string ascii = digits + std::string(static_cast<std::size_t>(zeros), '0') + "E" +
                            std::to_string(exponent - static_cast<int>(digits.size() - 1) - zeros);
  if (!full_width) return ascii;
  std::string wide;
  for (const char c : ascii) {
    const unsigned cp = 0xFF00u + static_cast<unsigned char>(c) - 0x20u;  // U+FF01.. for '!'..
    wide += static_cast<char>(0xE0 | (cp >> 12));
    wide += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    wide += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return wide;
}

// The same plan with f or R scaled by k: each shown value must scale as the
// formulas say, within what the two texts can show.
void CheckScaling(const LadderPlan& plan, const PressTexts& texts, double f, double r,
                  double k, bool scale_frequency, bool full_width) {
  const double scaled = (scale_frequency ? f : r) * k;
  if (!(scaled <= 1e300)) return;  // keep both presses inside the accepted range
  const std::string text = NegativeExponentText(scaled, full_width);
  const double sf = scale_frequency ? scaled : f;
  const double sr = scale_frequency ? r : scaled;
  const std::string f_text = scale_frequency ? text : NegativeExponentText(f, full_width);
  const std::string r_text = scale_frequency ? NegativeExponentText(r, full_width) : text;
  const PressTexts scaled_texts =
      CheckPress(plan, f_text, r_text, NumericValue(f_text), NumericValue(r_text));
  if (scaled_texts.empty()) Fail("the scaled press was rejected", f_text + " " + r_text);

  for (const ElementOutput& out : ExpandPlan(plan)) {
    const long double a = ReadBack(texts.at(out.box));
    const long double b = ReadBack(scaled_texts.at(out.box));
    const long double ta = Tolerance(out, a);
    const long double tb = Tolerance(out, b);
    // The inductances follow R and 1/f, the capacitances 1/f and 1/R.
    const bool grows = !scale_frequency && out.kind == ElementKind::Inductor;
    const long double gap = grows ? std::fabs(b - k * a) : std::fabs(b * k - a);
    const long double allowed = grows ? tb + k * ta : k * tb + ta;
    if (gap > allowed) {
      const std::string detail = CommandName(plan.button) + " " + BoxName(out.box) + ": " +
                                 texts.at(out.box) + " at f=" + Shortest(f) + " R=" +
                                 Shortest(r) + ", " + scaled_texts.at(out.box) + " at f=" +
                                 Shortest(sf) + " R=" + Shortest(sr);
      Fail("a scaled press does not scale", detail);
    }
  }
}

// FNV-1a: picks the scale factor and spelling from the input, the same way
// on every run.
std::uint64_t Hash(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037u;
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211u;
  return h;
}

}  // namespace
}  // namespace vornel

// Number texts must not depend on the C library's locale: the fuzzer runs
// under one with a two-byte decimal point (ps_AF), else a decimal comma.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (const char* name : {"ps_AF.UTF-8", "de_DE.UTF-8"}) {
    if (std::setlocale(LC_ALL, name) != nullptr) return 0;
    std::fprintf(stderr, "ladder_fuzz: WARNING: the locale %s is missing "
                         "(scripts/install-deps.sh test makes it)\n", name);
  }
  std::fprintf(stderr, "ladder_fuzz: WARNING: running in the C locale only\n");
  return 0;
}

// The frequency text runs up to the first NUL byte and the impedance text
// follows it; without a NUL both boxes get the whole input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vornel;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto nul = bytes.find('\0');
  const std::string_view frequency = bytes.substr(0, nul);
  const std::string_view impedance = nul == std::string_view::npos ? bytes : bytes.substr(nul + 1);

  const std::optional<double> f = NumericValue(frequency);
  const std::optional<double> r = NumericValue(impedance);
  CheckReading(frequency, f);
  CheckReading(impedance, r);
  CheckConversions(frequency, f);
  CheckConversions(impedance, r);
  CheckRawDouble(bytes);

  // One plan, factor and spelling per input is scaled: every press costs.
  constexpr double kScales[] = {10, 2, 1000, 3};
  const std::uint64_t pick = Hash(bytes);
  const double k = kScales[pick % std::size(kScales)];
  const bool full_width = (pick >> 8) % 2 == 1;
  const std::size_t scaled_plan = (pick >> 16) % AllPlans().size();
  for (std::size_t i = 0; i < AllPlans().size(); ++i) {
    const LadderPlan& plan = AllPlans()[i];
    const auto texts = CheckPress(plan, frequency, impedance, f, r);
    if (texts.empty()) continue;
    CheckWorkedPress(plan, texts, *f, *r);
    if (i == scaled_plan) {
      CheckScaling(plan, texts, *f, *r, k, true, full_width);
      CheckScaling(plan, texts, *f, *r, k, false, full_width);
    }
  }
  return 0;
}
