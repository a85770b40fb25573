#include "calc/number_text.h"

#include <gtest/gtest.h>

namespace vornel {
namespace {

TEST(NumericValueTest, Smoke) { EXPECT_EQ(NumericValue("10"), 10.0); }

}  // namespace
}  // namespace vornel
