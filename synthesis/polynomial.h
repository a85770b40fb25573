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
// arithmetic of T (double or DoubleDouble) and its real part returned, so a
// pair found a little off conjugate symmetry still gives real coefficients.
template <class T = double>
[[nodiscard]] std::vector<T> MonicFromRoots(std::span<const std::complex<double>> roots) {
  std::vector<T> re{T(1)}, im{T(0)};
  for (const std::complex<double> z : roots) {
    // Multiply by (s − z): shift up one power, subtract z times the old.
    re.push_back(T(0));
    im.push_back(T(0));
    for (std::size_t k = re.size() - 1; k > 0; --k) {
      const T product_re = re[k] * z.real() - im[k] * z.imag();
      const T product_im = im[k] * z.real() + re[k] * z.imag();
      re[k] = re[k - 1] - product_re;
      im[k] = im[k - 1] - product_im;
    }
    const T first_re = re[0] * -z.real() - im[0] * -z.imag();
    im[0] = im[0] * -z.real() + re[0] * -z.imag();
    re[0] = first_re;
  }
  return re;
}

// Π (s − z) ÷ Π (−z) over `roots` (none zero), as MonicFromRoots: the
// polynomial with these roots and the value 1 at s = 0.
template <class T = double>
[[nodiscard]] std::vector<T> UnitAtZeroFromRoots(std::span<const std::complex<double>> roots) {
  std::vector<T> p = MonicFromRoots<T>(roots);
  const T p0 = p[0];
  for (T& c : p) c /= p0;
  return p;
}

}  // namespace vornel::synthesis
