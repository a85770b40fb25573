// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The focus order: the 115 text boxes and buttons in the order Tab visits them.

#include <array>
#include <cstddef>
#include <string>

#include "ui/control_table.h"

namespace vornel::layout {

// A text box or button by kind and number: {TextBox, 17} is Text17.
struct ControlId {
  ControlKind kind;
  int number;

  friend constexpr bool operator==(const ControlId&, const ControlId&) = default;
};

// A run of consecutively numbered controls of one kind, first..last.
struct FocusRun {
  ControlKind kind;
  int first;
  int last;
};

// clang-format off
// Each order's boxes, then its Bessel and Gaussian buttons (the end button
// after order 2's), and the eight constant-K buttons together at the end.
inline constexpr FocusRun kFocusRuns[] = {
  // kind    first last
  {TextBox,   1,  6}, {Button,  1,  3},  // order 2, then おわり
  {TextBox,   7, 12}, {Button,  4,  5},  // order 3
  {TextBox,  13, 20}, {Button,  6,  7},  // order 4
  {TextBox,  21, 30}, {Button,  8,  9},  // order 5
  {TextBox,  31, 42}, {Button, 10, 11},  // order 6
  {TextBox,  43, 56}, {Button, 12, 13},  // order 7
  {TextBox,  57, 72}, {Button, 14, 15},  // order 8
  {TextBox,  73, 90}, {Button, 16, 25},  // order 9, then Command18..Command25
};
// clang-format on

inline constexpr int kFocusCount = kTextBoxCount + kButtonCount;

[[nodiscard]] constexpr std::array<ControlId, kFocusCount> ExpandFocusRuns() {
  std::array<ControlId, kFocusCount> order{};
  std::size_t next = 0;
  for (const FocusRun& run : kFocusRuns) {
    for (int number = run.first; number <= run.last; ++number) {
      if (next < order.size()) order[next] = {run.kind, number};
      ++next;
    }
  }
  return order;
}

// Text1, Text2, ..., Command25: every focusable control exactly once.
inline constexpr std::array<ControlId, kFocusCount> kFocusOrder = ExpandFocusRuns();

// "Text17", "Command3".
[[nodiscard]] inline std::string ControlName(ControlId id) {
  return (id.kind == TextBox ? "Text" : "Command") + std::to_string(id.number);
}

}  // namespace vornel::layout
