// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two all-pole low-pass families the synthesis realises, scaled so that
// |D(0)|² ÷ |D(jω)|² is one half at ω = 1 rad/s.

#include <complex>
#include <optional>
#include <span>
#include <vector>

#include "synthesis/polynomial.h"

namespace vornel::synthesis {

// Bessel: D is the reverse Bessel polynomial θn. Gaussian: |D(jω)|² is
// Σ_{k=0..n} ω^{2k}/k!, the maximally flat approximation of a Gaussian, and D
// its left half-plane factor.
enum class Family { Bessel, Gaussian };

// The orders the synthesis handles.
inline constexpr int kMinOrder = 2;
inline constexpr int kMaxOrder = 20;

// One family at one order, after the frequency scaling.
struct AllPoleResponse {
  Polynomial denominator;  // D(s): D(0) = 1, every root in the left half-plane
  Polynomial power;        // |D(jω)|² as a polynomial in x = ω²: power[0] = 1
};

// The response of `family` at `order` (kMinOrder..kMaxOrder), or nullopt
// outside that range or when its roots cannot be found (never seen).
[[nodiscard]] std::optional<AllPoleResponse> HalfPowerResponse(Family family, int order);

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
