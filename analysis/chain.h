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
  bool series;
  double reactive;  // L in µH, or C in µF
  double loss;      // series resistance in ohms
};

// `ladder`'s elements in chain units, source end first.
[[nodiscard]] std::vector<ChainElement> ChainElements(const LadderCircuit& ladder);

// The chain at one frequency between port impedances r1 (source side) and r2
// (load side). With the chain matrix [A B; C D]:
//   den  = A·r2 + B + C·r1·r2 + D·r1   (S21 = 2·√(r1·r2) / den)
//   dden = d(den)/dω, ω in rad/µs
//   s11  = (A·r2 + B − C·r1·r2 − D·r1) / den
//   s22  = (−A·r2 + B − C·r1·r2 + D·r1) / den
struct ChainPoint {
  Complex den;
  Complex dden;
  Complex s11_numerator;
  Complex s22_numerator;
};

// Evaluates the chain by walking from the load end: [A·r2 + B, C·r2 + D] is
// the chain applied to (r2, 1), and likewise for (−r2, 1). No allocation.
[[nodiscard]] inline ChainPoint EvaluateChain(const std::vector<ChainElement>& chain, double omega,
                                              double r1, double r2) {
  Complex v(r2), i(1.0), dv(0.0), di(0.0);  // the (r2, 1) column and its derivative
  Complex qv(-r2), qi(1.0);                 // the (−r2, 1) column
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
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
  return {v + r1 * i, dv + r1 * di, v - r1 * i, qv + r1 * qi};
}

// den alone, and its derivative when `slope` is given: the part of
// EvaluateChain that the cut-off search and the group delay need.
[[nodiscard]] inline Complex Denominator(const std::vector<ChainElement>& chain, double omega,
                                         double r1, double r2, Complex* slope = nullptr) {
  Complex v(r2), i(1.0), dv(0.0), di(0.0);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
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
  return v + r1 * i;
}

// |S21|² of the ladder between its own terminations at ω (rad/µs).
[[nodiscard]] inline double PowerGain(const std::vector<ChainElement>& chain, double omega,
                                      double r1, double r2) {
  return 4 * r1 * r2 / std::norm(Denominator(chain, omega, r1, r2));
}

// The group delay −d(arg S21)/dω at ω (rad/µs), in µs.
[[nodiscard]] inline double GroupDelay(const std::vector<ChainElement>& chain, double omega,
                                       double r1, double r2) {
  Complex slope;
  const Complex den = Denominator(chain, omega, r1, r2, &slope);
  return (slope / den).imag();
}

}  // namespace vornel::analysis::detail
