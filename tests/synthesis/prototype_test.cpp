// SPDX-License-Identifier: GPL-3.0-or-later
// What Synthesize refuses and why, and that it gives a design everywhere
// else in its range.

#include <cmath>
#include <limits>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "synthesis/prototype.h"

namespace vornel::synthesis {
namespace {

struct BadInput {
  const char* what;
  int order;
  double ratio;
  Ladder ladder;
  Failure failure;
  const char* says;  // a piece of the message
};

// clang-format off
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
const BadInput kBadInputs[] = {
  {"order 1",         1,  1.0,       Ladder::SeriesFirst, Failure::OrderOutOfRange,     "order must be a whole number from 2 to 20 (got 1)"},
  {"order 21",        21, 1.0,       Ladder::SeriesFirst, Failure::OrderOutOfRange,     "order must be a whole number from 2 to 20 (got 21)"},
  {"ratio 0.09",      5,  0.09,      Ladder::ShuntFirst,  Failure::RatioOutOfRange,     "must be from 0.1 to 10 (got 0.09)"},
  {"ratio 10.1",      5,  10.1,      Ladder::SeriesFirst, Failure::RatioOutOfRange,     "must be from 0.1 to 10 (got 10.1)"},
  {"ratio 0",         5,  0.0,       Ladder::ShuntFirst,  Failure::RatioOutOfRange,     "must be from 0.1 to 10 (got 0)"},
  {"ratio NaN",       5,  kNaN,      Ladder::SeriesFirst, Failure::RatioOutOfRange,     "must be a finite number from 0.1 to 10"},
  {"ratio infinite",  5,  kInfinity, Ladder::SeriesFirst, Failure::RatioOutOfRange,     "must be a finite number from 0.1 to 10"},
  {"even, series, RL < RS", 4, 0.5,  Ladder::SeriesFirst, Failure::LadderCannotRealise, "series-first ladder needs a load of at least the source resistance (got RL/RS = 0.5); the shunt-first ladder realises it"},
  {"even, shunt, RL > RS",  20, 2.0, Ladder::ShuntFirst,  Failure::LadderCannotRealise, "shunt-first ladder needs a load of at most the source resistance (got RL/RS = 2); the series-first ladder realises it"},
};
// clang-format on

TEST(SynthesizeTest, RefusesBadInputWithAClearMessage) {
  for (const BadInput& bad : kBadInputs) {
    SCOPED_TRACE(bad.what);
    for (const Family family : {Family::Bessel, Family::Gaussian}) {
      const SynthesisResult result = Synthesize(family, bad.order, bad.ratio, bad.ladder);
      const auto* error = std::get_if<SynthesisError>(&result);
      ASSERT_NE(error, nullptr);
      EXPECT_EQ(error->failure, bad.failure);
      EXPECT_NE(error->message.find(bad.says), std::string::npos) << error->message;
      for (const char* word : {"nan", "inf"}) EXPECT_EQ(error->message.find(word), std::string::npos);
    }
  }
}

// Whether `ladder` can realise `ratio` at `order`: the form's own side of
// 1, or any ratio at odd orders (the mirror image).
bool Realisable(int order, double ratio, Ladder ladder) {
  if (order % 2 == 1) return true;
  return ladder == Ladder::SeriesFirst ? ratio >= 1 : ratio <= 1;
}

// 401 ratios spread evenly in log from 0.1 to 10, both ends included, with
// every order and ladder: each realisable case gives positive finite values
// with the load it was asked for, and neighbouring ratios give neighbouring
// values (a wrong choice of roots would jump).
TEST(SynthesizeTest, GivesADesignAcrossTheWholeRange) {
  constexpr int kSteps = 400;
  for (const Family family : {Family::Bessel, Family::Gaussian}) {
    for (int order = kMinOrder; order <= kMaxOrder; ++order) {
      for (const Ladder ladder : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
        std::vector<double> previous;
        ReflectionZeros previous_zeros = ReflectionZeros::LeftHalfPlane;
        for (int i = 0; i <= kSteps; ++i) {
          const double ratio = i == kSteps ? kMaxLoadRatio : kMinLoadRatio * std::pow(100.0, 1.0 * i / kSteps);
          if (!Realisable(order, ratio, ladder)) {
            previous.clear();
            continue;
          }
          SCOPED_TRACE(testing::Message() << (family == Family::Bessel ? "Bessel" : "Gaussian") << " order "
                                          << order << " RL/RS " << ratio);
          const SynthesisResult result = Synthesize(family, order, ratio, ladder);
          const auto* prototype = std::get_if<Prototype>(&result);
          ASSERT_NE(prototype, nullptr) << std::get<SynthesisError>(result).message;
          ASSERT_EQ(prototype->g.size(), static_cast<std::size_t>(order));
          EXPECT_EQ(prototype->load, ratio);
          // At odd orders one ladder turns from the mirror image to the
          // direct design at RL/RS = 1, and its values jump there.
          if (prototype->zeros != previous_zeros) previous.clear();
          for (std::size_t k = 0; k < prototype->g.size(); ++k) {
            EXPECT_TRUE(prototype->g[k] > 0 && std::isfinite(prototype->g[k])) << "g" << k + 1;
            // A step of 1.2 % in the ratio moves no value by more than 10 %.
            if (!previous.empty()) {
              EXPECT_NEAR(prototype->g[k] / previous[k], 1.0, 0.1) << "g" << k + 1;
            }
          }
          previous = prototype->g;
          previous_zeros = prototype->zeros;
        }
      }
    }
  }
}

// Ratios a hair from 1 give a root of |N|² a hair from 0; the designs must
// meet the equal-ends design continuously from both sides.
TEST(SynthesizeTest, RatiosNearOneMeetTheEqualEndsDesign) {
  for (const Family family : {Family::Bessel, Family::Gaussian}) {
    for (const int order : {2, 9, 20}) {
      const auto equal = std::get<Prototype>(Synthesize(family, order, 1.0, Ladder::SeriesFirst));
      for (const auto& [ratio, ladder] : {std::pair{1 + 1e-12, Ladder::SeriesFirst}, std::pair{1 - 1e-12, Ladder::ShuntFirst}}) {
        SCOPED_TRACE(testing::Message() << "order " << order << " RL/RS 1 " << (ratio > 1 ? "+" : "-") << " 1e-12");
        const auto near = std::get<Prototype>(Synthesize(family, order, ratio, ladder));
        for (std::size_t k = 0; k < near.g.size(); ++k) EXPECT_NEAR(near.g[k] / equal.g[k], 1.0, 1e-10);
      }
    }
  }
}

}  // namespace
}  // namespace vornel::synthesis
