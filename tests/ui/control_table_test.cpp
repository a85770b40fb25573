// SPDX-License-Identifier: GPL-3.0-or-later
// The window's control tables against the calculation's own data.

#include "ui/control_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "calc/plans.h"

namespace vornel::layout {
namespace {

std::string LadderName(Ladder ladder) {
  return ladder == SeriesFirst ? "series-first" : "shunt-first";
}

// The box the window places beside each position's picture is the box the
// calculation writes for that position.
TEST(ControlTableTest, LadderRowsMatchTheLadderBoxMap) {
  for (const OrderPanel& panel : kOrderPanels) {
    SCOPED_TRACE("order " + std::to_string(panel.order));
    ASSERT_EQ(panel.ladders.size(), 2u * static_cast<std::size_t>(panel.order));
    std::map<std::pair<Ladder, int>, int> seen;
    for (const LadderRow& row : panel.ladders) {
      SCOPED_TRACE(LadderName(row.ladder) + " position " + std::to_string(row.position));
      ++seen[{row.ladder, row.position}];
      ASSERT_GE(row.position, 1);
      ASSERT_LE(row.position, panel.order);
      const auto boxes = LadderBoxes(panel.order, row.ladder);
      EXPECT_EQ(row.box, BoxName(boxes[static_cast<std::size_t>(row.position - 1)]));
      const bool inductor = PositionKind(row.ladder, row.position) == ElementKind::Inductor;
      EXPECT_EQ(row.symbol, inductor ? Inductor : Capacitor);
    }
    EXPECT_EQ(seen.size(), panel.ladders.size()) << "a position is listed twice";
  }
}

// Within a ladder the inductors share one Top and stand 1200 apart, left to
// right in position order, and the capacitors share a Top 360 lower: a
// mistyped row breaks the drawing.
TEST(ControlTableTest, LaddersJoin) {
  for (const OrderPanel& panel : kOrderPanels) {
    for (const Ladder ladder : {SeriesFirst, ShuntFirst}) {
      SCOPED_TRACE("order " + std::to_string(panel.order) + " " + LadderName(ladder));
      std::map<int, const LadderRow*> by_position;
      for (const LadderRow& row : panel.ladders) {
        if (row.ladder == ladder) by_position[row.position] = &row;
      }
      const LadderRow* previous = nullptr;
      const LadderRow* previous_inductor = nullptr;
      int inductor_top = -1;
      for (const auto& [position, row] : by_position) {
        SCOPED_TRACE(std::string(row->picture));
        if (previous != nullptr) {
          EXPECT_GT(row->picture_left, previous->picture_left);
        }
        if (row->symbol == Inductor) {
          if (inductor_top < 0) inductor_top = row->picture_top;
          EXPECT_EQ(row->picture_top, inductor_top);
          if (previous_inductor != nullptr) {
            EXPECT_EQ(row->picture_left - previous_inductor->picture_left, 1200);
          }
          previous_inductor = row;
        }
        previous = row;
      }
      for (const auto& [position, row] : by_position) {
        if (row->symbol == Capacitor) {
          EXPECT_EQ(row->picture_top, inductor_top + 360) << row->picture;
        }
      }
    }
  }
}

// Each calculation button sits in the panel of its plan's order, and its
// caption names its plan's family.
TEST(ControlTableTest, ButtonsSitInTheirPlansPanel) {
  const std::map<std::string_view, Family> kFamilyByCaption = {
      {"ベッセル", Family::Bessel},
      {"ガウシャン", Family::Gaussian},
      {"定Ｋ", Family::ConstantK},
      {"定ｋ", Family::ConstantK},
  };
  int buttons = 0;
  for (const OrderPanel& panel : kOrderPanels) {
    for (const ControlRow& row : panel.controls) {
      if (row.kind != Button) continue;
      SCOPED_TRACE(std::string(row.name));
      ++buttons;
      const LadderPlan* plan = FindPlan(static_cast<Command>(NameNumber(row.name)));
      ASSERT_NE(plan, nullptr);
      EXPECT_EQ(CommandName(plan->button), row.name);
      EXPECT_EQ(plan->order, panel.order);
      ASSERT_TRUE(kFamilyByCaption.contains(row.caption));
      EXPECT_EQ(plan->family, kFamilyByCaption.at(row.caption));
    }
  }
  EXPECT_EQ(buttons, 24);
  EXPECT_EQ(FindPlan(Command::Command3), nullptr);
}

}  // namespace
}  // namespace vornel::layout
