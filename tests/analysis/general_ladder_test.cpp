// SPDX-License-Identifier: GPL-3.0-or-later
// Ladders of every arm kind (series and shunt R, L, C and LC pairs, with Q
// and ESR) against a chain product written here from the arms' impedances
// and admittances as a textbook gives them, 1/(jωC) and all: S-parameters at
// many frequencies, at DC and on a notch (from the reference's limit on both
// sides), and the group delay against a central difference of the
// reference's phase.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/ladder_circuit.h"
#include "analysis/sweep.h"

namespace vornel::analysis {
namespace {

using Complex = std::complex<double>;
using enum ElementType;
constexpr Complex kJ(0, 1);

// A Q of 60 at 10 MHz, and a few ohms of ESR: losses on every part that can have one.
constexpr InductorQ kQ{60, 10};

// The arm's impedance (series) or admittance (shunt) at ω in rad/µs, from
// the parts one by one. Infinite where the arm blocks.
Complex Immittance(const Element& e, double omega) {
  const double rl = e.q ? 2 * std::numbers::pi * e.q->mhz * e.value / e.q->q : 0.0;
  const Complex zl = rl + kJ * omega * e.value;
  const auto zc = [&](double pf) { return e.esr_ohms + 1.0 / (kJ * omega * pf * 1e-6); };
  switch (e.type) {
    case SeriesInductor: return zl;
    case ShuntCapacitor: return 1.0 / zc(e.value);
    case SeriesCapacitor: return zc(e.value);
    case ShuntInductor: return 1.0 / zl;
    case SeriesResistor: return e.value;
    case ShuntResistor: return 1.0 / e.value;
    case SeriesParallelLC: return 1.0 / (1.0 / zl + 1.0 / zc(e.capacitance_pf));
    case SeriesSeriesLC: return zl + zc(e.capacitance_pf);
    case ShuntSeriesLC: return 1.0 / (zl + zc(e.capacitance_pf));
    case ShuntParallelLC: return 1.0 / zl + 1.0 / zc(e.capacitance_pf);
  }
  return 0.0;
}

struct Reference {
  Complex s11, s21, s22;
};

// The S-parameters from the product of the arms' 2×2 chain matrices.
Reference ReferenceAt(const LadderCircuit& ladder, double mhz) {
  const double omega = 2 * std::numbers::pi * mhz;
  Complex a = 1, b = 0, c = 0, d = 1;
  for (const Element& e : ladder.elements) {
    const Complex x = Immittance(e, omega);
    // [a b; c d] · [1 z; 0 1] or · [1 0; y 1]
    if (IsSeriesArm(e.type)) {
      b += a * x;
      d += c * x;
    } else {
      a += b * x;
      c += d * x;
    }
  }
  const double r1 = ladder.source_ohms, r2 = ladder.load_ohms;
  const Complex den = a * r2 + b + c * r1 * r2 + d * r1;
  return {(a * r2 + b - c * r1 * r2 - d * r1) / den, 2 * std::sqrt(r1 * r2) / den,
          (-a * r2 + b - c * r1 * r2 + d * r1) / den};
}

// −d(arg S21)/dω in ns from the reference's phase at f(1 ± h).
double ReferenceDelayNs(const LadderCircuit& ladder, double mhz) {
  constexpr double h = 1e-6;
  const Complex ratio = ReferenceAt(ladder, mhz * (1 + h)).s21 / ReferenceAt(ladder, mhz * (1 - h)).s21;
  return -std::arg(ratio) / (2 * std::numbers::pi * mhz * 2 * h) * 1000;
}

struct Case {
  std::string name;
  LadderCircuit ladder;
  double notch_mhz;  // where an arm blocks at a finite frequency; 0 for none
  bool blocks_dc;    // no transmission at DC
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

Element Pair(ElementType type, double uh, double pf) { return {type, uh, std::nullopt, 0.0, pf}; }
Element Part(ElementType type, double value) { return {type, value, std::nullopt}; }

// `ladder` with every inductor given kQ and every capacitor `esr` ohms.
LadderCircuit Lossy(LadderCircuit ladder, double esr) {
  return WithCapacitorEsr(WithInductorQ(std::move(ladder), kQ.q, kQ.mhz), esr);
}

std::vector<Case> Cases() {
  // 10 MHz sections at 50 ohms: 1/(2π·10 MHz·50 Ω) = 318.3 pF, 50 Ω/(2π·10 MHz) = 0.7958 µH.
  const LadderCircuit high_pass{50, 50,
                                {Part(SeriesCapacitor, 318.3), Part(ShuntInductor, 0.3979),
                                 Part(SeriesCapacitor, 318.3)}};
  // Band-pass at 10 MHz: series resonators in series arms, tanks in shunt arms.
  const LadderCircuit band_pass{50, 75,
                                {Pair(SeriesSeriesLC, 3.0, 84.43), Pair(ShuntParallelLC, 0.05, 5066),
                                 Pair(SeriesSeriesLC, 3.0, 84.43)}};
  // Band-stop at 10 MHz: the transform the other way round.
  const LadderCircuit band_stop{50, 50,
                                {Pair(SeriesParallelLC, 0.2, 1266.5), Pair(ShuntSeriesLC, 4.0, 63.33),
                                 Pair(SeriesParallelLC, 0.2, 1266.5)}};
  // Elliptic low-pass: a series tank blocking at 1/(2π√(LC)) = 15.92 MHz and a
  // shunt resonator shorting at 22.51 MHz.
  const LadderCircuit elliptic{50, 50,
                               {Part(ShuntCapacitor, 300), Pair(SeriesParallelLC, 1.0, 100),
                                Part(ShuntCapacitor, 400), Pair(ShuntSeriesLC, 0.5, 100),
                                Part(SeriesInductor, 0.8), Part(ShuntCapacitor, 250)}};
  // Top-C coupled resonators at 10 MHz, with resistive pads at the ends.
  const LadderCircuit top_c{50, 50,
                            {Part(SeriesResistor, 2), Part(SeriesCapacitor, 30),
                             Pair(ShuntParallelLC, 1.0, 220), Part(SeriesCapacitor, 12),
                             Pair(ShuntParallelLC, 1.0, 230), Part(SeriesCapacitor, 30),
                             Part(ShuntResistor, 1000)}};
  // Arms of one side in a row, two of them blocking together at DC.
  const LadderCircuit in_a_row{50, 50,
                               {Part(SeriesCapacitor, 300), Pair(SeriesSeriesLC, 0.4, 500),
                                Part(ShuntInductor, 1.0), Part(ShuntInductor, 0.5),
                                Part(SeriesResistor, 10)}};
  const double tank = 1 / (2 * std::numbers::pi * std::sqrt(1.0 * 100e-6));
  const double stop = 1 / (2 * std::numbers::pi * std::sqrt(0.2 * 1266.5e-6));
  return {
      {"HighPass", high_pass, 0, true},
      {"HighPass_Lossy", Lossy(high_pass, 0.5), 0, true},
      {"BandPass", band_pass, 0, true},
      {"BandPass_Lossy", Lossy(band_pass, 0.3), 0, true},
      {"BandStop", band_stop, stop, false},
      {"BandStop_Lossy", Lossy(band_stop, 0.3), 0, false},
      {"Elliptic", elliptic, tank, false},
      {"Elliptic_Lossy", Lossy(elliptic, 0.2), 0, false},
      {"TopC", top_c, 0, true},
      {"TopC_Lossy", Lossy(top_c, 0.1), 0, true},
      {"ArmsInARow", in_a_row, 0, true},
  };
}

class GeneralLadderTest : public ::testing::TestWithParam<Case> {};

void ExpectNear(Complex got, Complex want, double tolerance, const char* what) {
  EXPECT_LE(std::abs(got - want), tolerance * std::max(1.0, std::abs(want)))
      << what << ": got " << got << ", want " << want;
}

TEST_P(GeneralLadderTest, SParametersAndDelayMatchTheChainOfImmittances) {
  const LadderCircuit& ladder = GetParam().ladder;
  std::vector<double> mhz;
  for (int k = 0; k <= 400; ++k) mhz.push_back(0.1 * std::pow(1000.0, k / 400.0));  // 0.1 to 100 MHz
  const Expected<Response> response = Sweep(ladder, mhz);
  ASSERT_TRUE(response.has_value()) << response.error();
  for (std::size_t k = 0; k < mhz.size(); ++k) {
    SCOPED_TRACE(std::to_string(mhz[k]) + " MHz");
    const Reference want = ReferenceAt(ladder, mhz[k]);
    // Relative to |S21| itself where it is small: deep in a stop band too.
    EXPECT_LE(std::abs(response->s21[k] - want.s21), 1e-9 * std::abs(want.s21)) << response->s21[k] << " vs " << want.s21;
    ExpectNear(response->s11[k], want.s11, 1e-9, "S11");
    ExpectNear(response->s22[k], want.s22, 1e-9, "S22");
    const double delay = ReferenceDelayNs(ladder, mhz[k]);
    EXPECT_NEAR(response->group_delay_ns[k], delay, 1e-6 * std::abs(delay) + 1e-7);
  }
}

TEST_P(GeneralLadderTest, DcIsTheLimitFromAbove) {
  const LadderCircuit& ladder = GetParam().ladder;
  const double dc[] = {0.0};
  const Expected<Response> response = Sweep(ladder, dc);
  ASSERT_TRUE(response.has_value()) << response.error();
  const Reference near = ReferenceAt(ladder, 1e-9);
  if (GetParam().blocks_dc) {
    EXPECT_EQ(response->s21[0], 0.0);
  } else {
    ExpectNear(response->s21[0], near.s21, 1e-7, "S21");
  }
  ExpectNear(response->s11[0], near.s11, 1e-7, "S11");
  ExpectNear(response->s22[0], near.s22, 1e-7, "S22");
  // The delay is even in ω, so its value at 1e-4 MHz is its DC value to ~1e-10.
  const double delay = ReferenceDelayNs(ladder, 1e-4);
  EXPECT_NEAR(response->group_delay_ns[0], delay, 1e-5 * std::abs(delay) + 1e-6);
}

// The ladders with a lossless notch.
class NotchTest : public ::testing::TestWithParam<Case> {};

TEST_P(NotchTest, NoTransmissionAtTheNotchAndSmoothAroundIt) {
  const double notch = GetParam().notch_mhz;
  const LadderCircuit& ladder = GetParam().ladder;
  const double at[] = {notch};
  const Expected<Response> response = Sweep(ladder, at);
  ASSERT_TRUE(response.has_value()) << response.error();
  // Exactly 0 where 1 − ω²LC rounds to 0; the frequency's own rounding leaves about 1e-16.
  EXPECT_LE(std::abs(response->s21[0]), 1e-12);
  // S11 and S22 are smooth through the notch; its delay is, apart from the
  // phase step of π there, the mean of its two sides.
  const Reference below = ReferenceAt(ladder, notch * (1 - 1e-9));
  const Reference above = ReferenceAt(ladder, notch * (1 + 1e-9));
  ExpectNear(response->s11[0], (below.s11 + above.s11) / 2.0, 1e-7, "S11");
  ExpectNear(response->s22[0], (below.s22 + above.s22) / 2.0, 1e-7, "S22");
  const double delay = (ReferenceDelayNs(ladder, notch * (1 - 1e-4)) + ReferenceDelayNs(ladder, notch * (1 + 1e-4))) / 2;
  EXPECT_NEAR(response->group_delay_ns[0], delay, 1e-4 * std::abs(delay) + 1e-4);
}

INSTANTIATE_TEST_SUITE_P(EveryArm, GeneralLadderTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

std::vector<Case> NotchCases() {
  std::vector<Case> cases = Cases();
  std::erase_if(cases, [](const Case& c) { return c.notch_mhz == 0; });
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Notches, NotchTest, ::testing::ValuesIn(NotchCases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace vornel::analysis
