// SPDX-License-Identifier: GPL-3.0-or-later
#include "synthesis/polynomial.h"

namespace vornel::synthesis {

// Horner's rule from the top coefficient down; an empty span gives 0.
std::complex<double> Evaluate(std::span<const double> p, std::complex<double> z) {
  std::complex<double> value = 0;
  for (std::size_t k = p.size(); k-- > 0;) value = value * z + p[k];
  return value;
}

}  // namespace vornel::synthesis
