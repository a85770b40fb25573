// SPDX-License-Identifier: GPL-3.0-or-later
// Elliptic prototypes: every element against the 100-digit reference
// (elliptic_reference.h) at orders 2 to 15, both ladders, equal and unequal
// ends, both even types; every ladder analysed anew by its chain matrix for
// its notches, its passband ripple and its stopband minimum; and what the
// synthesis refuses and why.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "elliptic_reference.h"
#include "message_number.h"
#include "synthesis/elliptic.h"

namespace vornel::synthesis {
namespace {

using reference::Real;

// What the work item asks of every element, of every ripple and stopband
// figure (dB), and of every notch (|S21| relative to the passband peak).
constexpr double kRelativeTolerance = 1e-9;
constexpr long double kDbTolerance = 1e-9;
constexpr long double kNotchDepth = 1e-9;

// The designs the tests run through: a ripple and a stopband figure.
struct Row {
  const char* name;
  double ripple_db;
  StopbandGiven given;
  double stopband;  // dB or ωs
};

// clang-format off
const Row kRows[] = {
  {"Ap0_1dB_As40dB",    0.1,  StopbandGiven::Attenuation, 40},
  {"Ap0_5dB_As60dB",    0.5,  StopbandGiven::Attenuation, 60},
  {"Ap1dB_As30dB",      1,    StopbandGiven::Attenuation, 30},
  {"Ap0_01dB_As80dB",   0.01, StopbandGiven::Attenuation, 80},
  {"Ap3dB_As50dB",      3,    StopbandGiven::Attenuation, 50},
  {"Ap0_2dB_Edge1_5",   0.2,  StopbandGiven::Edge,        1.5},
  {"Ap1dB_Edge1_05",    1,    StopbandGiven::Edge,        1.05},
};
// clang-format on

std::string RowName(const testing::TestParamInfo<Row>& info) { return info.param.name; }

// The types each order has: the odd function, or both modified forms.
std::vector<EvenType> TypesOf(int order) {
  return order % 2 == 1 ? std::vector<EvenType>{EvenType::C} : std::vector<EvenType>{EvenType::B, EvenType::C};
}

EllipticParameters ParametersOf(const Row& row, int order, EvenType type) {
  return {.order = order, .ripple_db = row.ripple_db, .given = row.given, .stopband = row.stopband, .even_type = type};
}

// The classic type-B ratio RL/RS = (1 + ρ0) ÷ (1 − ρ0), ρ0² = ε² ÷ (1 + ε²),
// worked out in 100 digits.
double ClassicTypeBRatio(double ripple_db) {
  const Real e2 = pow(Real(10), Real(ripple_db) / 10) - 1;
  const Real rho = sqrt(e2 / (1 + e2));
  return static_cast<double>((1 + rho) / (1 - rho));
}

// The loads each design is made for: equal ends, 0.5, 2, 0.1 and 10, and
// 1 + 2^−40, where the reflection zeros lie within 1e-12 of the jω axis, for
// the odd function and type C; the classic ratio and its inverse, and 0.1
// and 10, which type B realises at every ripple.
std::vector<double> RatiosOf(const Row& row, int order, EvenType type) {
  if (order % 2 == 0 && type == EvenType::B) {
    const double classic = ClassicTypeBRatio(row.ripple_db);
    return {classic, 1 / classic, 0.1, 10};
  }
  return {1, 0.5, 2, 0.1, 10, 1 + std::ldexp(1.0, -40)};
}

const char* FormName(EllipticForm form) {
  return form == EllipticForm::MinimumInductor ? "minimum-inductor" : "minimum-capacitor";
}

const EllipticPrototype* Designed(const Expected<EllipticPrototype>& result) {
  const auto* prototype = result ? &*result : nullptr;
  EXPECT_NE(prototype, nullptr) << result.error().message;
  return prototype;
}

double RelativeError(double x, const Real& reference) {
  return static_cast<double>(abs(Real(x) - reference) / abs(reference));
}

// Calls check(ratio, form, prototype) with the design of `parameters` for each of
// `ratios` in both ladders, the design named in the failures' trace.
template <class Check>
void ForEachLadder(const Row& row, const EllipticParameters& parameters, const std::vector<double>& ratios,
                   const Check& check) {
  for (const double ratio : ratios) {
    for (const EllipticForm form : {EllipticForm::MinimumInductor, EllipticForm::MinimumCapacitor}) {
      SCOPED_TRACE(testing::Message() << row.name << " order " << parameters.order << " type "
                                      << (parameters.even_type == EvenType::B ? "B" : "C") << " RL/RS " << ratio << " "
                                      << FormName(form));
      const Expected<EllipticPrototype> result = SynthesizeElliptic(parameters, ratio, form);
      if (const EllipticPrototype* prototype = Designed(result)) check(ratio, form, *prototype);
    }
  }
}

// The largest relative error of the prototype's elements against the
// nearest of the reference's ladders of its structure (checked for their own
// consistency: the remainders that vanish in exact arithmetic, the source at
// the far end); 1 when there is none.
double WorstError(const EllipticPrototype& prototype, const std::vector<reference::ReferenceLadder>& ladders) {
  double best = 1;
  for (const reference::ReferenceLadder& ladder : ladders) {
    EXPECT_LT(ladder.tail_error, Real("1e-12"));
    EXPECT_LT(ladder.worst_remainder, Real("1e-40"));
    double worst = 0;
    for (std::size_t i = 0; i < prototype.branches.size(); ++i) {
      const Branch& b = prototype.branches[i];
      if (b.kind != BranchKind::Capacitor) worst = std::max(worst, RelativeError(b.inductance, ladder.inductance[i]));
      if (b.kind != BranchKind::Inductor) worst = std::max(worst, RelativeError(b.capacitance, ladder.capacitance[i]));
    }
    best = std::min(best, worst);
  }
  return best;
}

class EllipticPrecisionTest : public testing::TestWithParam<Row> {};

// Every order, type, load and ladder of the row against the reference worked
// out from the load end in the library's placement of the notches: the same
// arms and kinds, every value within 1e-9; and the response's zeros and
// derived stopband figure within 1e-12, its scale within 1e-9.
TEST_P(EllipticPrecisionTest, MatchesTheReference) {
  const Row& row = GetParam();
  std::printf("%s, order: worst relative error of the elements, every type and load: minimum-inductor, "
              "minimum-capacitor\n", row.name);
  double worst_overall = 0;
  for (int order = kMinEllipticOrder; order <= kMaxEllipticOrder; ++order) {
    double worst[2] = {0, 0};  // by form
    for (const EvenType type : TypesOf(order)) {
      const EllipticParameters parameters = ParametersOf(row, order, type);
      const reference::Characteristic exact = reference::Characterise(parameters);
      const reference::RealPolynomial d = reference::Denominator(exact);
      ASSERT_FALSE(d.empty()) << row.name << " order " << order;

      const auto defined = EllipticDefiningResponse(parameters);
      ASSERT_TRUE(defined.has_value()) << defined.error().message;
      const EllipticResponse& response = defined.value();
      {
        SCOPED_TRACE(testing::Message() << row.name << " order " << order << " response");
        ASSERT_EQ(response.reflection_zeros.size(), exact.a2.size());
        ASSERT_EQ(response.notches.size(), exact.b2.size());
        for (std::size_t i = 0; i < exact.a2.size(); ++i) {
          EXPECT_NEAR(response.reflection_zeros[i], static_cast<double>(sqrt(exact.a2[i])),
                      1e-12 * static_cast<double>(sqrt(exact.a2.back())));
        }
        for (std::size_t j = 0; j < exact.b2.size(); ++j) {
          EXPECT_LT(RelativeError(response.notches[j], sqrt(exact.b2[j])), 1e-12) << "b" << j;
        }
        // c = Π(1 − b_j²) ÷ Π(1 − a_i²) carries the relative rounding of
        // each a_i times a_i² ÷ (1 − a_i²), up to 1e5 at order 15.
        EXPECT_LT(RelativeError(response.scale, exact.c), kRelativeTolerance);
        EXPECT_LT(RelativeError(response.stopband_db, exact.stopband_db), 1e-12);
        EXPECT_LT(RelativeError(response.stopband_edge, exact.stopband_edge), 1e-12);
      }

      const auto compare = [&](double ratio, EllipticForm form, const EllipticPrototype& prototype) {
        EXPECT_EQ(prototype.load, ratio);
        const double error = WorstError(prototype, reference::LaddersFromLoad(exact, d, prototype.branches, ratio));
        EXPECT_LT(error, kRelativeTolerance);
        double& w = worst[form == EllipticForm::MinimumInductor ? 0 : 1];
        w = std::max(w, error);
      };
      ForEachLadder(row, parameters, RatiosOf(row, order, type), compare);
    }
    std::printf("  %2d  %.1e  %.1e\n", order, worst[0], worst[1]);
    worst_overall = std::max({worst_overall, worst[0], worst[1]});
  }
  RecordProperty("worst_relative_error", std::to_string(worst_overall));
}

INSTANTIATE_TEST_SUITE_P(Designs, EllipticPrecisionTest, testing::ValuesIn(kRows), RowName);

// |S21(jω)|² of `ladder` between a 1-ohm source and `load` ohms, by its
// chain matrix in long double: 4·RL ÷ |A·RL + B + C·RL + D|².
long double TransmissionSquared(const std::vector<Branch>& ladder, double load, long double omega) {
  using C = std::complex<long double>;
  const C s(0, omega);
  C a = 1, b = 0, c = 0, d = 1;
  for (const Branch& branch : ladder) {
    const long double l = branch.inductance, cap = branch.capacitance;
    const C resonance = 1.0L + s * s * l * cap;  // 1 − ω²LC
    if (branch.arm == Arm::Series) {
      C z;
      switch (branch.kind) {
        case BranchKind::Inductor: z = s * l; break;
        case BranchKind::Capacitor: z = 1.0L / (s * cap); break;
        case BranchKind::ParallelLC: z = s * l / resonance; break;
        case BranchKind::SeriesLC: z = resonance / (s * cap); break;
      }
      b += a * z;
      d += c * z;
    } else {
      C y;
      switch (branch.kind) {
        case BranchKind::Inductor: y = 1.0L / (s * l); break;
        case BranchKind::Capacitor: y = s * cap; break;
        case BranchKind::ParallelLC: y = resonance / (s * l); break;
        case BranchKind::SeriesLC: y = s * cap / resonance; break;
      }
      a += b * y;
      c += d * y;
    }
  }
  const long double rl = load;
  return 4 * rl / std::norm(a * rl + b + c * rl + d);
}

// The local extremes of `f` (maxima when `largest`, else minima) among its
// values on `grid`, each refined by golden-section search between the
// neighbouring points, with the values at both ends of the grid.
template <class F>
std::vector<long double> Extremes(const F& f, const std::vector<long double>& grid, bool largest) {
  std::vector<long double> values;
  for (const long double x : grid) values.push_back(f(x));
  std::vector<long double> extremes{values.front(), values.back()};
  const auto better = [largest](long double p, long double q) { return largest ? p > q : p < q; };
  const long double golden = (std::sqrt(5.0L) - 1) / 2;
  for (std::size_t i = 1; i + 1 < grid.size(); ++i) {
    if (better(values[i - 1], values[i]) || better(values[i + 1], values[i])) continue;
    long double lo = grid[i - 1], hi = grid[i + 1];
    long double x1 = hi - golden * (hi - lo), x2 = lo + golden * (hi - lo);
    long double f1 = f(x1), f2 = f(x2);
    for (int step = 0; step < 90; ++step) {
      if (better(f1, f2)) {
        hi = x2;
        x2 = x1;
        f2 = f1;
        x1 = hi - golden * (hi - lo);
        f1 = f(x1);
      } else {
        lo = x1;
        x1 = x2;
        f1 = f2;
        x2 = lo + golden * (hi - lo);
        f2 = f(x2);
      }
    }
    extremes.push_back(better(f1, f2) ? f1 : f2);
  }
  return extremes;
}

// The loads each ladder of the response test is designed for.
std::vector<double> AnalysedRatios(const Row& row, int order, EvenType type) {
  if (order % 2 == 0 && type == EvenType::B) return {ClassicTypeBRatio(row.ripple_db), 0.1};
  return {1, 0.5};
}

class EllipticResponseTest : public testing::TestWithParam<Row> {};

// Every ladder analysed anew by its chain matrix: |S21| at each computed
// notch below 1e-9 of the passband peak; the loss's swing over the passband
// [0, 1] equal to Ap, and its least value over the stopband [ωs, ∞) above
// the passband peak equal to As, both within 1e-9 dB, and reached at ωs.
// The extremes are found on a grid of 64 points per order and refined by
// golden-section search; the stopband is searched to four times the highest
// notch, beyond which the loss only rises.
TEST_P(EllipticResponseTest, LaddersHaveTheirNotchesRippleAndStopband) {
  const Row& row = GetParam();
  std::printf("%s, order: largest |ripple − Ap|, |stopband minimum − As| (dB), deepest notch's |S21| ÷ peak\n",
              row.name);
  for (int order = kMinEllipticOrder; order <= kMaxEllipticOrder; ++order) {
    long double ripple_error = 0, stopband_error = 0, notch_depth = 0;
    for (const EvenType type : TypesOf(order)) {
      const EllipticParameters parameters = ParametersOf(row, order, type);
      const auto analyse = [&](double, EllipticForm, const EllipticPrototype& prototype) {
        const EllipticResponse& response = prototype.response;
        const auto loss = [&prototype](long double omega) {
          return -10 * std::log10(TransmissionSquared(prototype.branches, prototype.load, omega));
        };
        const int points = 64 * order + 1;
        std::vector<long double> passband(static_cast<std::size_t>(points)), stopband(passband.size());
        const long double edge = response.stopband_edge;
        const long double top =
            4 * std::max(edge, response.notches.empty() ? edge : static_cast<long double>(response.notches.back()));
        for (int i = 0; i < points; ++i) {
          const long double t = static_cast<long double>(i) / (points - 1);
          passband[static_cast<std::size_t>(i)] = t;
          stopband[static_cast<std::size_t>(i)] = edge * std::pow(top / edge, t);
        }
        const std::vector<long double> lows = Extremes(loss, passband, false);
        const std::vector<long double> highs = Extremes(loss, passband, true);
        const long double peak = *std::min_element(lows.begin(), lows.end());
        const long double ripple = *std::max_element(highs.begin(), highs.end()) - peak;
        const std::vector<long double> stops = Extremes(loss, stopband, false);
        const long double stop = *std::min_element(stops.begin(), stops.end()) - peak;
        EXPECT_NEAR(ripple, response.ripple_db, kDbTolerance);
        EXPECT_NEAR(stop, response.stopband_db, kDbTolerance);
        EXPECT_NEAR(loss(edge) - peak, response.stopband_db, kDbTolerance);
        ripple_error = std::max(ripple_error, std::abs(ripple - response.ripple_db));
        stopband_error = std::max(stopband_error, std::abs(stop - response.stopband_db));
        const long double peak_transmission = std::pow(10.0L, -peak / 10);
        for (const double notch : response.notches) {
          const long double depth =
              std::sqrt(TransmissionSquared(prototype.branches, prototype.load, notch) / peak_transmission);
          EXPECT_LT(depth, kNotchDepth) << "at the notch " << notch << " rad/s";
          notch_depth = std::max(notch_depth, depth);
        }
      };
      ForEachLadder(row, parameters, AnalysedRatios(row, order, type), analyse);
    }
    std::printf("  %2d  %.1Le  %.1Le  %.1Le\n", order, ripple_error, stopband_error, notch_depth);
  }
}

INSTANTIATE_TEST_SUITE_P(Designs, EllipticResponseTest, testing::ValuesIn(kRows), RowName);

// The reference itself against values worked out by hand: at u = K/2,
// sn = 1/√(1 + k′), cn = √(k′/(1 + k′)), dn = √k′; K(1/√2) = Γ(1/4)² ÷ 4√π;
// the degree equation of order 2, Landen's k1 = (1 − k′) ÷ (1 + k′), and its
// two product forms, each the inverse of the other at orders 3 and 8.
TEST(EllipticReferenceTest, IsItsDefinition) {
  const Real tolerance("1e-90");
  for (const Real& k : {Real("0.3"), Real("0.9"), Real("0.999")}) {
    const reference::EllipticModulus m = reference::Modulus(k);
    const Real kp = m.complement;
    const reference::JacobiValues half = reference::Jacobi(reference::QuarterPeriod(m) / 2, m);
    EXPECT_LT(abs(half.sn - 1 / sqrt(1 + kp)), tolerance);
    EXPECT_LT(abs(half.cn - sqrt(kp / (1 + kp))), tolerance);
    EXPECT_LT(abs(half.dn - sqrt(kp)), tolerance);
    EXPECT_LT(abs(reference::SelectivityOf(2, m).k - (1 - kp) / (1 + kp)), tolerance);
    for (const int n : {3, 8}) {
      EXPECT_LT(abs(reference::ModulusOf(n, reference::SelectivityOf(n, m)).k / k - 1), Real("1e-80")) << n;
    }
  }
  const Real pi = boost::math::constants::pi<Real>();
  const Real quarter = reference::QuarterPeriod(reference::Modulus(1 / sqrt(Real(2))));
  EXPECT_LT(abs(quarter - pow(boost::math::tgamma(Real(1) / 4), 2) / (4 * sqrt(pi))), tolerance);
}

// The reference's characteristic function has what defines it: F(1)² = 1,
// F(ωs)² = 1/k1², that is the loss As at the stopband edge, and F = 0 at
// each reflection zero; F(0)² = 1 for type B.
TEST(EllipticReferenceTest, CharacteristicMeetsItsEdges) {
  for (const Row& row : kRows) {
    for (const int order : {3, 6, 11}) {
      for (const EvenType type : TypesOf(order)) {
        SCOPED_TRACE(testing::Message() << row.name << " order " << order << (type == EvenType::B ? " B" : " C"));
        const reference::Characteristic f = reference::Characterise(ParametersOf(row, order, type));
        EXPECT_LT(abs(reference::CharacteristicSquared(f, Real(1)) - 1), Real("1e-60"));
        const Real at_edge = 10 * log10(1 + f.epsilon_squared * reference::CharacteristicSquared(f, f.stopband_edge));
        EXPECT_LT(abs(at_edge - f.stopband_db), Real("1e-40") * f.stopband_db);
        for (const Real& a2 : f.a2) EXPECT_LT(reference::CharacteristicSquared(f, sqrt(a2)), Real("1e-60"));
        if (f.type == EllipticType::B) {
          EXPECT_LT(abs(reference::CharacteristicSquared(f, Real(0)) - 1), Real("1e-60"));
        }
      }
    }
  }
}

// A parameters with the refusal it gets and a piece of its message.
struct BadInput {
  const char* what;
  int order;
  double ripple_db;
  StopbandGiven given;
  double stopband;
  double ratio;
  Failure failure;
  const char* says;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr StopbandGiven kAs = StopbandGiven::Attenuation;
constexpr StopbandGiven kWs = StopbandGiven::Edge;

// clang-format off
const BadInput kBadInputs[] = {
  {"order 1",            1,  0.1,   kAs, 40,        1,    Failure::OrderOutOfRange,    "order must be a whole number from 2 to 15 (got 1)"},
  {"order 16",           16, 0.1,   kAs, 40,        1,    Failure::OrderOutOfRange,    "order must be a whole number from 2 to 15 (got 16)"},
  {"order before ripple", 0, kNaN,  kAs, kNaN,      kNaN, Failure::OrderOutOfRange,    "(got 0)"},
  {"ripple 0.009 dB",    5,  0.009, kAs, 40,        1,    Failure::RippleOutOfRange,   "the passband ripple must be from 0.01 to 3 dB (got 0.009 dB)"},
  {"ripple 3.01 dB",     5,  3.01,  kAs, 40,        1,    Failure::RippleOutOfRange,   "the passband ripple must be from 0.01 to 3 dB (got 3.01 dB)"},
  {"ripple NaN",         5,  kNaN,  kAs, 40,        1,    Failure::RippleOutOfRange,   "the passband ripple must be a finite number from 0.01 to 3 dB"},
  {"As equal to Ap",     5,  0.5,   kAs, 0.5,       1,    Failure::StopbandOutOfRange, "the stopband attenuation must be above the passband ripple (0.5 dB) and at most 200 dB (got 0.5 dB)"},
  {"As 200.5 dB",        5,  0.5,   kAs, 200.5,     1,    Failure::StopbandOutOfRange, "(got 200.5 dB)"},
  {"As NaN",             5,  0.5,   kAs, kNaN,      1,    Failure::StopbandOutOfRange, "the stopband attenuation must be a finite number above the passband ripple and at most 200 dB"},
  {"As infinite",        5,  0.5,   kAs, kInfinity, 1,    Failure::StopbandOutOfRange, "the stopband attenuation must be a finite number"},
  {"ωs 1",               5,  0.5,   kWs, 1,         1,    Failure::StopbandOutOfRange, "the stopband edge must be above 1 and at most 100 times the passband edge (got 1)"},
  {"ωs 100.5",           5,  0.5,   kWs, 100.5,     1,    Failure::StopbandOutOfRange, "(got 100.5)"},
  {"ωs −∞",              5,  0.5,   kWs, -kInfinity, 1,   Failure::StopbandOutOfRange, "the stopband edge must be a finite number above 1 and at most 100 times the passband edge"},
  {"ratio 0.09",         5,  0.5,   kAs, 40,        0.09, Failure::RatioOutOfRange,    "the load-to-source ratio RL/RS must be from 0.1 to 10 (got 0.09)"},
  {"ratio NaN",          5,  0.5,   kAs, 40,        kNaN, Failure::RatioOutOfRange,    "the load-to-source ratio RL/RS must be a finite number from 0.1 to 10"},
};
// clang-format on

TEST(SynthesizeEllipticTest, RefusesBadInputWithAClearMessage) {
  for (const BadInput& bad : kBadInputs) {
    SCOPED_TRACE(bad.what);
    const EllipticParameters parameters{
        .order = bad.order, .ripple_db = bad.ripple_db, .given = bad.given, .stopband = bad.stopband};
    for (const EllipticForm form : {EllipticForm::MinimumInductor, EllipticForm::MinimumCapacitor}) {
      const Expected<EllipticPrototype> result = SynthesizeElliptic(parameters, bad.ratio, form);
      const Error* error = result ? nullptr : &result.error();
      ASSERT_NE(error, nullptr);
      EXPECT_EQ(FailureOf(*error), bad.failure);
      EXPECT_NE(error->message.find(bad.says), std::string::npos) << error->message;
      for (const char* word : {"nan", "inf"}) EXPECT_EQ(error->message.find(word), std::string::npos);
    }
  }
}

// A type-B response needs the loss Ap at DC, so unequal ends: equal ends
// and ratios a step inside the classic ones are refused, naming them, (1 ±
// ρ0) ÷ (1 ∓ ρ0) with ρ0² = ε² ÷ (1 + ε²) worked out in 100 digits; the
// classic ratios themselves are designed.
TEST(SynthesizeEllipticTest, TypeBNamesTheLoadsThatRealiseIt) {
  for (const double ripple : {0.01, 0.5, 3.0}) {
    for (const int order : {2, 8, 14}) {
      SCOPED_TRACE(testing::Message() << ripple << " dB order " << order);
      const EllipticParameters parameters{
          .order = order, .ripple_db = ripple, .stopband = 60, .even_type = EvenType::B};
      const double classic = ClassicTypeBRatio(ripple);
      for (const double ratio : {1.0, classic * (1 - 1e-9), 1 / classic * (1 + 1e-9)}) {
        const Expected<EllipticPrototype> refused = SynthesizeElliptic(parameters, ratio, EllipticForm::MinimumInductor);
        const Error* error = refused ? nullptr : &refused.error();
        ASSERT_NE(error, nullptr) << ratio;
        EXPECT_EQ(FailureOf(*error), Failure::RatioNotRealisable);
        EXPECT_NEAR(NamedNumber(error->message, "at least "), classic, 1e-14 * classic) << error->message;
        EXPECT_NEAR(NamedNumber(error->message, "at most "), 1 / classic, 1e-14 / classic) << error->message;
      }
      for (const double ratio : {classic, 1 / classic}) {
        EXPECT_TRUE(Designed(SynthesizeElliptic(parameters, ratio, EllipticForm::MinimumCapacitor)));
      }
    }
  }
}

// The limit where the stopband edge crowds the passband edge: k′² of the
// unmodified function at least 1e-8. The message names the least stopband
// attenuation or the lowest edge, worked out by the reference at that
// modulus; those a step beyond it are designed.
TEST(SynthesizeEllipticTest, NamesTheClosestStopbandItResolves) {
  const reference::EllipticModulus closest = reference::ModulusFromComplement(Real("1e-4"));
  for (const int order : {3, 10, 15}) {
    for (const EvenType type : TypesOf(order)) {
      SCOPED_TRACE(testing::Message() << "order " << order << (type == EvenType::B ? " B" : " C"));
      EllipticParameters parameters{.order = order, .ripple_db = 0.5, .even_type = type};
      const Real e2 = pow(Real(10), Real(0.05)) - 1;
      const Real least_db = 10 * log10(1 + e2 / pow(reference::SelectivityOf(order, closest).k, 2));
      const EllipticType exact_type = order % 2 == 1      ? EllipticType::Odd
                                      : type == EvenType::B ? EllipticType::B
                                                            : EllipticType::C;
      const Real least_edge =
          exact_type == EllipticType::Odd ? 1 / closest.k : reference::EvenEdge(order, exact_type, closest);
      const double ratio = type == EvenType::B && order % 2 == 0 ? 10 : 1;

      parameters.given = StopbandGiven::Attenuation;
      parameters.stopband = static_cast<double>(least_db) * (1 - 1e-6);
      const Expected<EllipticPrototype> low = SynthesizeElliptic(parameters, ratio, EllipticForm::MinimumInductor);
      const Error* error = low ? nullptr : &low.error();
      ASSERT_NE(error, nullptr);
      EXPECT_EQ(FailureOf(*error), Failure::StopbandOutOfRange);
      EXPECT_LT(RelativeError(NamedNumber(error->message, "must be at least "), least_db), 1e-9) << error->message;

      parameters.given = StopbandGiven::Edge;
      parameters.stopband = static_cast<double>(1 + (least_edge - 1) * (1 - 1e-3));
      const Expected<EllipticPrototype> close = SynthesizeElliptic(parameters, ratio, EllipticForm::MinimumInductor);
      error = close ? nullptr : &close.error();
      ASSERT_NE(error, nullptr);
      EXPECT_EQ(FailureOf(*error), Failure::StopbandOutOfRange);
      EXPECT_LT(RelativeError(NamedNumber(error->message, "must be above ") - 1, least_edge - 1), 1e-6)
          << error->message;
    }
  }
}

// A stopband edge so far out that the attenuation passes 200 dB is refused,
// naming the edge where it reaches 200 dB, as the reference works it out; an
// edge a step inside it is designed.
TEST(SynthesizeEllipticTest, NamesTheFarthestStopbandEdge) {
  int checked = 0;
  for (const int order : {2, 7, 12, 15}) {
    for (const EvenType type : TypesOf(order)) {
      SCOPED_TRACE(testing::Message() << "order " << order << (type == EvenType::B ? " B" : " C"));
      EllipticParameters parameters{.order = order, .ripple_db = 0.5, .stopband = kMaxStopbandDb, .even_type = type};
      const Real farthest = reference::Characterise(parameters).stopband_edge;
      const double ratio = type == EvenType::B && order % 2 == 0 ? 10 : 1;
      parameters.given = StopbandGiven::Edge;
      parameters.stopband = kMaxStopbandEdge;
      if (farthest >= kMaxStopbandEdge) continue;
      const Expected<EllipticPrototype> far = SynthesizeElliptic(parameters, ratio, EllipticForm::MinimumInductor);
      const Error* error = far ? nullptr : &far.error();
      ASSERT_NE(error, nullptr);
      EXPECT_EQ(FailureOf(*error), Failure::StopbandOutOfRange);
      EXPECT_LT(RelativeError(NamedNumber(error->message, "must be at most "), farthest), 1e-9) << error->message;
      parameters.stopband = static_cast<double>(farthest) * (1 - 1e-9);
      EXPECT_TRUE(Designed(SynthesizeElliptic(parameters, ratio, EllipticForm::MinimumInductor)));
      ++checked;
    }
  }
  EXPECT_EQ(checked, 4) << "orders 7, 12 (both types) and 15; order 2 reaches 200 dB only beyond ωs = 100";
}

// A notch close to the band edge asks for a negative capacitor wherever it
// is placed at an end. At order 7 with 0.01 dB and 20 dB, equal ends, two of
// the three notches are that close, so the reference finds a negative
// element in each of the six orders of the notches, and the synthesis
// refuses the response in both ladders.
TEST(SynthesizeEllipticTest, RefusesAResponseNoOrderRealises) {
  const EllipticParameters parameters{.order = 7, .ripple_db = 0.01, .stopband = 20};
  const reference::Characteristic f = reference::Characterise(parameters);
  const reference::RealPolynomial d = reference::Denominator(f);
  std::vector<std::size_t> order{0, 1, 2};
  int orders = 0;
  do {
    std::vector<Branch> structure{{Arm::Shunt, BranchKind::Capacitor, 0, 1}};
    for (const std::size_t j : order) {
      structure.push_back({Arm::Series, BranchKind::ParallelLC, 1, static_cast<double>(1 / f.b2[j])});
      structure.push_back({Arm::Shunt, BranchKind::Capacitor, 0, 1});
    }
    const auto ladders = reference::LaddersFromLoad(f, d, structure, 1);
    ASSERT_EQ(ladders.size(), 1u);
    const auto& l = ladders.front();
    const bool negative = std::any_of(l.inductance.begin(), l.inductance.end(), [](const Real& x) { return x < 0; }) ||
                          std::any_of(l.capacitance.begin(), l.capacitance.end(), [](const Real& x) { return x < 0; });
    EXPECT_TRUE(negative) << "order " << order[0] << order[1] << order[2];
    ++orders;
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(orders, 6);
  for (const EllipticForm form : {EllipticForm::MinimumInductor, EllipticForm::MinimumCapacitor}) {
    const Expected<EllipticPrototype> result = SynthesizeElliptic(parameters, 1, form);
    const Error* error = result ? nullptr : &result.error();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(FailureOf(*error), Failure::ElementsNotPositive);
    EXPECT_NE(error->message.find(std::string("no order of the transmission zeros realises this response in a ") +
                                  FormName(form) + " ladder with positive elements"),
              std::string::npos)
        << error->message;
  }
}

// Where the notches go, from the source: their ranks by resonance, 0 the
// lowest; at even orders the series inductor (or shunt capacitor) of the
// zero at infinity sits at the end of the larger termination.
struct Placement {
  const char* what;
  int order;
  double ripple_db;
  double stopband_db;
  double ratio;
  EllipticForm form;
  std::vector<int> ranks;
  Arm last_arm;                  // the arm next to the load
  std::vector<int> refused = {};  // an order the reference finds a negative element in
};

// clang-format off
const Placement kPlacements[] = {
  {"odd, equal ends: the highest next to the load, the next at the source",
                                        9,  0.1,  40, 1,   EllipticForm::MinimumInductor,  {2, 0, 1, 3}, Arm::Shunt},
  {"odd, load above the source: the mirror image",
                                        9,  0.1,  40, 2,   EllipticForm::MinimumInductor,  {3, 1, 0, 2}, Arm::Shunt},
  {"odd, minimum-capacitor: the dual", 9,  0.1,  40, 1,   EllipticForm::MinimumCapacitor, {2, 0, 1, 3}, Arm::Series},
  {"even: the zero at infinity at the load, the highest notch at the source",
                                        10, 0.1,  40, 1,   EllipticForm::MinimumInductor,  {3, 1, 0, 2}, Arm::Series},
  {"even, load above the source: the inductor at the source",
                                        10, 0.1,  40, 2,   EllipticForm::MinimumInductor,  {2, 0, 1, 3}, Arm::Shunt},
  {"even, minimum-capacitor",           10, 0.1,  40, 1,   EllipticForm::MinimumCapacitor, {3, 1, 0, 2}, Arm::Shunt},
  {"the preferred order gives a negative element: the first of the others that does not",
                                        8,  0.01, 15, 0.1, EllipticForm::MinimumInductor,  {0, 1, 2},    Arm::Series, {2, 0, 1}},
};
// clang-format on

TEST(SynthesizeEllipticTest, PlacesTheHighestNotchesAtTheEnds) {
  for (const Placement& p : kPlacements) {
    SCOPED_TRACE(p.what);
    const EllipticParameters parameters{.order = p.order, .ripple_db = p.ripple_db, .stopband = p.stopband_db};
    const Expected<EllipticPrototype> result = SynthesizeElliptic(parameters, p.ratio, p.form);
    const EllipticPrototype* prototype = Designed(result);
    ASSERT_NE(prototype, nullptr);
    const std::vector<double>& notches = prototype->response.notches;
    std::vector<int> ranks;
    for (const Branch& b : prototype->branches) {
      if (b.kind != BranchKind::ParallelLC && b.kind != BranchKind::SeriesLC) continue;
      const double resonance = 1 / std::sqrt(b.inductance * b.capacitance);
      const auto nearest = std::min_element(notches.begin(), notches.end(), [resonance](double x, double y) {
        return std::abs(x - resonance) < std::abs(y - resonance);
      });
      EXPECT_NEAR(*nearest, resonance, 1e-12 * resonance);
      ranks.push_back(static_cast<int>(nearest - notches.begin()));
    }
    EXPECT_EQ(ranks, p.ranks);
    EXPECT_EQ(prototype->branches.back().arm, p.last_arm);
    const reference::Characteristic f = reference::Characterise(parameters);
    const reference::RealPolynomial d = reference::Denominator(f);
    EXPECT_LT(WorstError(*prototype, reference::LaddersFromLoad(f, d, prototype->branches, p.ratio)),
              kRelativeTolerance);
    if (p.refused.empty()) continue;
    // The same arms with the notches in the refused order.
    std::vector<Branch> structure = prototype->branches;
    std::size_t next = 0;
    for (Branch& b : structure) {
      if (b.kind != BranchKind::ParallelLC) continue;
      b.inductance = 1;
      b.capacitance = static_cast<double>(1 / f.b2[static_cast<std::size_t>(p.refused[next++])]);
    }
    const auto ladders = reference::LaddersFromLoad(f, d, structure, p.ratio);
    ASSERT_FALSE(ladders.empty());
    for (const auto& l : ladders) {
      EXPECT_TRUE(std::any_of(l.capacitance.begin(), l.capacitance.end(), [](const Real& x) { return x < 0; }));
    }
  }
}

}  // namespace
}  // namespace vornel::synthesis
