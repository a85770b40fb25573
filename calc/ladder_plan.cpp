// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/ladder_plan.h"

#include <array>

namespace vornel {
namespace {

using enum Box;

// clang-format off
// Result box at positions 1..n of each order's two drawings.
constexpr Box kSeriesFirst2[] = {Text3,  Text5};
// Each array lists one drawing's result boxes in position order, so index i holds position i + 1.
// PositionKind turns that position into the element kind, so moving a box within an array changes
// both the g it receives and whether it shows an inductor or a capacitor.
constexpr Box kShuntFirst2[]  = {Text6,  Text4};
constexpr Box kSeriesFirst3[] = {Text7,  Text10, Text8};
constexpr Box kShuntFirst3[]  = {Text11, Text9,  Text12};
constexpr Box kSeriesFirst4[] = {Text15, Text19, Text16, Text20};
constexpr Box kShuntFirst4[]  = {Text17, Text13, Text18, Text14};
constexpr Box kSeriesFirst5[] = {Text21, Text26, Text22, Text27, Text23};
constexpr Box kShuntFirst5[]  = {Text28, Text24, Text29, Text25, Text30};
constexpr Box kSeriesFirst6[] = {Text31, Text37, Text32, Text38, Text33, Text39};
constexpr Box kShuntFirst6[]  = {Text40, Text34, Text41, Text35, Text42, Text36};
constexpr Box kSeriesFirst7[] = {Text43, Text50, Text44, Text51, Text45, Text52, Text46};
constexpr Box kShuntFirst7[]  = {Text53, Text47, Text54, Text48, Text55, Text49, Text56};
constexpr Box kSeriesFirst8[] = {Text57, Text65, Text58, Text66, Text59, Text67, Text60, Text68};
constexpr Box kShuntFirst8[]  = {Text69, Text61, Text70, Text62, Text71, Text63, Text72, Text64};
constexpr Box kSeriesFirst9[] = {Text73, Text82, Text74, Text83, Text75, Text84, Text76, Text85, Text77};
constexpr Box kShuntFirst9[]  = {Text86, Text78, Text87, Text79, Text88, Text80, Text89, Text81, Text90};

// Both drawings of one order, as spans over the static arrays above. The views stay valid for the
// whole program.
struct OrderBoxes {
  std::span<const Box> series_first;
  std::span<const Box> shunt_first;
};

// Indexed by order - kMinOrder, so row 0 is order 2 and order 5 is row 3.
constexpr std::array<OrderBoxes, kMaxOrder - kMinOrder + 1> kLadderBoxMap{{
    {kSeriesFirst2, kShuntFirst2},
    {kSeriesFirst3, kShuntFirst3},
    {kSeriesFirst4, kShuntFirst4},
    {kSeriesFirst5, kShuntFirst5},
    {kSeriesFirst6, kShuntFirst6},
    {kSeriesFirst7, kShuntFirst7},
    {kSeriesFirst8, kShuntFirst8},
    {kSeriesFirst9, kShuntFirst9},
}};
// clang-format on

constexpr bool MapIsWellFormed() {
  // Evaluated at compile time through the static_assert below. A row whose length differs from its
  // order stops the build instead of misplacing results at run time.
  for (int order = kMinOrder; order <= kMaxOrder; ++order) {
    const auto& row = kLadderBoxMap[static_cast<std::size_t>(order - kMinOrder)];
    if (row.series_first.size() != static_cast<std::size_t>(order)) return false;
    if (row.shunt_first.size() != static_cast<std::size_t>(order)) return false;
  }
  return true;
}
static_assert(MapIsWellFormed(), "each drawing of order n has n boxes");

}  // namespace

// The box's name is "Text" followed by the number BoxNumber gives.
std::string BoxName(Box box) { return "Text" + std::to_string(BoxNumber(box)); }

std::string CommandName(Command command) {
  return "Command" + std::to_string(CommandNumber(command));
}

// The switch covers every enumerator; the trailing empty view is returned only for a value outside
// the enum.
std::string_view JapaneseFamilyName(Family family) {
  switch (family) {
    case Family::Bessel: return "ベッセル";
    case Family::Gaussian: return "ガウシャン";
    case Family::ConstantK: return "定K";
  }
  return {};
}

// Any value other than SeriesFirst gets the shunt-first name.
std::string_view JapaneseLadderName(Ladder ladder) {
  return ladder == Ladder::SeriesFirst ? "直列始まり" : "並列始まり";
}

// An order outside 2..9 yields an empty span, so ExpandPlan writes no rows for that drawing.
std::span<const Box> LadderBoxes(int order, Ladder ladder) {
  if (order < kMinOrder || order > kMaxOrder) return {};
  const auto& row = kLadderBoxMap[static_cast<std::size_t>(order - kMinOrder)];
  return ladder == Ladder::SeriesFirst ? row.series_first : row.shunt_first;
}

std::vector<ElementOutput> ExpandPlan(const LadderPlan& plan) {
  std::vector<ElementOutput> rows;
  // At most two drawings, each with at most g.size() rows.
  rows.reserve(2 * plan.g.size());
  // Series-first rows always come before shunt-first rows, and ComputePlan keeps this order.
  for (const Ladder ladder : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
    if (!Fills(plan.ladders, ladder)) continue;
    const auto boxes = LadderBoxes(plan.order, ladder);
    // Stops at the shorter of the two lengths. With three g values for an order-5 drawing,
    // positions 4 and 5 get no row; extra g values are ignored.
    for (std::size_t i = 0; i < boxes.size() && i < plan.g.size(); ++i) {
      const int position = static_cast<int>(i) + 1;
      // Every row starts as an inductor and is switched to the capacitor pattern below when its
      // position is a capacitor.
      ElementOutput row{boxes[i], PositionKind(ladder, position), plan.g[i],
                        kInductorPattern};
      if (row.kind == ElementKind::Capacitor) {
        row.pattern = kCapacitorPattern;
        // Only a capacitor position can become WholeCapacitor, and it keeps the capacitor pattern.
        // A wholeCapacitorBox that names an inductor position changes nothing.
        if (plan.wholeCapacitorBox == row.box) row.kind = ElementKind::WholeCapacitor;
      }
      rows.push_back(row);
    }
  }
  // Overrides run after every row exists, in list order, so a later override of the same box wins.
  // Each override changes only g and pattern, never kind; one naming a box with no row has no
  // effect.
  for (const Override& o : plan.overrides) {
    for (ElementOutput& row : rows) {
      if (row.box != o.box) continue;
      if (o.g) row.g = *o.g;
      if (o.pattern) row.pattern = *o.pattern;
    }
  }
  return rows;
}

}  // namespace vornel
