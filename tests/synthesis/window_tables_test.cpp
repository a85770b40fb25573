// SPDX-License-Identifier: GPL-3.0-or-later
// The window's Bessel and Gaussian tables, printed to six decimals, against
// the synthesis with equal ends: the largest difference of each row shows how
// good the table is.

#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "calc/plans.h"
#include "synthesis/prototype.h"

namespace vornel {
namespace {

// Six decimals rounded correctly would be within 5e-7; the rows of orders 2
// to 8 are held to 2e-6, and the order-9 rows, whose tails were computed less
// exactly when the tables were made, to 1e-5 (Bessel) and 5e-5 (Gaussian).
double Tolerance(Family family, int order) {
  if (order <= 8) return 2e-6;
  return family == Family::Bessel ? 1e-5 : 5e-5;
}

synthesis::Family SynthesisFamily(Family family) {
  return family == Family::Bessel ? synthesis::Family::Bessel : synthesis::Family::Gaussian;
}

// g1..gn of one ladder with equal ends.
std::vector<double> Synthesised(Family family, int order, synthesis::Ladder ladder) {
  const auto result = synthesis::Synthesize(SynthesisFamily(family), order, 1.0, ladder);
  const auto* prototype = result ? &*result : nullptr;
  if (prototype == nullptr) {
    ADD_FAILURE() << result.error().message;
    return {};
  }
  return prototype->g;
}

TEST(WindowTablesTest, AreReproducedWithinTheirPrintedPrecision) {
  std::printf("family    order  largest |table g - synthesised g|  at\n");
  for (const auto plans : {BesselPlans(), GaussianPlans()}) {
    for (const LadderPlan& plan : plans) {
      const char* name = plan.family == Family::Bessel ? "Bessel" : "Gaussian";
      SCOPED_TRACE(testing::Message() << name << " order " << plan.order);
      const std::vector<double> g = Synthesised(plan.family, plan.order, synthesis::Ladder::SeriesFirst);
      ASSERT_EQ(g.size(), plan.g.size());
      double largest = 0;
      std::size_t at = 0;
      for (std::size_t k = 0; k < g.size(); ++k) {
        const double difference = std::abs(plan.g[k] - g[k]);
        EXPECT_LE(difference, Tolerance(plan.family, plan.order)) << "g" << k + 1;
        if (difference > largest) {
          largest = difference;
          at = k;
        }
      }
      std::printf("%-8s  %5d  %.1e                          g%zu\n", name, plan.order, largest, at + 1);
    }
  }
}

// With equal ends the shunt-first ladder is the dual of the series-first one
// and carries the same g at every position, as in the window's drawings.
TEST(WindowTablesTest, EqualEndsGiveBothLaddersTheSameValues) {
  for (const Family family : {Family::Bessel, Family::Gaussian}) {
    for (int order = synthesis::kMinOrder; order <= synthesis::kMaxOrder; ++order) {
      SCOPED_TRACE(testing::Message() << (family == Family::Bessel ? "Bessel" : "Gaussian") << " order " << order);
      const std::vector<double> series = Synthesised(family, order, synthesis::Ladder::SeriesFirst);
      const std::vector<double> shunt = Synthesised(family, order, synthesis::Ladder::ShuntFirst);
      ASSERT_EQ(series.size(), shunt.size());
      for (std::size_t k = 0; k < series.size(); ++k) EXPECT_NEAR(shunt[k] / series[k], 1.0, 1e-14);
    }
  }
}

}  // namespace
}  // namespace vornel
