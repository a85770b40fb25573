// SPDX-License-Identifier: GPL-3.0-or-later
// High-pass, band-pass and band-stop ladders from all-pole and elliptic
// prototypes: each arm's immittance against the prototype arm's at the
// substituted frequency, the notch arms' two resonators against values
// worked out in mpmath, and each ladder's response analysed anew: the
// prototype's edge on the band edges, the prototype's response at the
// mapped frequency everywhere, and no transmission at the mapped notches.

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "ladder_chain.h"
#include "synthesis/band_transform.h"
#include "synthesis/elliptic.h"
#include "synthesis/prototype.h"

namespace vornel::synthesis {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kOhms = 50;

// Elements and immittances in long double from elements rounded to double:
// a few hundred roundings, magnified near the resonances.
constexpr long double kRelativeTolerance = 1e-9;
constexpr long double kDbTolerance = 1e-9;
// |S21| at a mapped notch, relative to the passband peak.
constexpr long double kNotchDepth = 1e-7;

struct PrototypeRow {
  const char* name;
  bool elliptic;
  Family family;     // all-pole rows
  double ripple_db;  // Chebyshev's, or the elliptic Ap
  int order;
  double ratio;         // RL ÷ RS
  Ladder ladder;        // all-pole rows
  EllipticForm form;    // elliptic rows
  double stopband_db;   // elliptic rows
};

constexpr auto kL = EllipticForm::MinimumInductor;
constexpr auto kC = EllipticForm::MinimumCapacitor;
constexpr auto kSeries = Ladder::SeriesFirst;
constexpr auto kShunt = Ladder::ShuntFirst;

// clang-format off
const PrototypeRow kPrototypes[] = {
  //  name                   elliptic family                ripple order ratio ladder   form stopband
  {"Butterworth3",           false, Family::Butterworth, 0,    3,    1,    kSeries, kL,   0},
  {"Butterworth4Ratio0_5",   false, Family::Butterworth, 0,    4,    0.5,  kShunt,  kL,   0},
  {"Bessel5",                false, Family::Bessel,      0,    5,    1,    kSeries, kL,   0},
  {"Legendre6",              false, Family::Legendre,    0,    6,    1,    kShunt,  kL,   0},
  {"Chebyshev05dB5",         false, Family::Chebyshev,   0.5,  5,    1,    kShunt,  kL,   0},
  {"Chebyshev1dB4Ratio3",    false, Family::Chebyshev,   1,    4,    3,    kSeries, kL,   0},
  {"Elliptic3MinL",          true,  Family::Butterworth, 0.1,  3,    1,    kSeries, kL,  40},
  {"Elliptic4CMinC",         true,  Family::Butterworth, 0.5,  4,    1,    kSeries, kC,  50},
  {"Elliptic5MinLRatio2",    true,  Family::Butterworth, 0.2,  5,    2,    kSeries, kL,  60},
  {"Elliptic6CMinLRatio0_5", true,  Family::Butterworth, 1,    6,    0.5,  kSeries, kL,  45},
};
// clang-format on

// A prototype ladder with what is known of its response by hand.
struct Built {
  std::vector<Branch> branches;
  double load = 1;
  long double edge_transmission = 0;  // |S21(j1)|²
  std::vector<double> notches;        // rad/s
};

// |S21(j1)|² from the families' definitions: K = 4·r/(1 + r)² for RL/RS = r;
// K/2 at a half-power edge (Butterworth, Bessel, Legendre); Chebyshev
// K/(1 + ε²) at odd orders, and K at even ones, whose DC loss is the ripple
// and whose P(1) = P(0) = 1 + ε²; elliptic (odd and type C) K/(1 + ε²).
Built Make(const PrototypeRow& row) {
  Built built;
  const long double k = 4.0L * row.ratio / ((1 + row.ratio) * (1 + row.ratio));
  const long double e2 = std::pow(10.0L, row.ripple_db / 10.0L) - 1;
  if (row.elliptic) {
    const EllipticParameters parameters{.order = row.order, .ripple_db = row.ripple_db,
                                        .given = StopbandGiven::Attenuation, .stopband = row.stopband_db,
                                        .even_type = EvenType::C};
    const Expected<EllipticPrototype> prototype = SynthesizeElliptic(parameters, row.ratio, row.form);
    EXPECT_TRUE(prototype.has_value()) << prototype.error().message;
    if (!prototype) return built;
    built.branches = prototype->branches;
    built.load = prototype->load;
    built.notches = prototype->response.notches;
    built.edge_transmission = k / (1 + e2);
    return built;
  }
  const Expected<Prototype> prototype =
      Synthesize({row.family, row.ripple_db, BandEdge::Ripple}, row.order, row.ratio, row.ladder);
  EXPECT_TRUE(prototype.has_value()) << prototype.error().message;
  if (!prototype) return built;
  built.branches = PrototypeBranches(prototype->g, row.ladder);
  built.load = prototype->load;
  if (row.family != Family::Chebyshev) {
    built.edge_transmission = k / 2;
  } else {
    built.edge_transmission = row.order % 2 == 1 ? k / (1 + e2) : k;
  }
  return built;
}

enum class Kind { HighPass, BandPass, BandStop };

struct BandRow {
  const char* name;
  double lower_hz;
  double upper_hz;  // the high-pass edge is the lower one
};

// clang-format off
const BandRow kBands[] = {
  {"Narrow7_0to7_2MHz", 7.0e6, 7.2e6},
  {"Wide1to4MHz",       1.0e6, 4.0e6},
};
// clang-format on

// A ladder transformed as `kind` asks, with the band's figures in rad/s.
struct Transformed {
  Kind kind;
  double lower, upper, centre, bandwidth;

