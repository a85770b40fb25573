// SPDX-License-Identifier: GPL-3.0-or-later
#include "synthesis/continued_fraction.h"

#include <cmath>
#include <utility>

namespace vornel::synthesis {
namespace {

[[nodiscard]] bool PositiveFinite(double x) { return x > 0 && std::isfinite(x); }

}  // namespace

std::optional<CauerExpansion> ExpandAtInfinity(Polynomial numerator, Polynomial denominator) {
  if (denominator.empty() || numerator.size() != denominator.size() + 1) return std::nullopt;
  CauerExpansion expansion;
  const std::size_t n = denominator.size();  // one element per power of s
  for (std::size_t step = 0; step < n; ++step) {
    const std::size_t m = denominator.size() - 1;  // the denominator's degree
    const double e = numerator[m + 1] / denominator[m];
    if (!PositiveFinite(e)) return std::nullopt;
    expansion.elements.push_back(e);
    for (std::size_t k = 1; k <= m; ++k) numerator[k] -= e * denominator[k - 1];
    // What is left has degree m − 1 while elements remain, and is the
    // constant tail after the last one.
    numerator.resize(m == 0 ? 1 : m);
    std::swap(numerator, denominator);
  }
  // The last step left the tail's numerator in `denominator`.
  expansion.tail = denominator[0] / numerator[0];
  if (!PositiveFinite(expansion.tail)) return std::nullopt;
  return expansion;
}

}  // namespace vornel::synthesis
