// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Ladder plans: the constant description of one calculation button, and the
// ladder box map that says which result box stands at which position.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/form_model.h"

namespace vornel {

// The window's push buttons, by name. Command3 ends the program; the other
// twenty-four each own one plan.
// clang-format off
enum class Command : unsigned char {
  Command1 = 1, Command2,  Command3,  Command4,  Command5,  Command6,  Command7,
  Command8,     Command9,  Command10, Command11, Command12, Command13, Command14,
  Command15,    Command16, Command17, Command18, Command19, Command20, Command21,
  Command22,    Command23, Command24, Command25,
};
// clang-format on
inline constexpr int kCommandCount = 25;

[[nodiscard]] constexpr int CommandNumber(Command c) { return static_cast<int>(c); }

// "Command1" ... "Command25".
[[nodiscard]] std::string CommandName(Command command);

enum class Family { Bessel, Gaussian, ConstantK };

// The two drawings of every order: the series-first one begins with a series
// inductor, the shunt-first one with a shunt capacitor.
enum class Ladder { SeriesFirst, ShuntFirst };

// A family and a ladder as the window's Japanese texts name them: "ベッセル",
// "ガウシャン", "定K"; "直列始まり", "並列始まり".
[[nodiscard]] std::string_view JapaneseFamilyName(Family family);
[[nodiscard]] std::string_view JapaneseLadderName(Ladder ladder);

// Which drawings a plan fills.
enum class LadderFill { Both, SeriesFirstOnly, ShuntFirstOnly };

enum class ElementKind {
  Inductor,        // µH, shown as "###.##"
  Capacitor,       // pF, shown as "####.#"
  WholeCapacitor,  // pF rounded to a whole number, then shown as "####.#"
};

inline constexpr int kMinOrder = 2;
inline constexpr int kMaxOrder = 9;

inline constexpr std::string_view kInductorPattern = "###.##";
inline constexpr std::string_view kCapacitorPattern = "####.#";

// The warning pair shared by most plans.
inline constexpr std::string_view kFrequencyMessage = "１ＭＨｚ以上再入力";
inline constexpr std::string_view kImpedanceMessage = "１Ω以上再入力";

// One box whose g or pattern differs from the plan's rule.
struct Override {
  Box box;
  std::optional<double> g;
  std::optional<std::string_view> pattern;
};

// The constant plan of one calculation button.
struct LadderPlan {
  Command button;
  Family family;
  int order;
  std::span<const double> g;  // g1 .. gn, shared by both drawings
  LadderFill ladders;
  std::optional<Box> wholeCapacitorBox;
  std::span<const Override> overrides;
  std::string_view frequencyMessage;
  std::string_view impedanceMessage;
};

// One computed box of an expanded plan.
struct ElementOutput {
  Box box;
  ElementKind kind;
  double g;
  std::string_view pattern;

  friend bool operator==(const ElementOutput&, const ElementOutput&) = default;
};

// Result boxes at positions 1..n of the given drawing of order n (2..9).
[[nodiscard]] std::span<const Box> LadderBoxes(int order, Ladder ladder);

// Element at `position` (from 1) of a drawing: series-first ladders start with
// an inductor, shunt-first ladders with a capacitor, and the two alternate.
[[nodiscard]] constexpr ElementKind PositionKind(Ladder ladder, int position) {
  const bool odd = position % 2 == 1;
  return (ladder == Ladder::SeriesFirst) == odd ? ElementKind::Inductor : ElementKind::Capacitor;
}

[[nodiscard]] constexpr bool Fills(LadderFill ladders, Ladder ladder) {
  switch (ladders) {
    case LadderFill::Both: return true;
    case LadderFill::SeriesFirstOnly: return ladder == Ladder::SeriesFirst;
    case LadderFill::ShuntFirstOnly: return ladder == Ladder::ShuntFirst;
  }
  return false;
}

// The boxes a plan computes: each filled drawing, position by position, with
// the overrides applied.
[[nodiscard]] std::vector<ElementOutput> ExpandPlan(const LadderPlan& plan);

}  // namespace vornel