  Expected<std::vector<Branch>> Of(const std::vector<Branch>& prototype) const {
    switch (kind) {
      case Kind::HighPass: return HighPass(prototype, kOhms, lower);
      case Kind::BandPass: return BandPass(prototype, kOhms, lower, upper);
      case Kind::BandStop: return BandStop(prototype, kOhms, lower, upper);
    }
    return {};
  }

  // The prototype's s for the real frequency p = jω, from the substitution itself.
  ComplexLd PrototypeS(long double omega) const {
    const ComplexLd p(0, omega);
    const long double w02 = static_cast<long double>(centre) * centre;
    switch (kind) {
      case Kind::HighPass: return static_cast<long double>(lower) / p;
      case Kind::BandPass: return (p * p + w02) / (static_cast<long double>(bandwidth) * p);
      case Kind::BandStop: return static_cast<long double>(bandwidth) * p / (p * p + w02);
    }
    return 0;
  }

  // The frequencies where the prototype's ωz lands: high-pass ωc/ωz; band-pass
  // the positive roots of ω² ∓ B·ωz·ω − ω0² = 0 (from (ω² − ω0²)/(B·ω) = ±ωz),
  // band-stop those of ω² ∓ (B/ωz)·ω − ω0² = 0.
  std::vector<long double> Images(long double wz) const {
    if (kind == Kind::HighPass) return {lower / wz};
    const long double d = kind == Kind::BandPass ? bandwidth * wz : bandwidth / wz;
    const long double root = std::sqrt(d * d + 4.0L * centre * centre);
    return {(root - d) / 2, (root + d) / 2};
  }
};

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::HighPass: return "HighPass";
    case Kind::BandPass: return "BandPass";
    case Kind::BandStop: return "BandStop";
  }
  return "";
}

Transformed TransformOf(Kind kind, const BandRow& band) {
  const double lower = kTwoPi * band.lower_hz, upper = kTwoPi * band.upper_hz;
  return {kind, lower, upper, std::sqrt(lower * upper), upper - lower};
}

// Consecutive branches of one arm: their impedances add in a series run,
// their admittances in a shunt run.
struct ArmRun {
  Arm arm;
  std::vector<Branch> branches;
};

std::vector<ArmRun> Runs(const std::vector<Branch>& ladder) {
  std::vector<ArmRun> runs;
  for (const Branch& b : ladder) {
    if (runs.empty() || runs.back().arm != b.arm) runs.push_back({b.arm, {}});
    runs.back().branches.push_back(b);
  }
  return runs;
}

ComplexLd RunImmittance(const ArmRun& run, ComplexLd s) {
  ComplexLd sum = 0;
  for (const Branch& b : run.branches) sum += Immittance(b, s);
  return sum;
}

