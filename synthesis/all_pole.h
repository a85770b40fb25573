// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The all-pole low-pass responses the synthesis realises (family.h), each
// scaled so that its band edge lies at ω = 1 rad/s, as the polynomials a
// Darlington synthesis starts from.

#include <complex>
#include <optional>
#include <span>
#include <vector>

#include "synthesis/family.h"
#include "synthesis/polynomial.h"

namespace vornel::synthesis {

// The orders the synthesis handles.
inline constexpr int kMinOrder = 2;
inline constexpr int kMaxOrder = 20;

// One family at one order, after the frequency scaling. A ladder between
// resistors whose DC transmission is t = 4·RL·RS ÷ (RL + RS)² has
// |S21(jω)|² = t ÷ power(ω²).
struct AllPoleResponse {
  Polynomial denominator;  // D(s): D(0) = 1, every root in the left half-plane
  Polynomial power;        // |D(jω)|² as a polynomial in x = ω²: power[0] = 1
  // 1 − the least value of power(x) for x ≥ 0: the smallest ρ² =
  // ((RL − RS) ÷ (RL + RS))² that leaves |S21|² at most 1 everywhere. Zero
  // but for Chebyshev at even orders, whose passband peak lies above its DC
  // level.
  double least_reflection = 0;
  // The roots of D, where the family finds them on the way: every family but
  // Bessel, whose D has closed-form coefficients.
  std::vector<std::complex<double>> poles;
};

// The response of `family_spec` at `order` (kMinOrder..kMaxOrder), or nullopt
// outside that range, for a Chebyshev ripple outside kMinRippleDb..kMaxRippleDb
// or when its roots cannot be found (never seen).
[[nodiscard]] std::optional<AllPoleResponse> DefiningResponse(const FamilySpec& family_spec, int order);

// The positive x with Σ_{k≥1} c[k]·x^k = 1, for c[k] ≥ 0 and c[1] > 0 (c[0]
// is ignored): Newton's method from 0, which for this convex increasing sum
// falls monotonically onto the root after its first step.
[[nodiscard]] double SolveUnitSum(std::span<const double> c);

// The left half-plane square roots s = −√(−x) of s² = −x for roots x in the
// ω² plane; a root x on the positive real axis (a zero on the jω axis) maps
// to the negative imaginary axis.
[[nodiscard]] std::vector<std::complex<double>> LeftHalfPlaneRoots(
    std::span<const std::complex<double>> x);

}  // namespace vornel::synthesis
