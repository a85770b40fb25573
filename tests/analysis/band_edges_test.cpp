// SPDX-License-Identifier: GPL-3.0-or-later
// Band edges of high-pass, band-pass, band-stop and low-pass ladders made
// here from Butterworth and Chebyshev prototypes by the textbook frequency
// transforms: each edge must land where the transform puts the prototype's
// edge (its 3.0103 dB point, or the Chebyshev ripple), to 1e-12.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "analysis/band_edges.h"
#include "analysis/cutoff.h"
#include "analysis/ladder_circuit.h"

namespace vornel::analysis {
namespace {

using enum ElementType;
constexpr double kOhms = 50;

// Low-pass prototype values g1..gn for equal 1-ohm ends at 1 rad/s.
std::vector<double> Butterworth(int n) {
  std::vector<double> g;
  for (int k = 1; k <= n; ++k) g.push_back(2 * std::sin((2 * k - 1) * std::numbers::pi / (2 * n)));
  return g;
}

// Chebyshev, ripple in dB (the closed form of Matthaei, Young and Jones); at
// even n the load is RippleLoad's, not the source's.
std::vector<double> Chebyshev(int n, double ripple_db) {
  const double beta = std::log(1 / std::tanh(ripple_db / 17.37177927613007));
  const double gamma = std::sinh(beta / (2 * n));
  std::vector<double> a, b, g;
  for (int k = 1; k <= n; ++k) {
    a.push_back(std::sin((2 * k - 1) * std::numbers::pi / (2 * n)));
    b.push_back(gamma * gamma + std::pow(std::sin(k * std::numbers::pi / n), 2));
  }
  g.push_back(2 * a[0] / gamma);
  for (std::size_t k = 1; k < a.size(); ++k) g.push_back(4 * a[k - 1] * a[k] / (b[k - 1] * g[k - 1]));
  return g;
}

// The load ÷ source of an even-order Chebyshev prototype: coth²(β/4).
double RippleLoad(double ripple_db) {
  const double beta = std::log(1 / std::tanh(ripple_db / 17.37177927613007));
  return std::pow(1 / std::tanh(beta / 4), 2);
}

// ω in rad/µs of `mhz`; L in µH = ohms/ω, C in pF = 1e6/(ohms·ω).
double W(double mhz) { return 2 * std::numbers::pi * mhz; }

// The prototype, series element first, as a low-pass ladder at `mhz`.
LadderCircuit LowPass(const std::vector<double>& g, double mhz) {
  LadderCircuit l{kOhms, kOhms, {}};
  for (std::size_t k = 0; k < g.size(); ++k) {
    l.elements.push_back(k % 2 == 0 ? Element{SeriesInductor, g[k] * kOhms / W(mhz), std::nullopt}
                                    : Element{ShuntCapacitor, g[k] * 1e6 / (kOhms * W(mhz)), std::nullopt});
  }
  return l;
}

// s → ω_c/s: a series g becomes a series C of 1/(ω_c·g·R), a shunt g a shunt L of R/(ω_c·g).
LadderCircuit HighPass(const std::vector<double>& g, double mhz) {
  LadderCircuit l{kOhms, kOhms, {}};
  for (std::size_t k = 0; k < g.size(); ++k) {
    l.elements.push_back(k % 2 == 0 ? Element{SeriesCapacitor, 1e6 / (W(mhz) * g[k] * kOhms), std::nullopt}
                                    : Element{ShuntInductor, kOhms / (W(mhz) * g[k]), std::nullopt});
  }
  return l;
}

// s → (s² + ω0²)/(B·s) between f1 and f2 (band-pass), or its inverse (band-stop).
LadderCircuit Band(const std::vector<double>& g, double f1, double f2, bool pass) {
  const double w0 = std::sqrt(W(f1) * W(f2));
  const double b = W(f2) - W(f1);
  LadderCircuit l{kOhms, kOhms, {}};
  for (std::size_t k = 0; k < g.size(); ++k) {
    const bool series = k % 2 == 0;
    // The prototype element's reactance scale: g·R for a series L, g/R for a shunt C.
    const double x = series ? g[k] * kOhms : g[k] / kOhms;
    double uh = 0, uf = 0;  // the pair's L and C in µH and µF
    ElementType type;
    if (pass) {
      // series L → L = gR/B, C = B/(gR·ω0²); shunt C → C = g/(R·B), L = B·R/(g·ω0²)
      type = series ? SeriesSeriesLC : ShuntParallelLC;
      const double scaled = x / b;  // the prototype's element at bandwidth B
      (series ? uh : uf) = scaled;
      (series ? uf : uh) = 1 / (scaled * w0 * w0);
    } else {
      // series L → parallel LC with L = gR·B/ω0², C = 1/(gR·B); shunt C likewise in series.
      type = series ? SeriesParallelLC : ShuntSeriesLC;
      (series ? uh : uf) = x * b / (w0 * w0);
      (series ? uf : uh) = 1 / (x * b);
    }
    l.elements.push_back({type, uh, std::nullopt, 0.0, uf * 1e6});
  }
  return l;
}

struct Case {
  std::string name;
  LadderCircuit ladder;
  double below_db;
  Shape shape;
  std::optional<double> lower_mhz, upper_mhz;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<Case> Cases() {
  const std::vector<double> b3 = Butterworth(3), b5 = Butterworth(5), c5 = Chebyshev(5, 0.5);
  return {
      {"LowPass_Butterworth5", LowPass(b5, 10), kHalfPowerDb, Shape::LowPass, std::nullopt, 10},
      {"LowPass_Chebyshev5_Ripple", LowPass(c5, 10), 0.5, Shape::LowPass, std::nullopt, 10},
      {"HighPass_Butterworth3", HighPass(b3, 10), kHalfPowerDb, Shape::HighPass, 10, std::nullopt},
      {"HighPass_Chebyshev5_Ripple", HighPass(c5, 7), 0.5, Shape::HighPass, 7, std::nullopt},
      {"BandPass_Butterworth3", Band(b3, 9, 11, true), kHalfPowerDb, Shape::BandPass, 9, 11},
      {"BandPass_Butterworth5_Narrow", Band(b5, 7.0, 7.1, true), kHalfPowerDb, Shape::BandPass, 7.0, 7.1},
      {"BandPass_Chebyshev5_Ripple", Band(c5, 14, 14.35, true), 0.5, Shape::BandPass, 14, 14.35},
      {"BandStop_Butterworth3", Band(b3, 8, 12, false), kHalfPowerDb, Shape::BandStop, 8, 12},
      {"BandStop_Chebyshev5_Ripple", Band(c5, 3, 4, false), 0.5, Shape::BandStop, 3, 4},
  };
}

class BandEdgesTest : public ::testing::TestWithParam<Case> {};

// `edges` are the case's own, each within `tolerance` of where the
// transform puts it, and the pass level 0 dB (lossless, equal ends).
void ExpectCaseEdges(const Expected<BandEdges>& edges, const Case& c, double tolerance) {
  ASSERT_TRUE(edges.has_value()) << edges.error();
  EXPECT_EQ(edges->shape, c.shape);
  EXPECT_NEAR(edges->pass_db, 0, 1e-12);
  ASSERT_EQ(edges->lower_mhz.has_value(), c.lower_mhz.has_value());
  ASSERT_EQ(edges->upper_mhz.has_value(), c.upper_mhz.has_value());
  if (c.lower_mhz) {
    EXPECT_NEAR(*edges->lower_mhz / *c.lower_mhz, 1, tolerance);
  }
  if (c.upper_mhz) {
    EXPECT_NEAR(*edges->upper_mhz / *c.upper_mhz, 1, tolerance);
  }
}

TEST_P(BandEdgesTest, EdgesLandWhereTheTransformPutsThem) {
  const Case& c = GetParam();
  EXPECT_EQ(ShapeOf(c.ladder), c.shape);
  ExpectCaseEdges(EdgesMhz(c.ladder, c.below_db), c, 1e-12);
  // The ripple edges, taken from the peak, are the same for these
  // odd-order ladders, but for the margin over the troughs.
  if (c.below_db != kHalfPowerDb) ExpectCaseEdges(RippleEdgesMhz(c.ladder, c.below_db), c, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Transforms, BandEdgesTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// An even-order Chebyshev's DC level is the bottom of its ripple: its
// ripple edge, taken from its peak, is still the design edge.
TEST(BandEdgesTest, RippleEdgesOfEvenOrdersAreTakenFromThePeak) {
  for (const int order : {2, 4, 6}) {
    SCOPED_TRACE(order);
    for (const double ripple : {0.01, 0.5, 3.0}) {
      LadderCircuit even = LowPass(Chebyshev(order, ripple), 10);
      even.load_ohms = kOhms * RippleLoad(ripple);
      const Expected<BandEdges> edges = RippleEdgesMhz(even, ripple);
      ASSERT_TRUE(edges.has_value()) << edges.error();
      EXPECT_NEAR(edges->pass_db, 0, 1e-9);
      ASSERT_TRUE(edges->upper_mhz.has_value());
      EXPECT_NEAR(*edges->upper_mhz / 10, 1, 2e-9) << ripple << " dB";
    }
  }
  EXPECT_FALSE(RippleEdgesMhz(LowPass(Butterworth(3), 10), 0).has_value());
  // An invalid ladder is refused as such, not as a level never reached.
  const LadderCircuit empty{50, 50, {}};
  EXPECT_EQ(RippleEdgesMhz(empty, 0.5).error().message, EdgesMhz(empty).error().message);
}

TEST(BandEdgesTest, LowPassHalfPowerEdgeIsTheCutoff) {
  // Unequal ends and losses: the edge is measured from the ladder's own DC level.
  LadderCircuit ladder = WithCapacitorEsr(WithInductorQ(LowPass(Butterworth(4), 10), 40, 10), 0.2);
  ladder.load_ohms = 75;
  const Expected<BandEdges> edges = EdgesMhz(ladder);
  ASSERT_TRUE(edges.has_value()) << edges.error();
  EXPECT_EQ(edges->upper_mhz, *CutoffMhz(ladder));
}

TEST(BandEdgesTest, ShapeComesFromThePartsNotTheirLosses) {
  struct Case {
    const char* name;
    std::vector<Element> elements;
    Shape shape;
  };
  const Case cases[] = {
      {"series L", {{SeriesInductor, 1, std::nullopt}}, Shape::LowPass},
      {"lossy shunt C", {{ShuntCapacitor, 100, std::nullopt, 1.0}}, Shape::LowPass},
      {"lossy shunt L", {{ShuntInductor, 1, InductorQ{50, 10}}}, Shape::HighPass},
      {"series C", {{SeriesCapacitor, 100, std::nullopt}}, Shape::HighPass},
      {"series C, shunt C", {{SeriesCapacitor, 100, std::nullopt}, {ShuntCapacitor, 100, std::nullopt}}, Shape::BandPass},
      {"top-C resonators", {{SeriesCapacitor, 10, std::nullopt}, {ShuntParallelLC, 1, std::nullopt, 0, 300}}, Shape::BandPass},
      {"series tank", {{SeriesParallelLC, 1, std::nullopt, 0, 300}}, Shape::BandStop},
      {"shunt resonator, shunt C", {{ShuntSeriesLC, 1, std::nullopt, 0, 300}, {ShuntCapacitor, 50, std::nullopt}}, Shape::LowPass},
      {"resistors", {{SeriesResistor, 10, std::nullopt}, {ShuntResistor, 100, std::nullopt}}, Shape::BandStop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShapeOf({50, 50, c.elements}), c.shape);
  }
}

TEST(BandEdgesTest, RefusedWhenTheLevelNeverFallsThatFar) {
  // A resistive pad has no band; 0 dB or NaN is no edge level.
  EXPECT_FALSE(EdgesMhz({50, 50, {{SeriesResistor, 10, std::nullopt}, {ShuntResistor, 100, std::nullopt}}}).has_value());
  const LadderCircuit high_pass = HighPass(Butterworth(3), 10);
  EXPECT_FALSE(EdgesMhz(high_pass, 0).has_value());
  EXPECT_FALSE(EdgesMhz(high_pass, std::nan("")).has_value());
  EXPECT_FALSE(EdgesMhz({50, 50, {}}).has_value());
  // Parts at the ends of the double range end in an answer, not a hang.
  const LadderCircuit extreme{50, 50, {{SeriesCapacitor, 1e-300, std::nullopt}, {ShuntCapacitor, 1e300, std::nullopt}}};
  EXPECT_EQ(ShapeOf(extreme), Shape::BandPass);
  const Expected<BandEdges> edges = EdgesMhz(extreme);
  EXPECT_TRUE(!edges || (edges->lower_mhz && edges->upper_mhz && *edges->lower_mhz < *edges->upper_mhz));
}

}  // namespace
}  // namespace vornel::analysis
