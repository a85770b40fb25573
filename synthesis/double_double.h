// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A number carried as the unevaluated sum of two doubles, hi + lo with |lo|
// at most half an ulp of hi: about 32 digits from double operations alone
// (Dekker's error-free sum and std::fma's exact product). The Legendre
// synthesis forms and expands its polynomials in it, where their rounding to
// doubles alone would move the elements by up to 1e-10 at order 20.

#include <cmath>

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

}  // namespace vornel::synthesis
