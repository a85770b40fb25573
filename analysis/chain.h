// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The chain (ABCD) product of a ladder at one frequency, with its exact
// derivative in ω, shared by the sweep, the cut-off search and Monte Carlo.
// Internal to the library.

#include <complex>
#include <vector>

#include "analysis/ladder_circuit.h"

namespace vornel::analysis::detail {

using Complex = std::complex<double>;

// a·b without the checks for infinite and NaN parts that std::complex's
// operator* makes (and which keep it from being inlined): every value here is
// finite, and a non-finite result is caught by the callers all the same.
[[nodiscard]] inline Complex Mul(Complex a, Complex b) {
  return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

// One element in the units the chain uses: ω in rad/µs, so µH times ω gives
// ohms and µF times ω gives siemens.
struct ChainElement {
  ElementType type;
  bool series;
  double reactive;  // L in µH, C in µF, R in ohms; an LC pair's L
  double loss;      // series resistance in ohms: of the inductor in an LC pair
  double capacitance = 0.0;     // an LC pair's C in µF
  double capacitor_loss = 0.0;  // an LC pair's ESR in ohms
};

// `ladder`'s elements in chain units, source end first.
[[nodiscard]] std::vector<ChainElement> ChainElements(const LadderCircuit& ladder);

// Whether every element is a series inductor or a shunt capacitor: a chain
// whose transmission never vanishes at a finite frequency.
[[nodiscard]] bool IsLowPassChain(const std::vector<ChainElement>& chain);

// The chain at one frequency between port impedances r1 (source side) and r2
// (load side). With the ladder's chain matrix [A B; C D] times the factor
// `scale`, which keeps every part finite where an arm blocks:
//   den  = A·r2 + B + C·r1·r2 + D·r1   (S21 = 2·√(r1·r2)·scale / den)
//   dden = d(den)/dω, ω in rad/µs
//   scale_slope = d(arg scale)/dω, so arg S21 has the slope scale_slope − Im(dden/den)
//   s11  = (A·r2 + B − C·r1·r2 − D·r1) / den
//   s22  = (−A·r2 + B − C·r1·r2 + D·r1) / den
// A low-pass chain keeps scale = 1 and scale_slope = 0. scale is exactly 0
// where an arm blocks (a series arm open, a shunt arm short): no transmission.
struct ChainPoint {
  Complex den;
  Complex dden;
  Complex s11_numerator;
  Complex s22_numerator;
  Complex scale = 1.0;
  double scale_slope = 0.0;
};

// An arm other than a series inductor or a shunt capacitor as a ratio n/d of
// two finite numbers with their ω-derivatives: its impedance when in series,
// its admittance when shunted. d is 0 exactly where the arm blocks (at DC for
// a series capacitor, at resonance for a lossless series-arm parallel LC, …);
// neither is ever infinite.
struct Ratio {
  Complex n, dn, d, dd;
};

[[nodiscard]] inline Ratio ArmRatio(const ChainElement& e, double omega) {
  const Complex jl(0.0, e.reactive);
  switch (e.type) {
    case ElementType::SeriesResistor:
      return {e.reactive, 0.0, 1.0, 0.0};
    case ElementType::ShuntResistor:
      return {1 / e.reactive, 0.0, 1.0, 0.0};
    case ElementType::SeriesCapacitor: {
      // ESR + 1/(jωC) = (1 + jωC·ESR) / (jωC)
      const Complex jc(0.0, e.reactive);
      return {Complex(1.0, omega * e.reactive * e.loss), jc * e.loss, omega * jc, jc};
    }
    case ElementType::ShuntInductor:
      // 1 / (r + jωL)
      return {1.0, 0.0, Complex(e.loss, omega * e.reactive), jl};
    default:
      break;
  }
  // The LC pairs. (r_L + jωL) and (1 + jωC·r_C) are the two parts' own
  // factors; t = 1 − ω²LC + jωC·(r_L + r_C) vanishes at a lossless resonance.
  const double lc = e.reactive * e.capacitance;
  const double r = e.loss + e.capacitor_loss;
  const Complex t(1 - omega * omega * lc, omega * e.capacitance * r);
  const Complex dt(-2 * omega * lc, e.capacitance * r);
  const Complex jc(0.0, e.capacitance);
  switch (e.type) {
    case ElementType::SeriesSeriesLC:  // Z = t / (jωC)
      return {t, dt, omega * jc, jc};
    case ElementType::ShuntSeriesLC:  // Y = jωC / t
      return {omega * jc, jc, t, dt};
    default:
      break;
  }
  const Complex inductor(e.loss, omega * e.reactive);
  const Complex capacitor(1.0, omega * e.capacitance * e.capacitor_loss);
  const Complex dcapacitor = jc * e.capacitor_loss;
  const Complex product = Mul(inductor, capacitor);
  const Complex dproduct = Mul(jl, capacitor) + Mul(inductor, dcapacitor);
  if (e.type == ElementType::SeriesParallelLC) return {product, dproduct, t, dt};  // Z = (r_L + jωL)(1 + jωC·r_C) / t
  return {t, dt, product, dproduct};  // a shunt parallel LC: Y = t / ((r_L + jωL)(1 + jωC·r_C))
}

// d(arg d)/dω for an arm's d: finite everywhere, and taken as 0 where d = 0
// (each such d is then real, or imaginary, near its zero, so 0 is its limit).
[[nodiscard]] inline double ArgSlope(Complex d, Complex dd) {
  const double size = std::norm(d);
  return size > 0 ? (dd.imag() * d.real() - dd.real() * d.imag()) / size : 0.0;
}

// A walk from the load end between arms: the column (v, i), its derivative
// (dv, di), the column (qv, qi), and the scale with its slope of arg.
struct Walk {
  Complex v, i, dv, di, qv, qi, scale;
  double scale_slope;
};

// The step over an arm other than a series inductor or a shunt capacitor:
// the columns (and, when `slope`, the derivative) multiplied by the arm's d,
// then its n added; (qv, qi) only when `reflection`. Where d = 0 and the
// column already ends in an open (series) or a short (shunt), it is left as
// it is: two arms that block together block as one. Out of line, so that the
// low-pass walk keeps its columns in registers.
void GeneralArm(const ChainElement& e, double omega, Walk& walk, bool slope, bool reflection);

// Evaluates the chain by walking from the load end: [A·r2 + B, C·r2 + D] is
// the chain applied to (r2, 1), and likewise for (−r2, 1). No allocation.
// kGeneral false is for a low-pass chain alone (IsLowPassChain): its walk
// then has nothing else to tell apart, and keeps its speed.
template <bool kGeneral = true>
[[nodiscard]] inline ChainPoint EvaluateChain(const std::vector<ChainElement>& chain, double omega,
                                              double r1, double r2) {
  Complex v(r2), i(1.0), dv(0.0), di(0.0);  // the (r2, 1) column and its derivative
  Complex qv(-r2), qi(1.0);                 // the (−r2, 1) column
  Complex scale(1.0);
  double scale_slope = 0.0;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if constexpr (kGeneral) {
      if (it->type != ElementType::SeriesInductor && it->type != ElementType::ShuntCapacitor) {
        Walk walk{v, i, dv, di, qv, qi, scale, scale_slope};
        GeneralArm(*it, omega, walk, true, true);
        v = walk.v, i = walk.i, dv = walk.dv, di = walk.di, qv = walk.qv, qi = walk.qi;
        scale = walk.scale, scale_slope = walk.scale_slope;
        continue;
      }
    }
    if (it->series) {
      const Complex z(it->loss, omega * it->reactive);
      const Complex dz(0.0, it->reactive);
      dv += Mul(dz, i) + Mul(z, di);
      v += Mul(z, i);
      qv += Mul(z, qi);
    } else {
      Complex y, dy;
      if (it->loss == 0.0) {
        y = Complex(0.0, omega * it->reactive);
        dy = Complex(0.0, it->reactive);
      } else {
        // 1 / (ESR + 1/(jωC)) = jωC / (1 + jωC·ESR), smooth down to ω = 0.
        const Complex jc(0.0, it->reactive);
        const Complex d(1.0, omega * it->reactive * it->loss);
        y = omega * jc / d;
        dy = jc / Mul(d, d);
      }
      di += Mul(dy, v) + Mul(y, dv);
      i += Mul(y, v);
      qi += Mul(y, qv);
    }
  }
  return {v + r1 * i, dv + r1 * di, v - r1 * i, qv + r1 * qi, scale, scale_slope};
}

// den alone, and its derivative and scale_slope when `slope` is given, and
// the scale when `scale` is given: the part of EvaluateChain that the cut-off
// search and the group delay need. kGeneral as for EvaluateChain.
template <bool kGeneral = true>
[[nodiscard]] inline Complex Denominator(const std::vector<ChainElement>& chain, double omega,
                                         double r1, double r2, Complex* slope = nullptr,
                                         Complex* scale = nullptr, double* scale_slope = nullptr) {
  Complex v(r2), i(1.0), dv(0.0), di(0.0);
  Complex s(1.0);
  double arg_slope = 0.0;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if constexpr (kGeneral) {
      if (it->type != ElementType::SeriesInductor && it->type != ElementType::ShuntCapacitor) {
        Walk walk{v, i, dv, di, 0.0, 0.0, s, arg_slope};
        GeneralArm(*it, omega, walk, slope != nullptr, false);
        v = walk.v, i = walk.i, dv = walk.dv, di = walk.di;
        s = walk.scale, arg_slope = walk.scale_slope;
        continue;
      }
    }
    if (it->series) {
      const Complex z(it->loss, omega * it->reactive);
      if (slope) dv += Mul(Complex(0.0, it->reactive), i) + Mul(z, di);
      v += Mul(z, i);
    } else if (it->loss == 0.0) {
      const Complex y(0.0, omega * it->reactive);
      if (slope) di += Mul(Complex(0.0, it->reactive), v) + Mul(y, dv);
      i += Mul(y, v);
    } else {
      const Complex jc(0.0, it->reactive);
      const Complex d(1.0, omega * it->reactive * it->loss);
      const Complex y = omega * jc / d;
      if (slope) di += Mul(jc / Mul(d, d), v) + Mul(y, dv);
      i += Mul(y, v);
    }
  }
  if (slope) *slope = dv + r1 * di;
  if (scale) *scale = s;
  if (scale_slope) *scale_slope = arg_slope;
  return v + r1 * i;
}

// |S21|² of the ladder between its own terminations at ω (rad/µs).
template <bool kGeneral = true>
[[nodiscard]] inline double PowerGain(const std::vector<ChainElement>& chain, double omega,
                                      double r1, double r2) {
  if constexpr (!kGeneral) return 4 * r1 * r2 / std::norm(Denominator<false>(chain, omega, r1, r2));
  Complex scale;
  const Complex den = Denominator(chain, omega, r1, r2, nullptr, &scale);
  return 4 * r1 * r2 * std::norm(scale) / std::norm(den);
}

// The group delay −d(arg S21)/dω at ω (rad/µs), in µs.
template <bool kGeneral = true>
[[nodiscard]] inline double GroupDelay(const std::vector<ChainElement>& chain, double omega,
                                       double r1, double r2) {
  Complex slope;
  double scale_slope = 0.0;
  const Complex den = Denominator<kGeneral>(chain, omega, r1, r2, &slope, nullptr, &scale_slope);
  if constexpr (!kGeneral) return (slope / den).imag();
  return (slope / den).imag() - scale_slope;
}

}  // namespace vornel::analysis::detail