using Case = std::tuple<PrototypeRow, BandRow, Kind>;

class BandTransformTest : public testing::TestWithParam<Case> {};

std::string CaseName(const testing::TestParamInfo<Case>& info) {
  const auto& [row, band, kind] = info.param;
  return std::string(row.name) + "_" + band.name + "_" + KindName(kind);
}

// Each run of arms of the transformed ladder, at frequencies off its
// resonances, has the prototype run's impedance (× R) or admittance (÷ R)
// at the substituted s: the elements of each branch, the notch arms' two
// resonators included, and the ladder's structure.
TEST_P(BandTransformTest, ArmsHaveThePrototypesImmittanceAtTheSubstitutedFrequency) {
  const auto& [row, band, kind] = GetParam();
  const Built prototype = Make(row);
  const Transformed transform = TransformOf(kind, band);
  const Expected<std::vector<Branch>> ladder = transform.Of(prototype.branches);
  ASSERT_TRUE(ladder.has_value()) << ladder.error().message;
  const std::vector<ArmRun> before = Runs(prototype.branches), after = Runs(*ladder);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    ASSERT_EQ(after[i].arm, before[i].arm) << "run " << i;
    for (const long double ratio : {0.37L, 0.81L, 1.013L, 1.13L, 2.9L}) {
      const long double omega = ratio * transform.centre;
      const ComplexLd expected =
          RunImmittance(before[i], transform.PrototypeS(omega)) * static_cast<long double>(before[i].arm == Arm::Series ? kOhms : 1 / kOhms);
      const ComplexLd got = RunImmittance(after[i], ComplexLd(0, omega));
      EXPECT_LT(std::abs(got - expected), kRelativeTolerance * std::abs(expected))
          << "run " << i << " at " << ratio << "·ω0: " << got.imag() << " against " << expected.imag();
    }
  }
}

