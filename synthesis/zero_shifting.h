// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Darlington synthesis of a low-pass ladder with finite transmission zeros,
// by zero shifting. Seen from the source, the admittance y = A ÷ B of the
// terminated ladder has a pole at infinity. At a notch frequency ω the arm
// that blocks there hides everything behind it, so y(jω) is the susceptance
// of the shunt capacitor in front of it alone: C = y(jω) ÷ jω. Taking that
// much of the pole at infinity away (a partial removal) leaves y − C·s with
// zeros at ±jω, so its inverse has poles there, which a series parallel-LC
// arm takes away whole. What is left is the ladder behind the notch, one
// notch fewer; after the last notch the pole at infinity is taken away
// whole, as in the all-pole ladders (continued_fraction.h).
//
// The order of the notches along the ladder is free, but not every order
// gives positive elements: a notch close to the band edge placed at an end
// asks there for a negative capacitor. Each step evaluates the polynomials at
// jω and divides out s² + ω², in double-double arithmetic: the elements of a
// ladder with notches close to its band edge move by up to 1e15 times the
// rounding of the polynomials, so doubles alone would leave no digit at
// order 15.

#include <span>
#include <variant>
#include <vector>

#include "synthesis/branches.h"
#include "synthesis/double_double.h"

namespace vornel::synthesis {

using PolynomialDD = std::vector<DoubleDouble>;  // lowest power first

// The ladder of shunt capacitors and series parallel-LC arms (one for each
// of `notches`, in rad/s), then the elements of the pole at infinity, whose
// admittance seen from the source is `numerator` ÷ `denominator`, the
// numerator one degree higher and the degrees leaving one or two elements
// after the last notch, from a 1-ohm source into `load` ohms. The notches
// are placed along the ladder in the order given when that makes every
// element positive and what the expansion leaves at the far end lands
// within 1e-6 (relative) of the load; otherwise the other orders are tried,
// in lexicographic order of their indices into `notches`, and the first that
// does is taken.
enum class ZeroShiftFailure {
  NoPositiveOrder,  // every order gives a negative element
  LostPrecision,    // an order gives positive elements but misses the load, or the degrees do not fit
};
[[nodiscard]] std::variant<std::vector<Branch>, ZeroShiftFailure> MinimumInductorLadder(
    const PolynomialDD& numerator, const PolynomialDD& denominator, std::span<const double> notches, double load);

}  // namespace vornel::synthesis
