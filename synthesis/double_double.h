// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A number carried as the unevaluated sum of two doubles, hi + lo with |lo|
// at most half an ulp of hi: about 32 digits from double operations alone
// (Dekker's error-free sum and std::fma's exact product). The Legendre
// synthesis forms and expands its polynomials in it, where their rounding to
// doubles alone would move the elements by up to 1e-10 at order 20, and the
// elliptic synthesis carries its roots and polynomials in it (with the
// complex numbers below), where doubles would lose every digit at order 15.

#include <cmath>
#include <complex>

namespace vornel::synthesis {

class DoubleDouble {
 public:
  constexpr DoubleDouble(double x = 0) : hi_(x), lo_(0) {}  // implicit, as a double widens

  // The double nearest the value.
  [[nodiscard]] explicit operator double() const { return hi_; }

  friend DoubleDouble operator+(DoubleDouble a, DoubleDouble b) {
    const DoubleDouble high = TwoSum(a.hi_, b.hi_);
    const DoubleDouble low = TwoSum(a.lo_, b.lo_);
    const DoubleDouble first = QuickTwoSum(high.hi_, high.lo_ + low.hi_);
    return QuickTwoSum(first.hi_, first.lo_ + low.lo_);
  }
  friend DoubleDouble operator-(DoubleDouble a) { return {-a.hi_, -a.lo_}; }
  friend DoubleDouble operator-(DoubleDouble a, DoubleDouble b) { return a + -b; }
  friend DoubleDouble operator*(DoubleDouble a, DoubleDouble b) {
    const double product = a.hi_ * b.hi_;
    const double error = std::fma(a.hi_, b.hi_, -product) + (a.hi_ * b.lo_ + a.lo_ * b.hi_);
    return QuickTwoSum(product, error);
  }
  friend DoubleDouble operator/(DoubleDouble a, DoubleDouble b) {
    // Three quotient digits, each from what the last left over.
    const double q1 = a.hi_ / b.hi_;
    const DoubleDouble r1 = a - b * q1;
    const double q2 = r1.hi_ / b.hi_;
    const DoubleDouble r2 = r1 - b * q2;
    const double q3 = r2.hi_ / b.hi_;
    return QuickTwoSum(q1, q2) + q3;
  }
  DoubleDouble& operator+=(DoubleDouble b) { return *this = *this + b; }
  DoubleDouble& operator-=(DoubleDouble b) { return *this = *this - b; }
  DoubleDouble& operator*=(DoubleDouble b) { return *this = *this * b; }
  DoubleDouble& operator/=(DoubleDouble b) { return *this = *this / b; }

 private:
  constexpr DoubleDouble(double hi, double lo) : hi_(hi), lo_(lo) {}

  // a + b exactly, as the rounded sum and its error.
  static DoubleDouble TwoSum(double a, double b) {
    const double s = a + b;
    const double b_part = s - a;
    return {s, (a - (s - b_part)) + (b - b_part)};
  }
  // The same for |a| ≥ |b|.
  static DoubleDouble QuickTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
  }

  double hi_;
  double lo_;
};

// √x for x ≥ 0: the double root and one Newton step in DoubleDouble.
[[nodiscard]] inline DoubleDouble Sqrt(DoubleDouble x) {
  const double root = std::sqrt(static_cast<double>(x));
  if (root == 0) return 0;
  return root + (x - DoubleDouble(root) * root) / (2 * root);
}

// A complex number with DoubleDouble parts: std::complex is defined for the
// built-in floating types only.
struct ComplexDoubleDouble {
  DoubleDouble re;
  DoubleDouble im;

  ComplexDoubleDouble(DoubleDouble real = 0, DoubleDouble imaginary = 0) : re(real), im(imaginary) {}
  explicit ComplexDoubleDouble(std::complex<double> z) : re(z.real()), im(z.imag()) {}

  // The nearest complex double.
  [[nodiscard]] std::complex<double> Nearest() const {
    return {static_cast<double>(re), static_cast<double>(im)};
  }

  friend ComplexDoubleDouble operator+(const ComplexDoubleDouble& a, const ComplexDoubleDouble& b) {
    return {a.re + b.re, a.im + b.im};
  }
  friend ComplexDoubleDouble operator-(const ComplexDoubleDouble& a, const ComplexDoubleDouble& b) {
    return {a.re - b.re, a.im - b.im};
  }
  friend ComplexDoubleDouble operator-(const ComplexDoubleDouble& a) { return {-a.re, -a.im}; }
  friend ComplexDoubleDouble operator*(const ComplexDoubleDouble& a, const ComplexDoubleDouble& b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
  }
  friend ComplexDoubleDouble operator/(const ComplexDoubleDouble& a, const ComplexDoubleDouble& b) {
    const DoubleDouble norm = b.re * b.re + b.im * b.im;
    return {(a.re * b.re + a.im * b.im) / norm, (a.im * b.re - a.re * b.im) / norm};
  }
};

}  // namespace vornel::synthesis
