// SPDX-License-Identifier: GPL-3.0-or-later
// What Synthesize refuses and why, and that it gives a design everywhere
// else in its range.

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "message_number.h"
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
      const Expected<Prototype> result = Synthesize(family, bad.order, bad.ratio, bad.ladder);
      const Error* error = result ? nullptr : &result.error();
      ASSERT_NE(error, nullptr);
      EXPECT_EQ(FailureOf(*error), bad.failure);
      EXPECT_EQ(error->kind, ErrorKind::Usage);
      EXPECT_NE(error->message.find(bad.says), std::string::npos) << error->message;
      for (const char* word : {"nan", "inf"}) EXPECT_EQ(error->message.find(word), std::string::npos);
    }
  }
}

// The Chebyshev ripples the refusals name: a NaN and an infinity say that a
// number is wanted, values out of range give what they got.
struct BadRipple {
  const char* what;
  double ripple_db;
  const char* says;
};

// clang-format off
const BadRipple kBadRipples[] = {
  {"0.009 dB", 0.009,     "the passband ripple must be from 0.01 to 3 dB (got 0.009 dB)"},
  {"3.01 dB",  3.01,      "the passband ripple must be from 0.01 to 3 dB (got 3.01 dB)"},
  {"0 dB",     0.0,       "the passband ripple must be from 0.01 to 3 dB (got 0 dB)"},
  {"−1 dB",    -1.0,      "the passband ripple must be from 0.01 to 3 dB (got -1 dB)"},
  {"NaN",      kNaN,      "the passband ripple must be a finite number from 0.01 to 3 dB"},
  {"infinite", kInfinity, "the passband ripple must be a finite number from 0.01 to 3 dB"},
};
// clang-format on

TEST(SynthesizeTest, RefusesARippleOutOfRange) {
  for (const BadRipple& bad : kBadRipples) {
    SCOPED_TRACE(bad.what);
    for (const BandEdge edge : {BandEdge::Ripple, BandEdge::HalfPower}) {
      const Expected<Prototype> result = Synthesize(FamilySpec(Family::Chebyshev, bad.ripple_db, edge), 5, 1, Ladder::SeriesFirst);
      const Error* error = result ? nullptr : &result.error();
      ASSERT_NE(error, nullptr);
      EXPECT_EQ(FailureOf(*error), Failure::RippleOutOfRange);
      EXPECT_EQ(error->message, bad.says);
    }
  }
  // Every other family has no ripple to read.
  for (const Family family : {Family::Bessel, Family::Gaussian, Family::Butterworth, Family::Legendre}) {
    EXPECT_TRUE(Synthesize(FamilySpec(family, kNaN, BandEdge::Ripple), 5, 1, Ladder::SeriesFirst).has_value());
  }
}

