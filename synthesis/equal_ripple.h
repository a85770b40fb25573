// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Butterworth and Chebyshev responses, whose poles and reflection zeros lie
// on circles and ellipses in closed form: no polynomial is solved.

#include <complex>
#include <vector>

#include "synthesis/all_pole.h"

namespace vornel::synthesis {

// Ratios ρ² ÷ least_reflection within this of 1 are taken as exactly 1: the
// classic even-order Chebyshev design, whose passband peak is lossless. There
// the reflection zeros leave the jω axis as the square root of the
// difference, so rounding alone would otherwise move them by 1e-8.
inline constexpr double kClassicRatioSlack = 1e-13;

// The n points −a·sin θk + j·b·cos θk, θk = (2k − 1)·π ÷ 2n, k = 1..n, in
// conjugate pairs and, for odd n, the real point −a last. The functions
// below take n from kMinOrder to kMaxOrder and give an empty result for
// any other.
[[nodiscard]] std::vector<std::complex<double>> EllipsePoints(int n, double a, double b);

// Butterworth at order n: D(s) = Π (s − pk) over the left half of the unit
// circle, |D(jω)|² = 1 + ω^{2n}.
[[nodiscard]] AllPoleResponse ButterworthResponse(int n);

// Chebyshev type I at order n with `ripple_db` of ripple and `edge` at 1 rad/s.
[[nodiscard]] AllPoleResponse ChebyshevResponse(int n, double ripple_db, BandEdge edge);

// g1..gn, from the 1-ohm end, of the Butterworth or Chebyshev ladder (as
// `family_spec`) at order n whose reflection ρ at DC has its zeros in the left
// half-plane, for ρ² ≥ least_reflection (1 − kClassicRatioSlack). With
// ak = sin((2k − 1)·π ÷ 2n), the closed forms are
//   g1 = 2·a1 ÷ (γ − η),
//   gk·gk+1 = 4·ak·ak+1 ÷ ((γ − η)² + 4γη·sin²(kπ ÷ 2n) + σ·sin²(kπ ÷ n)),
// Butterworth: γ = 1, η = |ρ|^(1/n), σ = 0; Chebyshev: γ = sinh(asinh(1/ε) ÷ n),
// η = sinh(asinh(√c ÷ ε) ÷ n) with c = ρ²·(1 + ε²·Tn(0)²) − ε²·Tn(0)², σ = 1,
// and every g stretched by the half-power edge's factor. Each g carries the
// rounding of a dozen operations, where the continued fraction of the
// polynomials loses up to seven digits at order 20.
[[nodiscard]] std::vector<double> EqualRippleLadder(const FamilySpec& family_spec, int n, double rho);

}  // namespace vornel::synthesis
