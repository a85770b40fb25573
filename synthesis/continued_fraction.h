// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The continued-fraction expansion of a low-pass ladder's immittance about
// s = ∞ (the Cauer form): f = e1·s + 1 ÷ (e2·s + 1 ÷ (… + 1 ÷ (en·s + t))).

#include <cmath>
#include <optional>
#include <utility>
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
// the denominator's, in the arithmetic of T (double or DoubleDouble). Each
// step takes e = lead(numerator) ÷ lead(denominator), subtracts
// e·s·denominator, drops the two top powers that cancel in exact arithmetic,
// and swaps the two. Nullopt when an element or the tail is not positive and
// finite, or the degrees do not fit.
template <class T>
[[nodiscard]] std::optional<CauerExpansion> ExpandAtInfinity(std::vector<T> numerator, std::vector<T> denominator) {
  const auto positive_finite = [](T x) {
    const auto value = static_cast<double>(x);
    return value > 0 && std::isfinite(value);
  };
  if (denominator.empty() || numerator.size() != denominator.size() + 1) return std::nullopt;
  CauerExpansion expansion;
  const std::size_t n = denominator.size();  // one element per power of s
  for (std::size_t step = 0; step < n; ++step) {
    const std::size_t m = denominator.size() - 1;  // the denominator's degree
    const T e = numerator[m + 1] / denominator[m];
    if (!positive_finite(e)) return std::nullopt;
    expansion.elements.push_back(static_cast<double>(e));
    for (std::size_t k = 1; k <= m; ++k) numerator[k] -= e * denominator[k - 1];
    // What is left has degree m − 1 while elements remain, and is the
    // constant tail after the last one.
    numerator.resize(m == 0 ? 1 : m);
    std::swap(numerator, denominator);
  }
  // The last step left the tail's numerator in `denominator`.
  const T tail = denominator[0] / numerator[0];
  if (!positive_finite(tail)) return std::nullopt;
  expansion.tail = static_cast<double>(tail);
  return expansion;
}

}  // namespace vornel::synthesis
