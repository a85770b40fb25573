// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/control_table.h"

#include "ui/focus_order.h"

// Compile-time checks that catch a mistyped row of the control tables.

namespace vornel::layout {
namespace {

// Each ladder row stands for two controls, its picture and its box, so it counts twice.
constexpr std::size_t RowCount() {
  std::size_t count = std::size(kTitleLine) + std::size(kInputGroup);
  for (const OrderPanel& panel : kOrderPanels) {
    count += panel.controls.size() + 2 * panel.ladders.size();
  }
  return count;
}
// AllControls drops any row past kControlCount and leaves unfilled slots empty, so this count is
// what catches a row added to or missing from the tables.
static_assert(RowCount() == kControlCount, "the tables hold 229 controls in all");

constexpr int CountKind(ControlKind kind) {
  int count = 0;
  for (const ControlRow& row : kControls) count += row.kind == kind ? 1 : 0;
  return count;
}
static_assert(CountKind(Label) == kLabelCount, "26 labels");
static_assert(CountKind(TextBox) == kTextBoxCount, "90 text boxes");
static_assert(CountKind(Button) == kButtonCount, "25 buttons");
static_assert(CountKind(InductorImage) == kPictureCount / 2, "44 inductor pictures");
static_assert(CountKind(CapacitorImage) == kPictureCount / 2, "44 capacitor pictures");

constexpr std::string_view Prefix(ControlKind kind) {
  switch (kind) {
    case Label: return "Label";
    case TextBox: return "Text";
    case Button: return "Command";
    case InductorImage:
    // Both picture kinds share the Image prefix, and so they share one run of numbers.
    case CapacitorImage: return "Image";
  }
  return {};
}

// Each name is its kind's prefix and a number, and no name occurs twice
// (numbers are counted per prefix; Image79 does not exist).
constexpr bool NamesAreWellFormed() {
  // There is one tally per prefix, indexed by number minus one. Capacitor pictures are folded into
  // the inductor group below, so an Image number can belong to only one picture of either kind.
  std::array<int, 90> seen[4]{};
  for (const ControlRow& row : kControls) {
    const std::string_view prefix = Prefix(row.kind);
    if (!row.name.starts_with(prefix)) return false;
    const std::string_view digits = row.name.substr(prefix.size());
    // The suffix must be digits only, with no leading zero, so NameNumber, which skips other
    // characters, reads exactly the suffix and each number has one spelling.
    if (digits.empty() || digits.front() == '0') return false;
    for (const char c : digits) {
      if (c < '0' || c > '9') return false;
    }
    const int number = NameNumber(row.name);
    const auto group =
        static_cast<std::size_t>(row.kind == CapacitorImage ? InductorImage : row.kind);
    // Numbers run from 1 to 89, and to 90 for text boxes only: Text90 passes at index 89, while
    // Image90 fails.
    if (number < 1 || number >= 90 + (row.kind == TextBox ? 1 : 0)) return false;
    if (++seen[group][static_cast<std::size_t>(number - 1)] != 1) return false;
  }
  return seen[static_cast<std::size_t>(InductorImage)][78] == 0;
}
static_assert(NamesAreWellFormed(), "every name is unique and of its kind");

constexpr bool InsideClientArea() {
  for (const ControlRow& row : kControls) {
    if (row.left < 0 || row.top < 0 || row.width <= 0 || row.height <= 0) return false;
    if (row.left + row.width > kClientWidth || row.top + row.height > kClientHeight) return false;
  }
  return true;
}
static_assert(InsideClientArea(), "every control lies inside 19080 x 11490 twips");

constexpr bool WholePixels() {
  for (const ControlRow& row : kControls) {
    for (const int twips : {row.left, row.top, row.width, row.height}) {
      // A whole pixel is 15 twips, so a width of 1095 is 73 pixels, while 1100 would fail.
      if (twips % kTwipsPerPixel != 0) return false;
    }
  }
  return true;
}
static_assert(WholePixels(), "every position and size is a whole number of pixels");

constexpr bool StackingIsPermutation() {
  std::array<int, kControlCount> seen{};
  // If a control were missed, for example a picture numbered above 89, its slot would stay zero
  // and index 0, Label1, would be counted twice.
  for (const unsigned char index : kStackingOrder) ++seen[index];
  for (const int count : seen) {
    if (count != 1) return false;
  }
  return true;
}
static_assert(StackingIsPermutation(), "every control is stacked exactly once");

// The focus order names each text box and button once and nothing else.
constexpr bool FocusOrderIsComplete() {
  std::array<int, kTextBoxCount> boxes{};
  std::array<int, kButtonCount> buttons{};
  for (const ControlId& id : kFocusOrder) {
    // Any id of another kind, or one numbered outside 1 to 90 for boxes or 1 to 25 for buttons,
    // fails the check at once.
    if (id.kind == TextBox && id.number >= 1 && id.number <= kTextBoxCount) {
      ++boxes[static_cast<std::size_t>(id.number - 1)];
    } else if (id.kind == Button && id.number >= 1 && id.number <= kButtonCount) {
      ++buttons[static_cast<std::size_t>(id.number - 1)];
    } else {
      return false;
    }
  }
  for (const int count : boxes) {
    if (count != 1) return false;
  }
  for (const int count : buttons) {
    if (count != 1) return false;
  }
  return true;
}
static_assert(FocusOrderIsComplete(), "115 focusable controls, each once");

}  // namespace
}  // namespace vornel::layout
