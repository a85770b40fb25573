#include "calc/plans.h"
#include "calc/run_ladder_plan.h"

#include <gtest/gtest.h>

namespace vornel {
namespace {

TEST(RunLadderPlanTest, Smoke) {
  FormTexts boxes;
  boxes.SetText(Box::Text1, "10");
  boxes.SetText(Box::Text2, "50");
  RunLadderPlan(*FindPlan(Command::Command1), boxes, [](std::string_view) { FAIL(); });
  EXPECT_EQ(boxes.Text(Box::Text3), "1.71");
  EXPECT_EQ(boxes.Text(Box::Text5), "183.3");
  EXPECT_EQ(boxes.Text(Box::Text6), "684.");
  EXPECT_EQ(boxes.Text(Box::Text4), ".46");
}

}  // namespace
}  // namespace vornel
