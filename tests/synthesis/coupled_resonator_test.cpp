// SPDX-License-Identifier: GPL-3.0-or-later
// Capacitively coupled resonator band-pass filters: the values of two
// designs against mpmath, which finds each end network by root-finding on
// its admittance at ω0; the realised response analysed anew by its chain
// matrix, its centre and edges against the band asked for as the band
// widens; and what the design refuses, with the figures it names.

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ladder_chain.h"
#include "message_number.h"
#include "synthesis/coupled_resonator.h"

namespace vornel::synthesis {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const std::vector<double> kButterworth3{1, 1, 2, 1, 1};

// The reference values below come from this mpmath script (30 digits); each
// end network is found by findroot on its admittance at ω0, not from the
// closed forms the design uses:
//   from mpmath import mp, mpf, sqrt, pi, findroot
//   mp.dps = 30
//   def design(g, f1, f2, L, rs, rl, tapped):
//       w1, w2 = 2*pi*f1, 2*pi*f2; w0 = sqrt(w1*w2); fbw = (w2-w1)/w0
//       c0 = 1/(w0**2*L); n = len(g) - 2
//       k = [fbw/sqrt(g[i]*g[i+1]) for i in range(1, n)]; cc = [x*c0 for x in k]
//       qe = [g[0]*g[1]/fbw, g[n]*g[n+1]/fbw]
//       left = [c0]*n
//       for i in range(n-1): left[i] -= cc[i]; left[i+1] -= cc[i]
//       ends = []
//       for idx, (r, q) in enumerate(((rs, qe[0]), (rl, qe[1]))):
//           rp = q*w0*L; j = 0 if idx == 0 else n-1
//           if tapped:  # c1 from the tap to the top, c2 across r, in pF
//               cp = left[j]
//               def eqs(c1, c2):
//                   y = 1/(1/(1/r + 1j*w0*c2*1e-12) + 1/(1j*w0*c1*1e-12))
//                   return [y.real*rp - 1, y.imag/(w0*cp) - 1]
//               c1, c2 = findroot(eqs, (cp*1e12*1.05, 200))
//               ends.append((c1*1e-12, c2*1e-12)); left[j] = 0
//           else:
//               cs = findroot(lambda c: (1/(r + 1/(1j*w0*c*1e-12))).real*rp - 1,
//                             1e12/(w0*sqrt(r*rp)))*1e-12
//               ends.append((cs, None)); left[j] -= (1/(r + 1/(1j*w0*cs))).imag/w0
//       return w0, fbw, c0, k, cc, qe, left, ends
// The Chebyshev 0.5 dB g's of order 4 come from the closed form (Matthaei
// 4.05-2) in the same precision.
struct ValueRow {
  const char* name;
  std::vector<double> g;
  double lower_hz, upper_hz, inductance, source_ohms, load_ohms;
  EndCoupling ends;
  double centre, fractional_bandwidth, resonator_capacitance;
  std::vector<double> couplings;
  double source_q, load_q;
  std::vector<Branch> branches;
};

Branch SeriesC(double c) { return {Arm::Series, BranchKind::Capacitor, 0, c}; }
Branch ShuntC(double c) { return {Arm::Shunt, BranchKind::Capacitor, 0, c}; }
Branch Tank(double l, double c) { return {Arm::Shunt, BranchKind::ParallelLC, l, c}; }
Branch ShuntL(double l) { return {Arm::Shunt, BranchKind::Inductor, l, 0}; }

const ValueRow kValueRows[] = {
    {"Butterworth3SeriesEnds",
     kButterworth3, 7.0e6, 7.2e6, 1e-6, 50, 50, EndCoupling::SeriesCapacitor,
     44606190.683128442833747558098, 0.0281718084909505525836539442455, 5.02585236321119898035116384969e-10,
     {0.019920476822239893999480286328194, 0.019920476822239893999480286328194},
     35.4964786985976962554039697494111, 35.4964786985976962554039697494111,
     {SeriesC(8.09650175468789680741586332166232e-11), Tank(1e-6, 4.14165223834038607146825065853704e-10),
      SeriesC(1.00117375513348286603123576071009e-11), Tank(1e-6, 4.82561761218450240714491669754704e-10),
      SeriesC(1.00117375513348286603123576071009e-11), Tank(1e-6, 4.14165223834038607146825065853704e-10),
      SeriesC(8.09650175468789680741586332166232e-11)}},
    {"Butterworth3TappedEnds",
     kButterworth3, 7.0e6, 7.2e6, 1e-6, 50, 50, EndCoupling::TappedCapacitor,
     44606190.683128442833747558098, 0.0281718084909505525836539442455, 5.02585236321119898035116384969e-10,
     {0.019920476822239893999480286328194, 0.019920476822239893999480286328194},
     35.4964786985976962554039697494111, 35.4964786985976962554039697494111,
     {ShuntC(2.73654843936851689618137730755136e-9), SeriesC(5.97868936815662043579220647426823e-10),
      ShuntL(1e-6), SeriesC(1.00117375513348286603123576071009e-11),
      Tank(1e-6, 4.82561761218450240714491669754704e-10), SeriesC(1.00117375513348286603123576071009e-11),
      ShuntL(1e-6), SeriesC(5.97868936815662043579220647426823e-10),
      ShuntC(2.73654843936851689618137730755136e-9)}},
    {"Chebyshev05dB4SeriesEnds50To75Ohms",
     {1.0, 1.6703056269216715311, 1.1925647306142971877, 2.3661148661796817488, 0.84186427653429076776,
      1.9840557123980028358},
     7.0e6, 7.2e6, 1e-6, 50, 75, EndCoupling::SeriesCapacitor,
     44606190.683128442833747558098, 0.0281718084909505525836539442455, 5.02585236321119898035116384969e-10,
     {0.01996070033573507091, 0.016770879354187685898, 0.01996070033573507091},
     59.289968106172984237, 59.289968106172984237,
     {SeriesC(6.2240964920505801764e-11), Tank(1e-6, 4.3148902952420057758e-10),
      SeriesC(1.0031953295370467904e-11), Tank(1e-6, 4.8412448666221202136e-10),
      SeriesC(8.4287963635374087736e-12), Tank(1e-6, 4.8412448666221202136e-10),
      SeriesC(1.0031953295370467904e-11), Tank(1e-6, 4.4293530541340449962e-10),
      SeriesC(5.1066142326891395867e-11)}},
};

CoupledResonatorParameters ParametersOf(const std::vector<double>& g, double lower_hz, double upper_hz,
                                        double inductance, double source_ohms, double load_ohms, EndCoupling ends) {
  return {.g = g, .lower = kTwoPi * lower_hz, .upper = kTwoPi * upper_hz, .inductance = inductance,
          .source_ohms = source_ohms, .load_ohms = load_ohms, .ends = ends};
}

class CoupledResonatorValueTest : public testing::TestWithParam<ValueRow> {};

// Every capacitor, and the figures of the design, within 1e-12 of mpmath's.
TEST_P(CoupledResonatorValueTest, ValuesAreMpmaths) {
  const ValueRow& row = GetParam();
  const Expected<CoupledResonatorFilter> filter = DesignCoupledResonators(
      ParametersOf(row.g, row.lower_hz, row.upper_hz, row.inductance, row.source_ohms, row.load_ohms, row.ends));
  ASSERT_TRUE(filter.has_value()) << filter.error().message;
  const auto near = [](double got, double expected) { EXPECT_NEAR(got, expected, 1e-12 * std::abs(expected)); };
  near(filter->centre, row.centre);
  near(filter->fractional_bandwidth, row.fractional_bandwidth);
  near(filter->resonator_capacitance, row.resonator_capacitance);
  near(filter->source_q, row.source_q);
  near(filter->load_q, row.load_q);
  ASSERT_EQ(filter->couplings.size(), row.couplings.size());
  for (std::size_t i = 0; i < row.couplings.size(); ++i) {
    near(filter->couplings[i], row.couplings[i]);
    near(filter->coupling_capacitors[i], row.couplings[i] * row.resonator_capacitance);
  }
  ASSERT_EQ(filter->branches.size(), row.branches.size());
  for (std::size_t i = 0; i < row.branches.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "branch " << i + 1);
    const Branch& got = filter->branches[i];
    const Branch& expected = row.branches[i];
    EXPECT_EQ(got.arm, expected.arm);
    EXPECT_EQ(got.kind, expected.kind);
    near(got.inductance, expected.inductance);
    near(got.capacitance, expected.capacitance);
  }
}

