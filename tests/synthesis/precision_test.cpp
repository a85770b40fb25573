// SPDX-License-Identifier: GPL-3.0-or-later
// The library's double results against the 100-digit reference: the Gaussian
// roots and denominators, then every prototype of every family, orders 2 to
// 20, at five to seven load ratios, in each ladder that can realise them;
// Butterworth and Chebyshev also against their closed forms.

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "multiprecision_reference.h"
#include "test_families.h"
#include "synthesis/all_pole.h"
#include "synthesis/prototype.h"
#include "synthesis/roots.h"

namespace vornel::synthesis {
namespace {

using reference::Real;

// What the work item asks of every g.
constexpr double kRelativeTolerance = 1e-9;
// The reference's own consistency: its expansion must land on the load.
const Real kReferenceTailTolerance("1e-20");

constexpr std::array kRatios = {0.1, 0.5, 1.0, 2.0, 10.0};

const char* FamilyName(Family family) { return family == Family::Bessel ? "Bessel" : "Gaussian"; }

// |x − reference| ÷ |reference|.
double RelativeError(double x, const Real& reference) {
  return static_cast<double>(abs(Real(x) - reference) / abs(reference));
}

// How far a root z of p moves, relative to |z|, per unit relative change of
// the coefficients: Σ|p[k]|·|z|^k ÷ (|z|·|p'(z)|). Times the double epsilon it
// is the accuracy the rounded coefficients allow.
double ConditionNumber(std::span<const double> p, std::complex<double> z) {
  double scale = 0;
  std::complex<double> slope = 0;
  for (std::size_t k = p.size(); k-- > 0;) {
    scale = scale * std::abs(z) + std::abs(p[k]);
    if (k > 0) slope = slope * z + p[k] * static_cast<double>(k);
  }
  return scale / (std::abs(z) * std::abs(slope));
}

struct RootErrors {
  double worst = 0;            // relative error
  double worst_in_rounding = 0;  // relative error ÷ (epsilon · condition number)
};

// The library's roots against the reference's, paired one to one, nearest
// first.
RootErrors CompareRoots(std::span<const double> p, const std::vector<std::complex<double>>& roots,
                        const std::vector<reference::Complex>& exact) {
  constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
  std::vector<bool> used(roots.size(), false);
  RootErrors errors;
  for (const reference::Complex& z : exact) {
    std::size_t best = roots.size();
    Real best_distance = 0;
    for (std::size_t i = 0; i < roots.size(); ++i) {
      const Real distance = abs(reference::Complex(roots[i].real(), roots[i].imag()) - z);
      if (!used[i] && (best == roots.size() || distance < best_distance)) {
        best = i;
        best_distance = distance;
      }
    }
    if (best == roots.size()) return {1, 1e300};  // fewer roots than the degree
    used[best] = true;
    const double error = static_cast<double>(best_distance / abs(z));
    const std::complex<double> at(static_cast<double>(z.real()), static_cast<double>(z.imag()));
    errors.worst = std::max(errors.worst, error);
    errors.worst_in_rounding = std::max(errors.worst_in_rounding, error / (kEpsilon * ConditionNumber(p, at)));
  }
  return errors;
}

// The library's `result` for RL/RS = `ratio` against the reference's
// `expected` design: the same g list within 1e-9, the reflection zeros in the
// same half-plane and the load asked for; where the reference has none, a
// refusal for `refusal`. Raises `worst` to the largest relative error of g.
void ExpectTheReference(const Expected<Prototype>& result, const std::optional<reference::Design>& expected,
                        Failure refusal, double ratio, double& worst) {
  if (!expected) {
    const Error* error = result ? nullptr : &result.error();
    ASSERT_NE(error, nullptr) << "the reference finds no such ladder";
    EXPECT_EQ(FailureOf(*error), refusal) << error->message;
    return;
  }
  EXPECT_LT(expected->tail_error, kReferenceTailTolerance);
  const auto* prototype = result ? &*result : nullptr;
  ASSERT_NE(prototype, nullptr) << result.error().message;
  ASSERT_EQ(prototype->g.size(), expected->g.size());
  EXPECT_EQ(prototype->zeros == ReflectionZeros::RightHalfPlane, expected->right_half_plane);
  EXPECT_EQ(prototype->load, ratio);
  for (std::size_t k = 0; k < expected->g.size(); ++k) {
    const double error = RelativeError(prototype->g[k], expected->g[k]);
    EXPECT_LT(error, kRelativeTolerance) << "g" << k + 1;
    worst = std::max(worst, error);
  }
}

// The Gaussian denominator rests on the roots of Σ y^k/k!, the worst
// conditioned polynomial here (condition numbers up to 5e3 at order 18).
// Every root must be as accurate as its condition allows, within a factor 4
// of epsilon times its condition number, and D(s) within 1e-12.
TEST(GaussianRootsTest, AreAsAccurateAsTheirConditionAllows) {
  std::printf("Gaussian, order: roots of sum y^k/k!: worst relative error, worst error in units of"
              " epsilon x condition; D(s): worst relative error\n");
  for (int n = 2; n <= kMaxOrder; ++n) {
    SCOPED_TRACE("order " + std::to_string(n));
    std::vector<double> terms(static_cast<std::size_t>(n) + 1);
    reference::RealPolynomial exact_terms(terms.size());
    for (std::size_t k = 0; k < terms.size(); ++k) {
      exact_terms[k] = 1 / reference::Factorial(static_cast<int>(k));
      terms[k] = static_cast<double>(exact_terms[k]);
    }
    const auto roots = PolynomialRoots(terms);
    ASSERT_TRUE(roots);
    const auto exact_roots = reference::DurandKernerRoots(exact_terms);
    ASSERT_EQ(exact_roots.size(), terms.size() - 1);
    const RootErrors root_errors = CompareRoots(terms, *roots, exact_roots);
    EXPECT_LT(root_errors.worst_in_rounding, 4);

    const auto response = DefiningResponse(Family::Gaussian, n);
    ASSERT_TRUE(response);
    const reference::RealPolynomial d = reference::GaussianDenominator(n);
    ASSERT_EQ(d.size(), response->denominator.size());
    double d_error = 0;
    for (std::size_t k = 0; k < d.size(); ++k) {
      d_error = std::max(d_error, RelativeError(response->denominator[k], d[k]));
    }
    EXPECT_LT(d_error, 1e-12);
    std::printf("  %2d  %.1e  %.2f  %.1e\n", n, root_errors.worst, root_errors.worst_in_rounding, d_error);
  }
}

// Every family, order and ratio of the work item, in both ladders: where
// the reference finds a realisation the library must give the same g list
// within 1e-9, and where it finds none the library must refuse the ladder.
class PrototypePrecisionTest : public testing::TestWithParam<Family> {};

TEST_P(PrototypePrecisionTest, MatchesTheReferenceWithinOneInABillion) {
  const Family family = GetParam();
  std::printf("%s, order: worst relative error of g over RL/RS in {0.1, 0.5, 1, 2, 10}, both ladders\n",
              FamilyName(family));
  double worst_overall = 0;
  for (int n = kMinOrder; n <= kMaxOrder; ++n) {
    double worst = 0;
    for (const double ratio : kRatios) {
      const reference::Synthesis exact(family == Family::Gaussian, n, ratio);
      ASSERT_TRUE(exact.valid()) << FamilyName(family) << " " << n << " " << ratio;
      for (const Ladder ladder : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
        const bool series_first = ladder == Ladder::SeriesFirst;
        SCOPED_TRACE(testing::Message() << FamilyName(family) << " order " << n << " RL/RS " << ratio
                                        << (series_first ? " series-first" : " shunt-first"));
        ExpectTheReference(Synthesize(family, n, ratio, ladder), exact.Ladder(series_first),
                           Failure::LadderCannotRealise, ratio, worst);
      }
    }
    std::printf("  %2d  %.1e\n", n, worst);
    worst_overall = std::max(worst_overall, worst);
  }
  RecordProperty("worst_relative_error", std::to_string(worst_overall));
}

// |D(j√x)|² as a polynomial in x = ω², from the reference's D.
reference::RealPolynomial PowerInOmegaSquared(const reference::RealPolynomial& d) {
  const reference::RealPolynomial e = reference::Product(d, reference::Mirrored(d));
  reference::RealPolynomial m;
  for (std::size_t k = 0; k < e.size(); k += 2) m.push_back(k % 4 == 0 ? e[k] : -e[k]);
  return m;
}

// The ratios RL/RS in range at which |D(jω)|² − K has a double root: K is
// |D|² at a real zero x* < 0 of its derivative, and K = 4r ÷ (1 + r)² gives
// r and 1/r. The test finds x* by bisection, so they are not typed in.
std::vector<double> DoubleRootRatios(const reference::RealPolynomial& d) {
  const reference::RealPolynomial m = PowerInOmegaSquared(d);
  reference::RealPolynomial slope;
  for (std::size_t k = 1; k < m.size(); ++k) slope.push_back(m[k] * static_cast<int>(k));
  const auto at = [](const reference::RealPolynomial& p, const Real& x) {
    Real value = 0;
    for (std::size_t k = p.size(); k-- > 0;) value = value * x + p[k];
    return value;
  };
  // The slope is positive at 0 and, for odd degree, negative far left.
  if (slope.size() % 2 != 0) return {};
  Real lo = -1;
  while (at(slope, lo) > 0) lo *= 2;
  const Real x = reference::Bisect([&](const Real& t) { return at(slope, t); }, lo, Real(0));
  const Real k = at(m, x) / m[0];
  std::vector<double> ratios;
  if (!(k > 0 && k < 1)) return ratios;
  const Real r = (2 - k + 2 * sqrt(1 - k)) / k;
  for (const Real& ratio : {r, 1 / r}) {
    const double value = static_cast<double>(ratio);
    if (value >= kMinLoadRatio && value <= kMaxLoadRatio) ratios.push_back(value);
  }
  return ratios;
}

// Where a double root sits, the roots alone are uncertain by the square root
// of the rounding; the library refines such pairs as one factor and must
// still be as accurate as anywhere else.
TEST_P(PrototypePrecisionTest, HoldsAtRatiosWithDoubleRoots) {
  const Family family = GetParam();
  int found = 0;
  for (int n = kMinOrder; n <= kMaxOrder; ++n) {
    const reference::RealPolynomial d = family == Family::Gaussian ? reference::GaussianDenominator(n)
                                                                   : reference::BesselDenominator(n);
    for (const double ratio : DoubleRootRatios(d)) {
      ++found;
      const reference::Synthesis exact(family == Family::Gaussian, n, ratio);
      ASSERT_TRUE(exact.valid());
      double worst = 0;
      for (const Ladder ladder : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
        SCOPED_TRACE(testing::Message() << FamilyName(family) << " order " << n << " RL/RS " << ratio
                                        << (ladder == Ladder::SeriesFirst ? " series-first" : " shunt-first"));
        const auto expected = exact.Ladder(ladder == Ladder::SeriesFirst);
        if (!expected) continue;  // the other ladder, refused above
        ExpectTheReference(Synthesize(family, n, ratio, ladder), expected, Failure::LadderCannotRealise, ratio, worst);
      }
      std::printf("%s order %d, double root at RL/RS = %.6f: worst relative error %.1e\n", FamilyName(family), n,
                  ratio, worst);
    }
  }
  EXPECT_GT(found, 0) << "every family has such a ratio at order 2";
}

INSTANTIATE_TEST_SUITE_P(BothFamilies, PrototypePrecisionTest,
                         testing::Values(Family::Bessel, Family::Gaussian),
                         [](const testing::TestParamInfo<Family>& info) { return FamilyName(info.param); });

}  // namespace
}  // namespace vornel::synthesis

