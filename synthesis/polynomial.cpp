// SPDX-License-Identifier: GPL-3.0-or-later
#include "synthesis/polynomial.h"

namespace vornel::synthesis {

std::complex<double> Evaluate(std::span<const double> p, std::complex<double> z) {
  std::complex<double> value = 0;
  for (std::size_t k = p.size(); k-- > 0;) value = value * z + p[k];
  return value;
}

Polynomial MonicFromRoots(std::span<const std::complex<double>> roots) {
  std::vector<std::complex<double>> product{1.0};
  for (const std::complex<double> z : roots) {
    // Multiply by (s − z): shift up one power, subtract z times the old.
    product.push_back(0.0);
    for (std::size_t k = product.size() - 1; k > 0; --k) product[k] = product[k - 1] - z * product[k];
    product[0] *= -z;
  }
  Polynomial real(product.size());
  for (std::size_t k = 0; k < product.size(); ++k) real[k] = product[k].real();
  return real;
}

Polynomial UnitAtZeroFromRoots(std::span<const std::complex<double>> roots) {
  Polynomial p = MonicFromRoots(roots);
  const double p0 = p[0];
  for (double& c : p) c /= p0;
  return p;
}

Polynomial Reflected(std::span<const double> p) {
  Polynomial q(p.begin(), p.end());
  for (std::size_t k = 1; k < q.size(); k += 2) q[k] = -q[k];
  return q;
}

}  // namespace vornel::synthesis