INSTANTIATE_TEST_SUITE_P(Designs, CoupledResonatorValueTest, testing::ValuesIn(kValueRows),
                         [](const testing::TestParamInfo<ValueRow>& info) { return std::string(info.param.name); });

// How far the realised half-power edges of a third-order Butterworth design
// about 7.1 MHz (1 µH, 50 ohms) may lie from the band asked for, as a
// fraction of its width. The couplings are exact only at ω0, so the error
// grows with the band: mpmath's analysis of the same designs (the script
// above, with the chain matrix and bisection) puts the worst edge at
//   FBW       1 %     2 %     5 %     10 %    20 %
//   series    0.19 %  0.40 %  1.12 %  2.66 %  7.21 %
//   tapped    0.35 %  0.72 %  1.92 %  4.20 %  10.1 %
// and |S21| at ω0 at exactly 0 dB.
struct ResponseRow {
  EndCoupling ends;
  double fractional_bandwidth;
  double worst_edge_error;  // the bound, a little above mpmath's figure
};

// clang-format off
const ResponseRow kResponseRows[] = {
  //  ends                          FBW    bound
  {EndCoupling::SeriesCapacitor,    0.01,  0.003},
  {EndCoupling::SeriesCapacitor,    0.02,  0.005},
  {EndCoupling::SeriesCapacitor,    0.05,  0.013},
  {EndCoupling::SeriesCapacitor,    0.10,  0.03},
  {EndCoupling::SeriesCapacitor,    0.20,  0.08},
  {EndCoupling::TappedCapacitor,    0.01,  0.004},
  {EndCoupling::TappedCapacitor,    0.02,  0.008},
  {EndCoupling::TappedCapacitor,    0.05,  0.021},
  {EndCoupling::TappedCapacitor,    0.10,  0.045},
  {EndCoupling::TappedCapacitor,    0.20,  0.11},
};
// clang-format on