namespace vornel::synthesis {
namespace {

// RL/RS, with 3 and 1/3 for the ratios where an even-order Chebyshev of up
// to 1 dB ripple is realisable and 10 and 0.1 where every ripple is.
const double kLoadRatios[] = {0.1, 1.0 / 3, 0.5, 1, 2, 3, 10};

// |D(jω)|² ÷ D(0)² of `family_spec` at order n, from the family's definition.
reference::RealPolynomial ReferencePower(const FamilySpec& family_spec, int n) {
  switch (family_spec.family) {
    case Family::Butterworth: return reference::ButterworthPower(n);
    case Family::Chebyshev: return reference::ChebyshevPower(n, family_spec.ripple_db, family_spec.edge == BandEdge::HalfPower);
    case Family::Legendre: return reference::LegendrePower(n);
    case Family::Bessel:
    case Family::Gaussian: break;
  }
  return {};
}

// Whether any ladder realises `family_spec` at order n between RS and RL = ratio·RS:
// the transmission at the passband peak, 4·r ÷ (1 + r)² · (1 + ε²) for an
// even-order Chebyshev, must not exceed 1.
bool RatioRealisable(const FamilySpec& family_spec, int n, double ratio) {
  if (family_spec.family != Family::Chebyshev || n % 2 == 1) return true;
  const Real r = ratio;
  return 4 * r / ((1 + r) * (1 + r)) * pow(Real(10), Real(family_spec.ripple_db) / 10) <= 1;
}

const Prototype* Designed(const Expected<Prototype>& result) {
  const auto* prototype = result ? &*result : nullptr;
  EXPECT_NE(prototype, nullptr) << result.error().message;
  return prototype;
}

class DefinedFamilyPrecisionTest : public testing::TestWithParam<NamedSpec> {};

// Every order and ratio of the table, in both ladders, against the Darlington
// synthesis in 100 digits from the family's defining |D(jω)|²: where the
// reference finds a realisation the library must give the same g list within
// 1e-9, and where there is none it must refuse for the right reason.
TEST_P(DefinedFamilyPrecisionTest, MatchesTheDarlingtonReference) {
  const auto& [name, family_spec] = GetParam();
  std::printf("%s, order: worst relative error of g against the Darlington reference, both ladders,\n"
              "RL/RS in {0.1, 1/3, 0.5, 1, 2, 3, 10} where realisable\n", name);
  double worst_overall = 0;
  for (int n = kMinOrder; n <= kMaxOrder; ++n) {
    const reference::RealPolynomial power = ReferencePower(family_spec, n);
    const reference::RealPolynomial d = reference::DenominatorOf(power);
    ASSERT_FALSE(d.empty()) << name << " order " << n;
    double worst = 0;
    for (const double ratio : kLoadRatios) {
      const bool realisable = RatioRealisable(family_spec, n, ratio);
      const reference::Synthesis exact(d, power, ratio);
      if (realisable) {
        ASSERT_TRUE(exact.valid()) << name << " order " << n << " RL/RS " << ratio;
      }
      for (const Ladder ladder : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
        const bool series_first = ladder == Ladder::SeriesFirst;
        SCOPED_TRACE(testing::Message() << name << " order " << n << " RL/RS " << ratio
                                        << (series_first ? " series-first" : " shunt-first"));
        ExpectTheReference(Synthesize(family_spec, n, ratio, ladder),
                           realisable ? exact.Ladder(series_first) : std::nullopt,
                           realisable ? Failure::LadderCannotRealise : Failure::RatioNotRealisable, ratio, worst);
      }
    }
    std::printf("  %2d  %.1e\n", n, worst);
    worst_overall = std::max(worst_overall, worst);
  }
  RecordProperty("worst_relative_error", std::to_string(worst_overall));
}

INSTANTIATE_TEST_SUITE_P(Families, DefinedFamilyPrecisionTest,
                         testing::ValuesIn(TestFamilies(Family::Butterworth, Family::Chebyshev, Family::Legendre)),
                         TestFamilyName);

class ClosedFormPrecisionTest : public testing::TestWithParam<NamedSpec> {};

// Butterworth and Chebyshev against their closed forms in 100 digits: the
// textbook tables with equal ends (and the classic even-order Chebyshev, at
// its own load), and the formulas for unequal ends at every ratio of the
// table, both ladders, the mirror images included.
TEST_P(ClosedFormPrecisionTest, MatchesTheClosedForms) {
  const auto& [name, family_spec] = GetParam();
  const bool chebyshev = family_spec.family == Family::Chebyshev;
  const bool half_power = family_spec.edge == BandEdge::HalfPower;
  std::printf("%s, order: worst relative error of g against the closed forms\n", name);
  const auto compare = [](const Prototype& prototype, const std::vector<Real>& expected) {
    double worst = 0;
    EXPECT_EQ(prototype.g.size(), expected.size());
    for (std::size_t k = 0; k < std::min(expected.size(), prototype.g.size()); ++k) {
      const double error = RelativeError(prototype.g[k], expected[k]);
      EXPECT_LT(error, kRelativeTolerance) << "g" << k + 1;
      worst = std::max(worst, error);
    }
    return worst;
  };
  for (int n = kMinOrder; n <= kMaxOrder; ++n) {
    double worst = 0;
    for (const double ratio : kLoadRatios) {
      if (!RatioRealisable(family_spec, n, ratio)) continue;
      for (const Ladder ladder : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
        SCOPED_TRACE(testing::Message() << name << " order " << n << " RL/RS " << ratio
                                        << (ladder == Ladder::SeriesFirst ? " series-first" : " shunt-first"));
        const Expected<Prototype> result = Synthesize(family_spec, n, ratio, ladder);
        if (!result.has_value()) continue;  // the other test checks refusals
        const Prototype& prototype = result.value();
        const bool right = prototype.zeros == ReflectionZeros::RightHalfPlane;
        worst = std::max(worst, compare(prototype, reference::EqualRippleClosedForm(
                                                       chebyshev, n, family_spec.ripple_db, half_power, ratio, right)));
      }
    }
    // The textbook tables: lossless at the passband peak.
    Real stretch = 1;
    if (chebyshev && half_power) stretch = cosh(acosh(1 / sqrt(pow(Real(10), Real(family_spec.ripple_db) / 10) - 1)) / n);
    std::vector<Real> table;
    double load = 1;
    if (!chebyshev) {
      table = reference::ButterworthEqualEnds(n);
    } else {
      const reference::ClassicDesign classic = reference::ChebyshevClassic(n, family_spec.ripple_db);
      table = classic.g;
      load = static_cast<double>(classic.load);
    }
    for (Real& g : table) g *= stretch;
    SCOPED_TRACE(testing::Message() << name << " order " << n << " as tabulated, RL/RS " << load);
    const Expected<Prototype> series_result = Synthesize(family_spec, n, load, Ladder::SeriesFirst);
    const Expected<Prototype> shunt_result = Synthesize(family_spec, n, 1 / load, Ladder::ShuntFirst);
    const Prototype* series = Designed(series_result);
    const Prototype* shunt = Designed(shunt_result);
    ASSERT_TRUE(series != nullptr && shunt != nullptr);
    worst = std::max({worst, compare(*series, table), compare(*shunt, table)});
    std::printf("  %2d  %.1e\n", n, worst);
  }
}

INSTANTIATE_TEST_SUITE_P(Families, ClosedFormPrecisionTest,
                         testing::ValuesIn(TestFamilies(Family::Butterworth, Family::Chebyshev)), TestFamilyName);

}  // namespace
}  // namespace vornel::synthesis