// The transformed ladder between R and R·RL: at its band edges the
// prototype's |S21(j1)|² worked out by hand; at any ω the prototype's at the
// substituted frequency |s(jω)|, analysed by the prototype's own chain
// matrix; and at the images of the notches no transmission.
TEST_P(BandTransformTest, ResponseIsThePrototypesAtTheMappedFrequency) {
  const auto& [row, band, kind] = GetParam();
  const Built prototype = Make(row);
  const Transformed transform = TransformOf(kind, band);
  const Expected<std::vector<Branch>> ladder = transform.Of(prototype.branches);
  ASSERT_TRUE(ladder.has_value()) << ladder.error().message;
  const long double load = kOhms * prototype.load;
  const auto response = [&](long double omega) { return TransmissionSquared(*ladder, kOhms, load, omega); };
  const auto db = [](long double t) { return 10 * std::log10(t); };

  std::vector<long double> edges{transform.lower};
  if (kind != Kind::HighPass) edges.push_back(transform.upper);
  for (const long double edge : edges) {
    EXPECT_NEAR(db(response(edge)), db(prototype.edge_transmission), kDbTolerance) << "at " << edge << " rad/s";
  }
  for (const long double ratio : {0.2L, 0.55L, 0.93L, 0.999L, 1.004L, 1.07L, 1.8L, 5.0L}) {
    const long double omega = ratio * transform.centre;
    const long double x = std::abs(transform.PrototypeS(omega));
    const long double expected = TransmissionSquared(prototype.branches, 1, prototype.load, x);
    EXPECT_NEAR(db(response(omega)), db(expected), kDbTolerance) << "at " << ratio << "·ω0, prototype ω " << x;
  }
  const long double peak = 4 * load * kOhms / ((load + kOhms) * (load + kOhms));
  for (const double wz : prototype.notches) {
    for (const long double image : transform.Images(wz)) {
      EXPECT_LT(std::sqrt(response(image) / peak), kNotchDepth) << "at " << image << " rad/s, the image of " << wz;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Ladders, BandTransformTest,
                         testing::Combine(testing::ValuesIn(kPrototypes), testing::ValuesIn(kBands),
                                          testing::Values(Kind::HighPass, Kind::BandPass, Kind::BandStop)),
                         CaseName);

// A notch arm's two resonators against the roots and residues of the
// transformed arm worked out in mpmath (40 digits), 50 ohms, 2 to 3 Mrad/s:
//   from mpmath import mp, mpf, polyroots
//   mp.dps = 40; R = 50; w0s = mpf(6e12); B = mpf(1e6)
//   # a·s/(1 + l·c·s²) → N·p·(x + w0s)/den(x), x = p²
//   def foster(a, l, c, band):
//       if band == 'pass': N = a*B/(l*c); den = [1, 2*w0s + B*B/(l*c), w0s*w0s]
//       else:              N = a*B;       den = [1, 2*w0s + l*c*B*B, w0s*w0s]
//       for x in sorted(polyroots(den, maxsteps=500, extraprec=200), key=lambda r: -r.real):
//           x = x.real; yield N*(x + w0s)/(2*x + den[1]), -x  # K·p/(p² + ω²)
//   # series parallel LC (l = 0.75, c = 0.2): L = K/ω²·R, C = 1/(K·R)
//   # shunt series LC (l = 0.4, c = 1.6): L = R/K, C = K/(ω²·R)
struct FosterRow {
  const char* name;
  Kind kind;
  Branch arm;
  Branch lower, upper;  // the resonator of the lower resonance, then the upper's
};

// clang-format off
const FosterRow kFosterRows[] = {
  {"BandPassSeriesParallelLC", Kind::BandPass, {Arm::Series, BranchKind::ParallelLC, 0.75, 0.2},
   {Arm::Series, BranchKind::ParallelLC, 0.000030546925085836601725, 1.4988357908783825913e-8},
   {Arm::Series, BranchKind::ParallelLC, 0.000011119741580830064941, 5.4560865356606185312e-9}},
  {"BandPassShuntSeriesLC",    Kind::BandPass, {Arm::Shunt, BranchKind::SeriesLC, 0.4, 1.6},
   {Arm::Shunt,  BranchKind::SeriesLC,   0.000053137368966748273114, 5.1968087009044765882e-9},
   {Arm::Shunt,  BranchKind::SeriesLC,   0.000032070964366585060219, 3.1365246324288567451e-9}},
  {"BandStopSeriesParallelLC", Kind::BandStop, {Arm::Series, BranchKind::ParallelLC, 0.75, 0.2},
   {Arm::Series, BranchKind::ParallelLC, 3.3712845019497189515e-6,   5.789619251348317346e-8},
   {Arm::Series, BranchKind::ParallelLC, 2.8787154980502810485e-6,   4.9437140819850159873e-8}},
  {"BandStopShuntSeriesLC",    Kind::BandStop, {Arm::Shunt, BranchKind::SeriesLC, 0.4, 1.6},
   {Arm::Shunt,  BranchKind::SeriesLC,   0.000074508061371659047163, 3.0964389141468694925e-9},
   {Arm::Shunt,  BranchKind::SeriesLC,   0.00005382527196167428617,  2.2368944191864638408e-9}},
};
// clang-format on

class FosterTest : public testing::TestWithParam<FosterRow> {};

TEST_P(FosterTest, NotchArmBecomesTwoResonatorsOfItsSide) {
  const FosterRow& row = GetParam();
  const Expected<std::vector<Branch>> ladder =
      row.kind == Kind::BandPass ? BandPass({row.arm}, kOhms, 2e6, 3e6) : BandStop({row.arm}, kOhms, 2e6, 3e6);
  ASSERT_TRUE(ladder.has_value()) << ladder.error().message;
  ASSERT_EQ(ladder->size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const Branch& expected = i == 0 ? row.lower : row.upper;
    const Branch& got = (*ladder)[i];
    SCOPED_TRACE(i == 0 ? "lower resonance" : "upper resonance");
    EXPECT_EQ(got.arm, expected.arm);
    EXPECT_EQ(got.kind, expected.kind);
    EXPECT_NEAR(got.inductance, expected.inductance, 1e-14 * expected.inductance);
    EXPECT_NEAR(got.capacitance, expected.capacitance, 1e-14 * expected.capacitance);
  }
}

INSTANTIATE_TEST_SUITE_P(Arms, FosterTest, testing::ValuesIn(kFosterRows),
                         [](const testing::TestParamInfo<FosterRow>& info) { return std::string(info.param.name); });

// The all-pole prototype's branches alternate from the side `ladder` names.
TEST(PrototypeBranchesTest, AlternateFromTheFirstArm) {
  const std::vector<double> g{0.5, 2, 3};
  const std::vector<Branch> series = PrototypeBranches(g, Ladder::SeriesFirst);
  const std::vector<Branch> shunt = PrototypeBranches(g, Ladder::ShuntFirst);
  ASSERT_EQ(series.size(), 3u);
  ASSERT_EQ(shunt.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const bool odd = i % 2 == 0;  // positions 1, 3
    EXPECT_EQ(series[i].arm, odd ? Arm::Series : Arm::Shunt);
    EXPECT_EQ(series[i].kind, odd ? BranchKind::Inductor : BranchKind::Capacitor);
    EXPECT_EQ(odd ? series[i].inductance : series[i].capacitance, g[i]);
    EXPECT_EQ(shunt[i].arm, odd ? Arm::Shunt : Arm::Series);
    EXPECT_EQ(shunt[i].kind, odd ? BranchKind::Capacitor : BranchKind::Inductor);
    EXPECT_EQ(odd ? shunt[i].capacitance : shunt[i].inductance, g[i]);
  }
}

// What the transforms refuse, and the words that say why.
struct RefusalRow {
  const char* name;
  Kind kind;
  double ohms, lower, upper;
  Branch branch;
  const char* words;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr Branch kInductor{Arm::Series, BranchKind::Inductor, 1, 0};

// clang-format off
const RefusalRow kRefusals[] = {
  {"ZeroOhms",         Kind::BandPass, 0,  1, 2,         kInductor, "source resistance must be a positive finite number (got 0 ohms)"},
  {"NaNOhms",          Kind::HighPass, kNaN, 1, 2,       kInductor, "source resistance must be a positive finite number"},
  {"NegativeEdge",     Kind::HighPass, 50, -1, 2,        kInductor, "band edge must be a positive finite number (got -1 rad/s)"},
  {"InfiniteUpper",    Kind::BandStop, 50, 1, kInfinity, kInductor, "band edges must be positive finite numbers"},
  {"EdgesReversed",    Kind::BandPass, 50, 2, 1,         kInductor, "lower band edge must lie below the upper one (got 2 and 1 rad/s)"},
  {"EqualEdges",       Kind::BandStop, 50, 2, 2,         kInductor, "lower band edge must lie below the upper one"},
  {"ZeroInductor",     Kind::BandPass, 50, 1, 2,         {Arm::Series, BranchKind::Inductor, 0, 0},         "branch 1 has 0)"},
  {"NaNNotchCapacitor",Kind::HighPass, 50, 1, 2,         {Arm::Shunt, BranchKind::SeriesLC, 1, kNaN},       "every element of the prototype must be a positive finite number (branch 1 has nan)"},
  {"NegativeCapacitor",Kind::BandStop, 50, 1, 2,         {Arm::Shunt, BranchKind::Capacitor, 0, -2},        "branch 1 has -2)"},
};
// clang-format on

class BandTransformRefusalTest : public testing::TestWithParam<RefusalRow> {};

TEST_P(BandTransformRefusalTest, RefusesWithItsReason) {
  const RefusalRow& row = GetParam();
  const std::vector<Branch> prototype{row.branch};
  const Expected<std::vector<Branch>> ladder =
      row.kind == Kind::HighPass   ? HighPass(prototype, row.ohms, row.lower)
      : row.kind == Kind::BandPass ? BandPass(prototype, row.ohms, row.lower, row.upper)
                                   : BandStop(prototype, row.ohms, row.lower, row.upper);
  ASSERT_FALSE(ladder.has_value());
  EXPECT_EQ(FailureOf(ladder.error()), Failure::BandOutOfRange);
  EXPECT_EQ(ladder.error().kind, ErrorKind::Usage);
  EXPECT_NE(ladder.error().message.find(row.words), std::string::npos) << ladder.error().message;
}

INSTANTIATE_TEST_SUITE_P(Inputs, BandTransformRefusalTest, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<RefusalRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vornel::synthesis