// The frequency between `below` and `above` where `f` crosses `level`, by bisection.
template <class F>
long double Crossing(const F& f, long double level, long double below, long double above) {
  const bool rising = f(below) < level;
  for (int step = 0; step < 200; ++step) {
    const long double middle = (below + above) / 2;
    ((f(middle) < level) == rising ? below : above) = middle;
  }
  return (below + above) / 2;
}

// Each design's ladder analysed by its chain matrix: 0 dB at ω0 within
// 1e-9 dB, half-power edges within the bound of the band asked for, and the
// worst edge error of each kind of end growing with the band.
TEST(CoupledResonatorResponseTest, EdgesApproachTheBandAsItNarrows) {
  const double f0 = 7.1e6;
  double previous[2] = {0, 0};
  for (const ResponseRow& row : kResponseRows) {
    const double fbw = row.fractional_bandwidth;
    const double f1 = f0 * (std::sqrt(fbw * fbw / 4 + 1) - fbw / 2), f2 = f1 + fbw * f0;
    const bool tapped = row.ends == EndCoupling::TappedCapacitor;
    SCOPED_TRACE(testing::Message() << (tapped ? "tapped" : "series") << " ends, FBW " << fbw);
    const Expected<CoupledResonatorFilter> filter =
        DesignCoupledResonators(ParametersOf(kButterworth3, f1, f2, 1e-6, 50, 50, row.ends));
    ASSERT_TRUE(filter.has_value()) << filter.error().message;
    const auto response = [&](long double omega) { return TransmissionSquared(filter->branches, 50, 50, omega); };
    const long double w0 = kTwoPi * std::sqrt(f1 * f2), w1 = kTwoPi * f1, w2 = kTwoPi * f2, b = w2 - w1;
    EXPECT_NEAR(10 * std::log10(response(w0)), 0, 1e-9);
    const long double lower = Crossing(response, 0.5L, w1 - b / 2, w0);
    const long double upper = Crossing(response, 0.5L, w0, w2 + b / 2);
    const double error = static_cast<double>(std::max(std::abs(lower - w1), std::abs(upper - w2)) / b);
    EXPECT_LT(error, row.worst_edge_error);
    EXPECT_GT(error, previous[tapped]);
    previous[tapped] = error;
  }
}

// What the design refuses, the words that say why, and the figure they name
// (NaN: none) against mpmath's (the script above):
//   a wide band: c0·(1 − k) − Cp of the first resonator, Cp the series
//     capacitor's share found by findroot;
//   a wide band with tapped ends, which keep the end resonators: c0·(1 − 2k)
//     of the middle one, g = 1, 3, 0.5, 3, 1, FBW 0.8 about 7.1 MHz;
//   too small an inductance for series ends: Qe·ω0·L, below 50 ohms;
//   too large one for a divider: the loaded resonator's series resistance
//     G/(G² + B²), G = 1/(Qe·ω0·L), B = ω0·c0·(1 − k), above 50 ohms.
struct RefusalRow {
  const char* name;
  std::vector<double> g;
  double lower_hz, upper_hz, inductance, source_ohms, load_ohms;
  EndCoupling ends;
  Failure failure;
  const char* words;
  double figure;
};

