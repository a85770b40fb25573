// Arbitrary bytes as the two input texts of every plan: a press either warns
// twice and writes nothing, or writes exactly the plan's boxes, each a plain
// decimal text. The number text conversions are also fed the bytes directly.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/form_model.h"
#include "calc/number_text.h"
#include "calc/plans.h"
#include "calc/run_ladder_plan.h"

namespace vornel {
namespace {

// What every box outside the inputs holds before a press; never a result text.
constexpr std::string_view kMarker = "untouched";
constexpr std::string_view kPatterns[] = {"###.##", "####.#", "###.#"};

[[noreturn]] void Fail(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "ladder_fuzz: %.*s [%.*s]\n", static_cast<int>(what.size()), what.data(),
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

std::size_t Decimals(std::string_view pattern) { return pattern.size() - pattern.find('.') - 1; }

// Digits, exactly one point, at most `decimals` digits after it, no leading
// zero and no trailing zero after the point: "183.3", ".46", "684.", ".".
bool IsResultText(std::string_view text, std::size_t decimals) {
  const auto point = text.find('.');
  if (point == std::string_view::npos || text.find('.', point + 1) != std::string_view::npos) return false;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); })) {
    return false;
  }
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = text.substr(point + 1);
  return !whole.starts_with('0') && !fraction.ends_with('0') && fraction.size() <= decimals;
}

// Whatever the value, the text has one point and no "inf" or "nan".
void CheckAnyValueText(const std::string& shown) {
  if (shown.find("inf") != std::string::npos || shown.find("nan") != std::string::npos) {
    Fail("FormatPattern wrote inf or nan", shown);
  }
  if (std::count(shown.begin(), shown.end(), '.') != 1) Fail("FormatPattern wrote not exactly one point", shown);
}

void CheckConversions(std::string_view text, std::optional<double> value) {
  if (!value) return;
  if (!std::isfinite(*value)) Fail("NumericValue gave a non-finite value", text);
  for (const std::string_view pattern : kPatterns) {
    const std::string shown = FormatPattern(std::fabs(*value), pattern);
    if (!IsResultText(shown, Decimals(pattern))) Fail("FormatPattern text is malformed", shown);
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

void CheckPress(const LadderPlan& plan, std::string_view frequency, std::string_view impedance,
                std::optional<double> f, std::optional<double> r) {
  RecordingBoxes boxes(frequency, impedance);
  std::vector<std::string_view> warnings;
  RunLadderPlan(plan, boxes, [&warnings](std::string_view message) { warnings.push_back(message); });

  const auto fail = [&plan](std::string_view what, std::string_view detail = {}) {
    Fail(what, CommandName(plan.button) + " " + std::string(detail));
  };
  const bool in_range = f && r && *f >= 1 && *r >= 1;

  if (!warnings.empty()) {
    if (warnings != std::vector<std::string_view>{plan.frequencyMessage, plan.impedanceMessage}) {
      fail("a rejected press must show the plan's two warnings, frequency first");
    }
    if (!boxes.writes.empty()) fail("a rejected press wrote a box", BoxName(boxes.writes.front().first));
    // From 1 to 1e300 every element value stays finite, so nothing may be rejected.
    if (in_range && *f <= 1e300 && *r <= 1e300) fail("valid input was rejected");
    return;
  }

  if (!in_range) fail("out-of-range input was accepted");
  // Exactly the plan's boxes, each written once with a well-formed text.
  const std::vector<ElementOutput> outputs = ExpandPlan(plan);
  std::array<const ElementOutput*, kBoxCount + 1> pending{};  // by box number
  for (const ElementOutput& out : outputs) pending[static_cast<std::size_t>(BoxNumber(out.box))] = &out;
  for (const auto& [box, text] : boxes.writes) {
    const ElementOutput*& out = pending[static_cast<std::size_t>(BoxNumber(box))];
    if (out == nullptr) fail("a box outside the plan was written, or a box twice", BoxName(box));
    if (!IsResultText(text, Decimals(out->pattern))) {
      fail("a result box holds a malformed text", BoxName(box) + " " + text);
    }
    out = nullptr;
  }
  if (boxes.writes.size() != outputs.size()) fail("a box of the plan was not written");
}

}  // namespace
}  // namespace vornel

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
  CheckConversions(frequency, f);
  CheckConversions(impedance, r);
  CheckRawDouble(bytes);

  for (const LadderPlan& plan : AllPlans()) CheckPress(plan, frequency, impedance, f, r);
  return 0;
}
