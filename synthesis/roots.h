// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every root of a real polynomial, by the Aberth–Ehrlich iteration.

#include <complex>
#include <optional>
#include <span>
#include <vector>

namespace vornel::synthesis {

// The roots of Σ c[k]·z^k, as many as its degree, each with its multiplicity.
// Zero coefficients at the low end give exact zero roots; the others start
// on the circles of the Newton polygon of |c[k]| and are refined together by
// the Aberth–Ehrlich iteration until each correction or each value falls to
// the rounding level. Nullopt when the top coefficient is zero, a coefficient
// is not finite, or the iteration does not settle.
[[nodiscard]] std::optional<std::vector<std::complex<double>>> PolynomialRoots(
    std::span<const double> c);

}  // namespace vornel::synthesis
