// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Papoulis's optimum-L (Legendre) response: 1 ÷ |H(jω)|² = 1 + Ln(ω²), where
// Ln(x) = ∫_{−1}^{2x−1} w(u)·q(u)² du ÷ (the same from −1 to 1), with
//   n = 2k + 1: w = 1,     q = Σ_{i=0..k} (2i + 1)·Pi;
//   n = 2k + 2: w = u + 1, q = Σ_{i≤k, i≡k (mod 2)} (2i + 1)·Pi;
// Pi the Legendre polynomials. Ln(0) = 0, Ln(1) = 1, and Ln rises
// monotonically with the steepest slope at x = 1 that allows.

#include <complex>
#include <optional>
#include <vector>

#include "synthesis/all_pole.h"

namespace vornel::synthesis {

// Ln(x) with x = ω², lowest power first, for n from kMinOrder to kMaxOrder
// (empty otherwise). Its coefficients are integer ratios worked out exactly
// in 64-bit integers, then rounded once each.
[[nodiscard]] Polynomial OptimumLPolynomial(int n);

// The optimum-L response at order n: power = 1 + Ln(x), D its left half-plane
// factor. Nullopt for n outside kMinOrder..kMaxOrder.
[[nodiscard]] std::optional<AllPoleResponse> LegendreResponse(int n);

// The zeros of N for the reflection ρ: the left half-plane square roots of
// the roots x of ρ² + Ln(x).
[[nodiscard]] std::optional<std::vector<std::complex<double>>> LegendreReflectionZeros(int n, double rho);

}  // namespace vornel::synthesis
