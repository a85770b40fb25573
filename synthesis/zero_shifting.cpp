// SPDX-License-Identifier: GPL-3.0-or-later
#include "synthesis/zero_shifting.h"

#include <cmath>

#include "synthesis/continued_fraction.h"

namespace vornel::synthesis {
namespace {

// How far the expansion's tail may stray from the termination before the
// design is refused as lost, as for the all-pole ladders.
constexpr double kTailTolerance = 1e-6;

// p(jω) = even(−ω²) + jω·odd(−ω²): p's even and odd parts by Horner's rule
// in x = −ω², in real arithmetic.
struct OnAxis {
  DoubleDouble even;
  DoubleDouble odd;

  OnAxis(const PolynomialDD& p, DoubleDouble x) {
    for (std::size_t k = p.size(); k-- > 0;) {
      if (k % 2 == 0) {
        even = even * x + p[k];
      } else {
        odd = odd * x + p[k];
      }
    }
  }
};

// p ÷ (s² + ω²), the remainder (zero in exact arithmetic) dropped.
PolynomialDD DivideOut(PolynomialDD p, DoubleDouble omega_squared) {
  if (p.size() < 3) return {};
  PolynomialDD quotient(p.size() - 2);
  for (std::size_t k = p.size() - 1; k >= 2; --k) {
    quotient[k - 2] = p[k];
    p[k - 2] -= omega_squared * p[k];
  }
  return quotient;
}

// a − e·s·b.
PolynomialDD MinusTimesS(PolynomialDD a, DoubleDouble e, const PolynomialDD& b) {
  if (a.size() < b.size() + 1) a.resize(b.size() + 1);
  for (std::size_t k = 0; k < b.size(); ++k) a[k + 1] -= e * b[k];
  return a;
}

bool PositiveFinite(DoubleDouble x) {
  const auto value = static_cast<double>(x);
  return value > 0 && std::isfinite(value);
}

// One admittance numerator ÷ denominator on the way down the ladder.
struct Admittance {
  PolynomialDD numerator;
  PolynomialDD denominator;
};

// The shunt capacitor and the series parallel-LC arm that realise the notch
// at ω in front of `y`, and the admittance behind them; nullopt when an
// element is not positive.
std::optional<Admittance> ShiftOneZero(const Admittance& y, double omega, std::vector<Branch>& branches) {
  const DoubleDouble w = omega;
  const DoubleDouble w2 = w * w;
  const DoubleDouble x = -w2;
  // y(jω) = jω·C, solved in the least-squares sense from its real and
  // imaginary parts, which agree in exact arithmetic.
  const OnAxis a(y.numerator, x), b(y.denominator, x);
  const DoubleDouble c = (b.even * a.odd - b.odd * a.even) / (b.even * b.even + w2 * b.odd * b.odd);
  if (!PositiveFinite(c)) return std::nullopt;
  const PolynomialDD shifted = DivideOut(MinusTimesS(y.numerator, c, y.denominator), w2);
  // 1 ÷ (y − C·s) = denominator ÷ ((s² + ω²)·shifted) = r·s ÷ (s² + ω²) + rest.
  const OnAxis q(shifted, x);
  const DoubleDouble r = (q.even * b.odd - q.odd * b.even) / (q.even * q.even + w2 * q.odd * q.odd);
  if (!PositiveFinite(r)) return std::nullopt;
  PolynomialDD behind = DivideOut(MinusTimesS(y.denominator, r, shifted), w2);
  if (shifted.size() != behind.size() + 1) return std::nullopt;
  branches.push_back({Arm::Shunt, BranchKind::Capacitor, 0, static_cast<double>(c)});
  branches.push_back({Arm::Series, BranchKind::ParallelLC, static_cast<double>(r / w2), static_cast<double>(1 / r)});
  return Admittance{shifted, std::move(behind)};
}

// Depth-first search over the orders of the notches, in lexicographic order,
// dropping an order as soon as an element comes out negative.
class OrderSearch {
 public:
  OrderSearch(std::span<const double> notches, double load)
      : notches_(notches), load_(load), used_(notches.size(), false) {}

  std::variant<std::vector<Branch>, ZeroShiftFailure> Run(const Admittance& y) {
    if (Place(y, 0)) return branches_;
    return missed_load_ ? ZeroShiftFailure::LostPrecision : ZeroShiftFailure::NoPositiveOrder;
  }

 private:
  bool Place(const Admittance& y, std::size_t placed) {
    if (placed == notches_.size()) return Finish(y);
    for (std::size_t i = 0; i < notches_.size(); ++i) {
      if (used_[i]) continue;
      const std::size_t size = branches_.size();
      const std::optional<Admittance> behind = ShiftOneZero(y, notches_[i], branches_);
      if (behind) {
        used_[i] = true;
        if (Place(*behind, placed + 1)) return true;
        used_[i] = false;
      }
      branches_.resize(size);
    }
    return false;
  }

  // The pole at infinity, taken away whole: a shunt capacitor, then a series
  // inductor when two elements are left. What is left after them is the
  // load, as a conductance after the capacitor, a resistance after the
  // inductor.
  bool Finish(const Admittance& y) {
    const std::size_t left = y.denominator.size();
    if (left < 1 || left > 2) return false;
    const auto expansion = ExpandAtInfinity(y.numerator, y.denominator);
    if (!expansion) return false;
    const double expected_tail = left == 1 ? 1 / load_ : load_;
    if (!(std::abs(expansion->tail / expected_tail - 1) <= kTailTolerance)) {
      missed_load_ = true;
      return false;
    }
    const std::vector<double>& e = expansion->elements;
    branches_.push_back({Arm::Shunt, BranchKind::Capacitor, 0, e[0]});
    if (left == 2) branches_.push_back({Arm::Series, BranchKind::Inductor, e[1], 0});
    return true;
  }

  std::span<const double> notches_;
  double load_;
  std::vector<bool> used_;
  std::vector<Branch> branches_;
  bool missed_load_ = false;
};

}  // namespace

std::variant<std::vector<Branch>, ZeroShiftFailure> MinimumInductorLadder(const PolynomialDD& numerator,
                                                                          const PolynomialDD& denominator,
                                                                          std::span<const double> notches,
                                                                          double load) {
  if (numerator.size() != denominator.size() + 1 ||
      (denominator.size() != 2 * notches.size() + 1 && denominator.size() != 2 * notches.size() + 2)) {
    return ZeroShiftFailure::LostPrecision;
  }
  return OrderSearch(notches, load).Run({numerator, denominator});
}

}  // namespace vornel::synthesis