// An even-order Chebyshev response peaks 1 + ε² above its DC level, so it is
// refused with equal ends; the message names the ratios of the classic
// tables, r = coth²(β ÷ 4) with β = ln coth(ripple·ln 10 ÷ 40), and 1/r,
// worked out here in long double. Those ratios, and those a hair inside the
// range, give the classic design; ratios a step short of them are refused.
TEST(SynthesizeTest, EvenOrderChebyshevNamesTheLoadsThatRealiseIt) {
  for (const double ripple : {0.01, 0.5, 3.0}) {
    for (const int order : {2, 8, 20}) {
      SCOPED_TRACE(testing::Message() << ripple << " dB order " << order);
      const FamilySpec family_spec(Family::Chebyshev, ripple, BandEdge::Ripple);
      const long double beta = std::log(1 / std::tanh(ripple * std::log(10.0L) / 40));
      const long double coth = 1 / std::tanh(beta / 4);
      const auto classic = static_cast<double>(coth * coth);

      const Expected<Prototype> refused = Synthesize(family_spec, order, 1, Ladder::SeriesFirst);
      const Error* error = refused ? nullptr : &refused.error();
      ASSERT_NE(error, nullptr);
      EXPECT_EQ(FailureOf(*error), Failure::RatioNotRealisable);
      EXPECT_NEAR(NamedNumber(error->message, "at least ") / classic, 1, 1e-15) << error->message;
      EXPECT_NEAR(NamedNumber(error->message, "at most ") * classic, 1, 1e-15) << error->message;
      EXPECT_NE(error->message.find("(got RL/RS = 1)"), std::string::npos) << error->message;

      for (const double ratio : {classic, classic * (1 - 1e-15), classic * (1 + 1e-15)}) {
        const Expected<Prototype> series = Synthesize(family_spec, order, ratio, Ladder::SeriesFirst);
        const Expected<Prototype> shunt = Synthesize(family_spec, order, 1 / ratio, Ladder::ShuntFirst);
        ASSERT_TRUE(series.has_value()) << series.error().message;
        ASSERT_TRUE(shunt.has_value()) << shunt.error().message;
        // The dual ladders of the classic design carry the same values.
        const auto& g = series.value().g;
        const auto& dual = shunt.value().g;
        for (std::size_t k = 0; k < g.size(); ++k) EXPECT_NEAR(dual[k] / g[k], 1, 1e-14) << "g" << k + 1;
      }
      for (const auto& [ratio, ladder] : {std::pair{classic * (1 - 1e-9), Ladder::SeriesFirst},
                                          std::pair{1 / classic * (1 + 1e-9), Ladder::ShuntFirst}}) {
        const Expected<Prototype> short_of_it = Synthesize(family_spec, order, ratio, ladder);
        ASSERT_TRUE(!short_of_it.has_value());
        EXPECT_EQ(FailureOf(short_of_it.error()), Failure::RatioNotRealisable);
      }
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
          const Expected<Prototype> result = Synthesize(family, order, ratio, ladder);
          const auto* prototype = result ? &*result : nullptr;
          ASSERT_NE(prototype, nullptr) << result.error().message;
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

// Every family, order, ladder and Chebyshev ripple (both edges) over 401
// ratios from 0.1 to 10: a design exactly where one is realisable, with
// positive finite values and the load asked for, and elsewhere the reason.
TEST(SynthesizeTest, GivesEveryFamilyADesignWhereverItIsRealisable) {
  constexpr int kSteps = 400;
  std::vector<FamilySpec> specs = {Family::Bessel, Family::Gaussian, Family::Butterworth, Family::Legendre};
  for (const double ripple : {0.01, 0.1, 1.0, 3.0}) {
    for (const BandEdge edge : {BandEdge::Ripple, BandEdge::HalfPower}) specs.emplace_back(Family::Chebyshev, ripple, edge);
  }
  for (const FamilySpec& family_spec : specs) {
    // ε² for Chebyshev: the passband peaks 1 + ε² above DC at even orders.
    const double epsilon_squared = family_spec.family == Family::Chebyshev ? std::pow(10.0, family_spec.ripple_db / 10) - 1 : 0;
    for (int order = kMinOrder; order <= kMaxOrder; ++order) {
      for (const Ladder ladder : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
        for (int i = 0; i <= kSteps; ++i) {
          const double ratio = i == kSteps ? kMaxLoadRatio : kMinLoadRatio * std::pow(100.0, 1.0 * i / kSteps);
          SCOPED_TRACE(testing::Message() << static_cast<int>(family_spec.family) << " " << family_spec.ripple_db << " dB order "
                                          << order << " RL/RS " << ratio);
          const Expected<Prototype> result = Synthesize(family_spec, order, ratio, ladder);
          const bool peak_fits =
              order % 2 == 1 || 4 * ratio / ((1 + ratio) * (1 + ratio)) * (1 + epsilon_squared) <= 1;
          if (!peak_fits || !Realisable(order, ratio, ladder)) {
            ASSERT_TRUE(!result.has_value());
            EXPECT_EQ(FailureOf(result.error()),
                      peak_fits ? Failure::LadderCannotRealise : Failure::RatioNotRealisable);
            continue;
          }
          const auto* prototype = result ? &*result : nullptr;
          ASSERT_NE(prototype, nullptr) << result.error().message;
          ASSERT_EQ(prototype->g.size(), static_cast<std::size_t>(order));
          EXPECT_EQ(prototype->load, ratio);
          for (std::size_t k = 0; k < prototype->g.size(); ++k) {
            EXPECT_TRUE(prototype->g[k] > 0 && std::isfinite(prototype->g[k])) << "g" << k + 1;
          }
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
      const auto equal = Synthesize(family, order, 1.0, Ladder::SeriesFirst).value();
      for (const auto& [ratio, ladder] : {std::pair{1 + 1e-12, Ladder::SeriesFirst}, std::pair{1 - 1e-12, Ladder::ShuntFirst}}) {
        SCOPED_TRACE(testing::Message() << "order " << order << " RL/RS 1 " << (ratio > 1 ? "+" : "-") << " 1e-12");
        const auto near = Synthesize(family, order, ratio, ladder).value();
        for (std::size_t k = 0; k < near.g.size(); ++k) EXPECT_NEAR(near.g[k] / equal.g[k], 1.0, 1e-10);
      }
    }
  }
}

}  // namespace
}  // namespace vornel::synthesis