constexpr auto kSeries = EndCoupling::SeriesCapacitor;
constexpr auto kTapped = EndCoupling::TappedCapacitor;
constexpr auto kNotRealisable = Failure::ResonatorsNotRealisable;
constexpr auto kOutOfRange = Failure::BandOutOfRange;

// clang-format off
const RefusalRow kRefusalRows[] = {
  {"WideBand",            kButterworth3,     4e6, 10e6, 10e-6, 50, 50, kSeries, kNotRealisable,
   "resonator 1's own capacitance comes out at ",                          -1.42331291853960386862537683752e-10},
  {"WideBandTapped",      {1, 3, 0.5, 3, 1}, 4806934.02613099572437600889799, 10486934.026130995724376008898,
                                                         0.45e-6, 50, 50, kTapped, kNotRealisable,
   "resonator 2's own capacitance comes out at ",                          -3.42130710274556215364400916187e-10},
  {"SeriesEndSmallL",     kButterworth3,     7e6, 7.2e6, 1e-9,  50, 50, kSeries, kNotRealisable,
   "the series capacitor at the source cannot match 50 ohms: Qe·ω0·L comes out at ", 1.58336269740925579218517226517},
  {"TappedEndLargeL",     kButterworth3,     7e6, 7.2e6, 100e-6, 50, 50, kTapped, kNotRealisable,
   "the tapped divider at the source cannot match 50 ohms: the termination must be above ", 130.715939620783726523896915167},
  {"OneResonator",        {1, 2, 1},         7e6, 7.2e6, 1e-6,  50, 50, kSeries, kOutOfRange,
   "at least two resonators (got 3 values)", kNaN},
  {"NaNG",                {1, 1, kNaN, 1, 1}, 7e6, 7.2e6, 1e-6, 50, 50, kSeries, kOutOfRange,
   "every g must be a positive finite number (g2 is nan)", kNaN},
  {"EdgesReversed",       kButterworth3,     7.2e6, 7e6, 1e-6,  50, 50, kSeries, kOutOfRange,
   "the lower below the upper", kNaN},
  {"ZeroInductance",      kButterworth3,     7e6, 7.2e6, 0,     50, 50, kTapped, kOutOfRange,
   "inductance must be a positive finite number (got 0 H)", kNaN},
  {"NegativeLoad",        kButterworth3,     7e6, 7.2e6, 1e-6,  50, -75, kSeries, kOutOfRange,
   "resistances must be positive finite numbers (got 50 and -75 ohms)", kNaN},
};
// clang-format on

class CoupledResonatorRefusalTest : public testing::TestWithParam<RefusalRow> {};

TEST_P(CoupledResonatorRefusalTest, RefusesNamingTheFigure) {
  const RefusalRow& row = GetParam();
  const Expected<CoupledResonatorFilter> filter = DesignCoupledResonators(
      ParametersOf(row.g, row.lower_hz, row.upper_hz, row.inductance, row.source_ohms, row.load_ohms, row.ends));
  ASSERT_FALSE(filter.has_value());
  const std::string& message = filter.error().message;
  EXPECT_EQ(FailureOf(filter.error()), row.failure);
  EXPECT_EQ(filter.error().kind, ErrorKind::Usage);
  EXPECT_NE(message.find(row.words), std::string::npos) << message;
  if (!std::isnan(row.figure)) {
    EXPECT_NEAR(NamedNumber(message, row.words), row.figure, 1e-9 * std::abs(row.figure)) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(Designs, CoupledResonatorRefusalTest, testing::ValuesIn(kRefusalRows),
                         [](const testing::TestParamInfo<RefusalRow>& info) { return std::string(info.param.name); });

// g(n+1) as the coupling formulas read it: the load resistance after a shunt
// capacitor, the load conductance after a series inductor.
TEST(CouplingGValuesTest, LastValueFollowsTheLastElement) {
  struct Row {
    std::vector<double> g;
    Ladder ladder;
    double last;
  };
  const Row rows[] = {
      {{0.5, 2, 3}, Ladder::ShuntFirst, 4},       // ends on a shunt capacitor
      {{0.5, 2, 3}, Ladder::SeriesFirst, 0.25},   // ends on a series inductor
      {{0.5, 2}, Ladder::ShuntFirst, 0.25},
      {{0.5, 2}, Ladder::SeriesFirst, 4},
  };
  for (const Row& row : rows) {
    const std::vector<double> g = CouplingGValues(Prototype{row.g, 4}, row.ladder);
    std::vector<double> expected{1};
    expected.insert(expected.end(), row.g.begin(), row.g.end());
    expected.push_back(row.last);
    EXPECT_EQ(g, expected);
  }
}

}  // namespace
}  // namespace vornel::synthesis
