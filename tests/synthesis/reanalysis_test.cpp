// SPDX-License-Identifier: GPL-3.0-or-later
// Every synthesised ladder analysed anew by the analysis library: its |S21|²
// must be the family's defining response on 2001 points from 0 to 3 rad/s,
// within 1e-12 of its DC value, for every family, order 2 to 20, ratio RL/RS
// in {0.1, 1/3, 0.5, 1, 2, 3, 10} and ladder that realises it.
//
// The defining responses are worked out apart from the library
// (defining_response.h).

#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/ladder_circuit.h"
#include "analysis/sweep.h"
#include "synthesis/prototype.h"
#include "tests/synthesis/defining_response.h"
#include "test_families.h"

namespace vornel::synthesis {
namespace {

using defining::Real;
using defining::ReferenceResponse;

constexpr int kPoints = 2001;
constexpr double kTopRadPerSecond = 3;
constexpr double kRatios[] = {0.1, 1.0 / 3, 0.5, 1, 2, 3, 10};
constexpr double kTolerance = 1e-12;

// Whether `ladder` realises `family_spec` at `order` with RL/RS = `ratio`: an even
// order only on its own side of 1, and an even-order Chebyshev only where
// its passband peak, 4·r ÷ (1 + r)² · (1 + ε²), is at most 1.
bool Realisable(const ReferenceResponse& reference, int order, double ratio, Ladder ladder) {
  if (order % 2 == 1) return true;
  const Real r = ratio;
  if (4 * r / ((1 + r) * (1 + r)) * reference.PeakOverDc() > 1) return false;
  return ladder == Ladder::SeriesFirst ? ratio >= 1 : ratio <= 1;
}

// The prototype as the analysis library's ladder: a 1-ohm source, and with ω
// in rad/s read as MHz × 2π, so that g henries are g µH and g farads g·1e6 pF
// at 1 Mrad/s.
analysis::LadderCircuit PrototypeLadder(const Prototype& prototype, Ladder ladder) {
  std::vector<double> values;
  for (std::size_t k = 0; k < prototype.g.size(); ++k) {
    const bool inductor = (ladder == Ladder::SeriesFirst) == (k % 2 == 0);
    values.push_back(inductor ? prototype.g[k] : prototype.g[k] * 1e6);
  }
  const auto first = ladder == Ladder::SeriesFirst ? analysis::ElementType::SeriesInductor
                                                   : analysis::ElementType::ShuntCapacitor;
  const auto circuit = analysis::AlternatingLadder(first, values, 1.0, prototype.load);
  EXPECT_TRUE(circuit.has_value()) << circuit.error();
  return circuit.has_value() ? *circuit : analysis::LadderCircuit{};
}

class ReanalysisTest : public testing::TestWithParam<NamedSpec> {};

TEST_P(ReanalysisTest, LaddersHaveTheDefiningResponse) {
  const auto& [name, family_spec] = GetParam();
  std::vector<double> mhz(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    mhz[static_cast<std::size_t>(i)] = kTopRadPerSecond * i / (kPoints - 1) / (2 * std::numbers::pi);
  }
  std::printf("%s, order: ladders, largest ||S21|² − defining| ÷ DC value\n", name);
  for (int order = kMinOrder; order <= kMaxOrder; ++order) {
    const ReferenceResponse defining(family_spec, order);
    std::vector<Real> inverse_power(kPoints);
    for (int i = 0; i < kPoints; ++i) {
      inverse_power[static_cast<std::size_t>(i)] = defining.InversePower(Real(kTopRadPerSecond) * i / (kPoints - 1));
    }
    double largest = 0;
    int ladders = 0;
    for (const double ratio : kRatios) {
      for (const Ladder ladder : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
        if (!Realisable(defining, order, ratio, ladder)) continue;
        SCOPED_TRACE(testing::Message() << name << " order " << order << " RL/RS " << ratio
                                        << (ladder == Ladder::SeriesFirst ? " series-first" : " shunt-first"));
        const Expected<Prototype> result = Synthesize(family_spec, order, ratio, ladder);
        const auto* prototype = result ? &*result : nullptr;
        ASSERT_NE(prototype, nullptr) << result.error().message;
        const auto response = analysis::Sweep(PrototypeLadder(*prototype, ladder), mhz);
        ASSERT_TRUE(response.has_value()) << response.error();
        const double dc = 4 * ratio / ((1 + ratio) * (1 + ratio));
        for (int i = 0; i < kPoints; ++i) {
          const double omega = kTopRadPerSecond * i / (kPoints - 1);
          const auto expected = static_cast<double>(dc / inverse_power[static_cast<std::size_t>(i)]);
          const double error = std::abs(std::norm(response->s21[static_cast<std::size_t>(i)]) - expected) / dc;
          ASSERT_LE(error, kTolerance) << "at " << omega << " rad/s";
          largest = std::max(largest, error);
        }
        ++ladders;
      }
    }
    std::printf("  %2d  %2d  %.1e\n", order, ladders, largest);
  }
}

INSTANTIATE_TEST_SUITE_P(Families, ReanalysisTest, testing::ValuesIn(kTestFamilies), TestFamilyName);

// The reference responses themselves against values worked out by hand: the
// half power at ω = 1 by construction (Chebyshev's ripple edge there, 1 + ε²
// above the peak), θ2 = s² + 3s + 3 and θ3 = s³ + 6s² + 15s + 15, the order-2
// Gaussian's scale c with c + c²/2 = 1, c = √3 − 1, and the optimum-L
// polynomials L3 = 3x³ − 3x² + x and L4 = 6x⁴ − 8x³ + 3x².
TEST(ReferenceResponseTest, IsItsDefinition) {
  EXPECT_EQ(defining::ReverseBessel(2), (std::vector<Real>{3, 3, 1}));
  EXPECT_EQ(defining::ReverseBessel(3), (std::vector<Real>{15, 15, 6, 1}));
  EXPECT_NEAR(static_cast<double>(ReferenceResponse(Family::Gaussian, 2).scale()), std::sqrt(3.0) - 1, 1e-15);
  for (const Real x : {Real(0.3), Real(0.9), Real(1.7)}) {
    EXPECT_NEAR(static_cast<double>(ReferenceResponse(Family::Legendre, 3).InversePower(std::sqrt(x))),
                static_cast<double>(1 + 3 * x * x * x - 3 * x * x + x), 1e-15);
    EXPECT_NEAR(static_cast<double>(ReferenceResponse(Family::Legendre, 4).InversePower(std::sqrt(x))),
                static_cast<double>(1 + 6 * x * x * x * x - 8 * x * x * x + 3 * x * x), 1e-14);
  }
  for (const NamedSpec& family : kTestFamilies) {
    for (const int order : {2, 11, 20}) {
      SCOPED_TRACE(testing::Message() << family.name << " order " << order);
      const ReferenceResponse reference(family.family_spec, order);
      const bool ripple_edge = family.family_spec.family == Family::Chebyshev && family.family_spec.edge == BandEdge::Ripple;
      const Real at_edge = ripple_edge ? std::pow(Real(10), Real(family.family_spec.ripple_db) / 10) : 2;
      EXPECT_NEAR(static_cast<double>(reference.InversePower(1) * reference.PeakOverDc()),
                  static_cast<double>(at_edge), 1e-15);
    }
  }
}

}  // namespace
}  // namespace vornel::synthesis
