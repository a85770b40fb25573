// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The continued-fraction expansion of a low-pass ladder's immittance about
// s = ∞ (the Cauer form): f = e1·s + 1 ÷ (e2·s + 1 ÷ (… + 1 ÷ (en·s + t))).

#include <optional>
#include <vector>

#include "synthesis/polynomial.h"

namespace vornel::synthesis {

// One expansion: e1 is the element next to the port the immittance is seen
// from, the tail t the terminating immittance left after the last element.
struct CauerExpansion {
  std::vector<double> elements;  // e1..en, each a series L or a shunt C
  double tail = 0;               // of the same kind as en's immittance
};

// Expands numerator ÷ denominator, where the numerator's degree is one above
// the denominator's. Each step takes e = lead(numerator) ÷ lead(denominator),
// subtracts e·s·denominator, drops the two top powers that cancel in exact
// arithmetic, and swaps the two. Nullopt when an element or the tail is not
// positive and finite, or the degrees do not fit.
[[nodiscard]] std::optional<CauerExpansion> ExpandAtInfinity(Polynomial numerator,
                                                             Polynomial denominator);

}  // namespace vornel::synthesis
