// SPDX-License-Identifier: GPL-3.0-or-later
// Ladders small enough to solve by hand: one series inductor, one shunt
// capacitor with or without ESR, and an L-C section. Their S-parameters,
// group delay, cut-off and step response have closed forms, written here from
// the circuit (voltage dividers and first- or second-order factors), not from
// the chain product the library uses.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/cutoff.h"
#include "analysis/ladder_circuit.h"
#include "analysis/step_response.h"
#include "analysis/sweep.h"

namespace vornel::analysis {
namespace {

using Complex = std::complex<double>;
using enum ElementType;
constexpr double kPi = std::numbers::pi;
constexpr Complex kJ(0, 1);

// Units: µH, pF, ohms, MHz, ns. With ω in rad/µs, ωL is in ohms and ωC·1e-6
// in siemens, and 1/ω is in µs.
double Omega(double mhz) { return 2 * kPi * mhz; }

// The delay −d(arg)/dω of 1/(1 + jωa) is a/(1 + (ωa)²), in µs for a in µs.
double FirstOrderDelay(double a, double omega) { return a / (1 + omega * a * omega * a); }

struct Expected {
  Complex s11, s21, s22;
  double delay_ns;
};

// A closed-form case: a ladder and its response at any frequency.
struct SweepCase {
  std::string name;
  LadderCircuit ladder;
  std::function<Expected(double mhz)> expected;
};

// Series L with loss resistance r between rs and rl.
Expected SeriesLResponse(double rs, double rl, double l, double r, double mhz) {
  const double w = Omega(mhz);
  const Complex z = r + kJ * w * l;
  const Complex total = rs + rl + z;
  return {(rl + z - rs) / total, 2 * std::sqrt(rs * rl) / total, (rs + z - rl) / total,
          1000 * FirstOrderDelay(l / (rs + rl + r), w)};
}

// Shunt C (pF) with ESR e between rs and rl: voltage divider and port
// impedances, through admittances so that DC needs no special case.
Expected ShuntCResponse(double rs, double rl, double c, double e, double mhz) {
  const double w = Omega(mhz);
  const double cu = c * 1e-6;
  const Complex yc = kJ * w * cu / (1.0 + kJ * w * cu * e);
  const Complex zin = 1.0 / (1.0 / rl + yc);
  const Complex zout = 1.0 / (1.0 / rs + yc);
  const Complex h = zin / (rs + zin);  // V(load) / V(source)
  // H ∝ (1 + jω·C·e) / (1 + jω·C·(e + rs‖rl)): the delay is that of the
  // pole minus that of the zero.
  const double delay = FirstOrderDelay(cu * (e + rs * rl / (rs + rl)), w) - FirstOrderDelay(cu * e, w);
  return {(zin - rs) / (zin + rs), 2 * std::sqrt(rs / rl) * h, (zout - rl) / (zout + rl), 1000 * delay};
}

// Series L then shunt C: H = rl / (a·s² + b·s + c) with a = L·C·rl,
// b = L + rs·rl·C, c = rs + rl.
Expected LcSection(double rs, double rl, double l, double cp, double mhz) {
  const double w = Omega(mhz);
  const double c = cp * 1e-6;
  const double qa = l * c * rl, qb = l + rs * rl * c, qc = rs + rl;
  const Complex p = qc - qa * w * w + kJ * qb * w;
  const Complex zin = kJ * w * l + rl / (1.0 + kJ * w * c * rl);
  const Complex zout = 1.0 / (kJ * w * c + 1.0 / (rs + kJ * w * l));
  const double delay = qb * (qc + qa * w * w) / std::norm(p);
  return {(zin - rs) / (zin + rs), 2 * std::sqrt(rs / rl) * rl / p, (zout - rl) / (zout + rl),
          1000 * delay};
}

std::vector<SweepCase> SweepCases() {
  return {
      {"series L", {50, 50, {{SeriesInductor, 1.2, std::nullopt, 0}}},
       [](double f) { return SeriesLResponse(50, 50, 1.2, 0, f); }},
      // Q = 25 at 7 MHz: r = 2π·7·0.8/25 ohms at every frequency.
      {"series L, Q 25 at 7 MHz, 10 to 300 ohms", {10, 300, {{SeriesInductor, 0.8, InductorQ{25, 7}, 0}}},
       [](double f) { return SeriesLResponse(10, 300, 0.8, 2 * kPi * 7 * 0.8 / 25, f); }},
      {"shunt C", {50, 50, {{ShuntCapacitor, 470, std::nullopt, 0}}},
       [](double f) { return ShuntCResponse(50, 50, 470, 0, f); }},
      {"shunt C, ESR 2 ohms, 75 to 50 ohms", {75, 50, {{ShuntCapacitor, 330, std::nullopt, 2}}},
       [](double f) { return ShuntCResponse(75, 50, 330, 2, f); }},
      {"L then C, 10 to 1000 ohms", {10, 1000, {{SeriesInductor, 1, std::nullopt, 0}, {ShuntCapacitor, 100, std::nullopt, 0}}},
       [](double f) { return LcSection(10, 1000, 1, 100, f); }},
      // Two inductors in a row are one inductor; so are two capacitors.
      {"L, L, C, C", {10, 1000, {{SeriesInductor, 0.25, std::nullopt, 0}, {SeriesInductor, 0.75, std::nullopt, 0},
                                  {ShuntCapacitor, 60, std::nullopt, 0}, {ShuntCapacitor, 40, std::nullopt, 0}}},
       [](double f) { return LcSection(10, 1000, 1, 100, f); }},
  };
}

double RelativeError(Complex got, Complex want) { return std::abs(got - want) / std::abs(want); }

TEST(ClosedFormTest, SweepMatchesTheCircuitFormulas) {
  const std::vector<double> mhz = {0.0, 0.01, 1, 3.3, 10, 47, 1000, 1e5};
  for (const SweepCase& c : SweepCases()) {
    SCOPED_TRACE(c.name);
    const vornel::Expected<Response> r = Sweep(c.ladder, mhz);
    ASSERT_TRUE(r.has_value()) << r.error();
    EXPECT_EQ(r->port1_ohms, c.ladder.source_ohms);
    EXPECT_EQ(r->port2_ohms, c.ladder.load_ohms);
    for (std::size_t k = 0; k < mhz.size(); ++k) {
      SCOPED_TRACE(std::to_string(mhz[k]) + " MHz");
      const Expected e = c.expected(mhz[k]);
      EXPECT_LT(RelativeError(r->s21[k], e.s21), 1e-12);
      // A reflection of 0 (DC between equal terminations) has no relative error.
      EXPECT_LT(std::abs(r->s11[k] - e.s11), 1e-12 * std::max(1.0, std::abs(e.s11)));
      EXPECT_LT(std::abs(r->s22[k] - e.s22), 1e-12 * std::max(1.0, std::abs(e.s22)));
      EXPECT_NEAR(r->group_delay_ns[k], e.delay_ns, 1e-11 * std::abs(e.delay_ns) + 1e-15);
    }
  }
}

TEST(ClosedFormTest, ReferenceImpedanceRenormalisesBothPorts) {
  // A shunt C between 75 and 50 ohms seen from 60-ohm ports: S21 = 2·V2/V1
  // with both ports driven through 60 ohms, i.e. the same circuit at 60/60.
  const LadderCircuit ladder{75, 50, {{ShuntCapacitor, 330, std::nullopt, 2}}};
  const double mhz[] = {5.0};
  const Response r = *Sweep(ladder, mhz, {.reference_ohms = 60});
  const Expected e = ShuntCResponse(60, 60, 330, 2, 5.0);
  EXPECT_EQ(r.port1_ohms, 60);
  EXPECT_EQ(r.port2_ohms, 60);
  EXPECT_LT(RelativeError(r.s21[0], e.s21), 1e-12);
  EXPECT_LT(RelativeError(r.s11[0], e.s11), 1e-12);
}

TEST(ClosedFormTest, DerivedLevelsAndPhase) {
  Response r;
  r.s21 = {Complex(0.5, 0), Complex(0, -0.1), Complex(-1, -0.0), Complex(0, 0)};
  const std::vector<double> db = Db(r.s21);
  EXPECT_NEAR(db[0], -6.020599913279624, 1e-13);
  EXPECT_NEAR(db[1], -20, 1e-13);
  EXPECT_EQ(db[2], 0);
  EXPECT_EQ(db[3], kDbFloor);
  const std::vector<double> phase = PhaseDegrees(r.s21);
  EXPECT_EQ(phase[0], 0);
  EXPECT_NEAR(phase[1], -90, 1e-13);
  EXPECT_EQ(phase[2], 180) << "−180° is written as 180°";
  EXPECT_EQ(InsertionLossDb(r)[1], -db[1]);
}

// Cut-offs where |S21|² is half its DC value.
TEST(ClosedFormTest, CutoffToOnePartInABillion) {
  // L-C section: |P(jω)|² = 2·c² at x = ω², from a²x² + (b² − 2ac)·x − c² = 0.
  const double qa = 1 * 100e-6 * 1000, qb = 1 + 10 * 1000 * 100e-6, qc = 1010;
  const double k = qb * qb - 2 * qa * qc;
  const double lc_omega = std::sqrt((-k + std::sqrt(k * k + 4 * qa * qa * qc * qc)) / (2 * qa * qa));
  struct Case {
    std::string name;
    LadderCircuit ladder;
    double mhz;
  };
  const double q_loss = 2 * kPi * 7 * 0.8 / 25;
  const Case cases[] = {
      {"series L: ωL = RS + RL", {50, 50, {{SeriesInductor, 1.2, std::nullopt, 0}}}, 100 / (2 * kPi * 1.2)},
      {"lossy series L, from its own DC level: ωL = RS + RL + r",
       {10, 300, {{SeriesInductor, 0.8, InductorQ{25, 7}, 0}}}, (310 + q_loss) / (2 * kPi * 0.8)},
      {"shunt C: ωC·(RS‖RL) = 1", {50, 50, {{ShuntCapacitor, 470, std::nullopt, 0}}}, 1 / (2 * kPi * 470e-6 * 25)},
      {"L then C", {10, 1000, {{SeriesInductor, 1, std::nullopt, 0}, {ShuntCapacitor, 100, std::nullopt, 0}}},
       lc_omega / (2 * kPi)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const vornel::Expected<double> cutoff = CutoffMhz(c.ladder);
    ASSERT_TRUE(cutoff.has_value()) << cutoff.error();
    EXPECT_NEAR(*cutoff / c.mhz, 1.0, 1e-9);
  }
}

TEST(ClosedFormTest, CutoffFailsWhenTheEsrHoldsTheLevelUp) {
  // At high frequency the capacitor is its ESR alone. With 200 ohms the load
  // sees 200‖50 = 40 ohms and |S21|² = (2·40/90)² = 0.79 stays above half the
  // DC level; with 5 ohms it falls well below.
  const LadderCircuit held{50, 50, {{ShuntCapacitor, 100, std::nullopt, 200}}};
  EXPECT_FALSE(CutoffMhz(held).has_value());
  const LadderCircuit falls{50, 50, {{ShuntCapacitor, 100, std::nullopt, 5}}};
  EXPECT_TRUE(CutoffMhz(falls).has_value());
}

// A step-response case: the ladder, its closed-form y(t) (t in ns) and the
// figures worked out from it.
struct StepCase {
  std::string name;
  LadderCircuit ladder;
  std::function<double(double ns)> volts;
  double final_volts;
  double overshoot_percent;
  double tolerance_ns;  // for the times found by scanning the closed form
};

// Second order: L then C between rs and rl, poles −α ± jω_d (µs⁻¹).
std::function<double(double)> LcStep(double rs, double rl, double l, double cp) {
  const double c = cp * 1e-6;
  const double alpha = (l + rs * rl * c) / (2 * l * rl * c);
  const double w0 = std::sqrt((rs + rl) / (l * rl * c));
  const double final = rl / (rs + rl);
  if (alpha < w0) {
    const double wd = std::sqrt(w0 * w0 - alpha * alpha);
    return [=](double ns) {
      const double t = ns / 1000;
      return final * (1 - std::exp(-alpha * t) * (std::cos(wd * t) + alpha / wd * std::sin(wd * t)));
    };
  }
  return [=](double ns) {  // critically damped
    const double t = ns / 1000;
    return final * (1 - std::exp(-alpha * t) * (1 + alpha * t));
  };
}

// First time at or after `from` that y reaches `level` going the way it goes
// at `from`, by scanning in steps of `dt` and then bisecting.
double Crossing(const std::function<double(double)>& y, double level, double from, double dt) {
  const bool below = y(from) < level;
  double t = from;
  while ((y(t + dt) < level) == below) t += dt;
  double lo = t, hi = t + dt;
  for (int i = 0; i < 100; ++i) {
    const double mid = (lo + hi) / 2;
    ((y(mid) < level) == below ? lo : hi) = mid;
  }
  return lo;
}

std::vector<StepCase> StepCases() {
  const double e = 2;                       // ESR, ohms
  const double rp = 50.0 * 200 / 250;       // 50 ‖ 200
  const double tau = 330e-6 * (rp + e);     // µs
  const double jump = e / (rp + e);         // share of the final value at t = 0
  // 10 to 1000 ohms: α = 1e7/s against ω0 ≈ 1.005e8/s, overshoot e^(−απ/ω_d).
  const double c = 100e-6, l = 1, rs = 10, rl = 1000;
  const double alpha = (l + rs * rl * c) / (2 * l * rl * c);
  const double wd = std::sqrt((rs + rl) / (l * rl * c) - alpha * alpha);
  return {
      {"series L, Q 25 at 7 MHz", {10, 300, {{SeriesInductor, 0.8, InductorQ{25, 7}, 0}}},
       [](double ns) {
         const double rt = 310 + 2 * kPi * 7 * 0.8 / 25;
         return 300 / rt * (1 - std::exp(-ns / 1000 * rt / 0.8));
       },
       300 / (310 + 2 * kPi * 7 * 0.8 / 25), 0, 1e-9},
      {"shunt C with ESR: jumps at once", {50, 200, {{ShuntCapacitor, 330, std::nullopt, e}}},
       [=](double ns) { return 0.8 * (1 - (1 - jump) * std::exp(-ns / 1000 / tau)); }, 0.8, 0, 1e-9},
      {"L then C, underdamped", {rs, rl, {{SeriesInductor, l, std::nullopt, 0}, {ShuntCapacitor, 100, std::nullopt, 0}}},
       LcStep(rs, rl, l, 100), rl / (rs + rl), 100 * std::exp(-alpha * kPi / wd), 1e-6},
      // R = 1 ohm, L = 1 µH, C = (3 + 2√2) µF: a double pole at −α.
      {"L then C, critically damped", {1, 1, {{SeriesInductor, 1, std::nullopt, 0}, {ShuntCapacitor, (3 + 2 * std::sqrt(2.0)) * 1e6, std::nullopt, 0}}},
       LcStep(1, 1, 1, (3 + 2 * std::sqrt(2.0)) * 1e6), 0.5, 0, 1e-6},
  };
}

TEST(ClosedFormTest, StepResponseFollowsTheClosedForm) {
  for (const StepCase& c : StepCases()) {
    SCOPED_TRACE(c.name);
    const vornel::Expected<StepResponse> step = StepResponse::Of(c.ladder);
    ASSERT_TRUE(step.has_value()) << step.error();
    EXPECT_NEAR(step->FinalVolts(), c.final_volts, 1e-15);
    EXPECT_EQ(step->VoltsAt(-1), 0.0) << "nothing before the step";
    double worst = 0;
    for (double ns = 0; ns < 5000; ns += 0.37) {
      worst = std::max(worst, std::abs(step->VoltsAt(ns) - c.volts(ns)));
    }
    EXPECT_LT(worst, 1e-9 * c.final_volts);
    const std::vector<double> times = {3.0, 0.0, 1e4};
    const std::vector<double> volts = step->Volts(times);
    for (std::size_t k = 0; k < times.size(); ++k) EXPECT_EQ(volts[k], step->VoltsAt(times[k]));
  }
}

TEST(ClosedFormTest, StepFiguresFollowTheClosedForm) {
  for (const StepCase& c : StepCases()) {
    SCOPED_TRACE(c.name);
    const vornel::Expected<StepMetrics> m = StepResponse::Of(c.ladder)->Metrics();
    ASSERT_TRUE(m.has_value()) << m.error();
    EXPECT_NEAR(m->overshoot_percent, c.overshoot_percent, 1e-9);
    EXPECT_EQ(m->peak_ns.has_value(), c.overshoot_percent > 0);
    // Rise and settling times from the closed form: scanned, then bisected.
    const double dt = 0.01;
    const double t10 = c.volts(0) >= 0.1 * c.final_volts ? 0 : Crossing(c.volts, 0.1 * c.final_volts, 0, dt);
    const double t90 = Crossing(c.volts, 0.9 * c.final_volts, 0, dt);
    EXPECT_NEAR(m->rise_ns, t90 - t10, c.tolerance_ns);
    double last_out = 0;
    for (double t = 0; t < 5000; t += dt) {
      if (std::abs(c.volts(t) - c.final_volts) > 0.01 * c.final_volts) last_out = t;
    }
    const double settle =
        Crossing([&](double t) { return std::abs(c.volts(t) - c.final_volts); }, 0.01 * c.final_volts,
                 last_out, dt);
    EXPECT_NEAR(m->settling_ns, settle, c.tolerance_ns);
  }
}

TEST(ClosedFormTest, FirstOrderFiguresAreLogarithms) {
  // y = 1 − e^(−t/τ): rise τ·ln 9, settling τ·ln 100, no overshoot.
  const LadderCircuit ladder{50, 50, {{SeriesInductor, 1.2, std::nullopt, 0}}};
  const double tau_ns = 1.2 / 100 * 1000;
  const StepMetrics m = *StepResponse::Of(ladder)->Metrics();
  EXPECT_NEAR(m.rise_ns, tau_ns * std::log(9.0), 1e-9);
  EXPECT_NEAR(m.settling_ns, tau_ns * std::log(100.0), 1e-9);
  EXPECT_EQ(m.overshoot_percent, 0);
  EXPECT_FALSE(m.peak_ns.has_value());
}

}  // namespace
}  // namespace vornel::analysis
