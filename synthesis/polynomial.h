// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Real polynomials as coefficient lists, lowest power first: p[k] multiplies s^k.

#include <complex>
#include <span>
#include <vector>

namespace vornel::synthesis {

using Polynomial = std::vector<double>;

// p(z) by Horner's rule.
[[nodiscard]] std::complex<double> Evaluate(std::span<const double> p, std::complex<double> z);

// The monic polynomial Π (s − z) over `roots`, which must hold every complex
// root together with its conjugate; the product is formed in complex
// arithmetic and its real part returned, so a pair found a little off
// conjugate symmetry still gives real coefficients.
[[nodiscard]] Polynomial MonicFromRoots(std::span<const std::complex<double>> roots);

// Π (s − z) ÷ Π (−z) over `roots` (none zero), as MonicFromRoots: the
// polynomial with these roots and the value 1 at s = 0.
[[nodiscard]] Polynomial UnitAtZeroFromRoots(std::span<const std::complex<double>> roots);

// p(−s): the odd coefficients negated.
[[nodiscard]] Polynomial Reflected(std::span<const double> p);

}  // namespace vornel::synthesis
