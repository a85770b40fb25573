// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The elliptic prototypes carried out a second way, in 100-digit arithmetic,
// for the tests to measure the library against. Nothing is shared with the
// library: the Jacobi functions come from the descending Landen
// transformation (the arithmetic-geometric mean) written out here, where the
// library uses Boost.Math and Carlson's integral; the degree equation from
// the product k1 = k^n·Π sn⁴(u_i·K, k) and its complement, where the library
// works in nomes; the poles and reflection zeros from Durand–Kerner on
// |D(jω)|² and |N(jω)|² written out in powers of ω², where the library
// refines closed forms by Newton's method; the modified even forms from the
// bilinear map in its plain form; a stopband edge that is given by bisection;
// and the ladder by zero shifting from the load end, where the library
// starts at the source.

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <boost/math/constants/constants.hpp>

#include "multiprecision_reference.h"
#include "synthesis/branches.h"
#include "synthesis/elliptic.h"

namespace vornel::synthesis::reference {

// A modulus with its complement, both given, so that neither is worked out
// from the other where it is near 1.
struct EllipticModulus {
  Real k;
  Real complement;
};

inline EllipticModulus ModulusFromComplement(const Real& complement) {
  return {sqrt((1 - complement) * (1 + complement)), complement};
}
inline EllipticModulus Modulus(const Real& k) { return {k, sqrt((1 - k) * (1 + k))}; }

// The arithmetic-geometric mean's sequence from a0 = 1, b0 = k′: the a_i and
// c_i = (a_(i−1) − b_(i−1)) ÷ 2, c0 = k, until c falls below 1e-95.
struct LandenSequence {
  std::vector<Real> a, c;

  explicit LandenSequence(const EllipticModulus& m) : a{Real(1)}, c{m.k} {
    Real b = m.complement;
    while (abs(c.back()) > Real("1e-95") && a.size() < 200) {
      const Real next = (a.back() + b) / 2;
      c.push_back((a.back() - b) / 2);
      b = sqrt(a.back() * b);
      a.push_back(next);
    }
  }
};

// K(k) = π ÷ (2·AGM(1, k′)).
inline Real QuarterPeriod(const EllipticModulus& m) {
  return boost::math::constants::pi<Real>() / (2 * LandenSequence(m).a.back());
}

struct JacobiValues {
  Real sn, cn, dn;
};

// sn, cn and dn of (u, k) by the descending Landen transformation
// (Abramowitz and Stegun 16.4): φ_N = 2^N·a_N·u, then
// φ_(i−1) = (φ_i + asin(c_i ÷ a_i · sin φ_i)) ÷ 2; sn = sin φ0, cn = cos φ0,
// dn = cos φ0 ÷ cos(φ1 − φ0).
inline JacobiValues Jacobi(const Real& u, const EllipticModulus& m) {
  const LandenSequence s(m);
  const std::size_t n = s.a.size() - 1;
  Real phi = ldexp(s.a[n] * u, static_cast<int>(n));
  Real previous = phi;
  for (std::size_t i = n; i >= 1; --i) {
    previous = phi;
    phi = (phi + asin(s.c[i] / s.a[i] * sin(phi))) / 2;
  }
  return {sin(phi), cos(phi), n == 0 ? Real(1) : Real(cos(phi) / cos(previous - phi))};
}

// Π_{i=1..⌊n/2⌋} sn⁴(u_i·K, k), u_i = (2i − 1) ÷ n.
inline Real SnProduct(int n, const EllipticModulus& m) {
  const Real quarter = QuarterPeriod(m);
  Real product = 1;
  for (int i = 1; 2 * i <= n; ++i) product *= pow(Jacobi(quarter * (2 * i - 1) / n, m).sn, 4);
  return product;
}

// The degree equation of order n, both ways: k1 = k^n·Π sn⁴(u_i·K, k), and
// k′ = k1′^n·Π sn⁴(u_i·K1′, k1′).
inline EllipticModulus SelectivityOf(int n, const EllipticModulus& m) { return Modulus(pow(m.k, n) * SnProduct(n, m)); }
inline EllipticModulus ModulusOf(int n, const EllipticModulus& m1) {
  return ModulusFromComplement(pow(m1.complement, n) * SnProduct(n, {m1.complement, m1.k}));
}

// The characteristic function F(ω) = c·ω^(n mod 2)·Π(ω² − a_i²) ÷ Π(ω² − b_j²)
// of one set of parameters, with F(1) = 1, and what it achieves.
struct Characteristic {
  int n = 0;
  EllipticType type = EllipticType::Odd;
  Real epsilon_squared;
  Real c;
  std::vector<Real> a2, b2;  // a_i², b_j², ascending
  Real stopband_db, stopband_edge;
};

// The modified form's ω² of the unmodified x = ω²: the bilinear map that
// keeps 1 and sends the highest zero p to infinity and 0 (type B) or the
// lowest reflection zero q (type C) to 0.
struct BilinearMap {
  Real p, q;
  [[nodiscard]] Real operator()(const Real& x) const { return (p - 1) / (1 - q) * (x - q) / (p - x); }
};

// The unmodified function's zeros and poles in ω² for the modulus m.
inline void Unmodified(int n, const EllipticModulus& m, std::vector<Real>& a2, std::vector<Real>& b2) {
  const Real quarter = QuarterPeriod(m);
  a2.clear();
  b2.clear();
  for (int i = 1; 2 * i <= n; ++i) {
    const JacobiValues v = Jacobi(quarter * (2 * i - 1) / n, m);
    const Real zeta = v.cn / v.dn;
    a2.push_back(zeta * zeta);
    b2.push_back(1 / (m.k * m.k * zeta * zeta));
  }
}

inline BilinearMap EvenMap(EllipticType type, const std::vector<Real>& a2, const std::vector<Real>& b2) {
  return {*std::max_element(b2.begin(), b2.end()),
          type == EllipticType::C ? *std::min_element(a2.begin(), a2.end()) : Real(0)};
}

// The stopband edge of the modified form for the unmodified modulus m: the
// map's image of 1/k², the map made of the lowest ζ alone (the highest zero
// is 1/(k·ζ_L), the lowest reflection zero ζ_L).
inline Real EvenEdge(int n, EllipticType type, const EllipticModulus& m) {
  const int last = n / 2;
  const JacobiValues v = Jacobi(QuarterPeriod(m) * (2 * last - 1) / n, m);
  const Real zeta2 = v.cn * v.cn / (v.dn * v.dn);
  const BilinearMap map{1 / (m.k * m.k * zeta2), type == EllipticType::C ? zeta2 : Real(0)};
  return sqrt(map(1 / (m.k * m.k)));
}

inline Characteristic Characterise(const EllipticParameters& parameters) {
  const int n = parameters.order;
  Characteristic f;
  f.n = n;
  f.type = n % 2 == 1 ? EllipticType::Odd : parameters.even_type == EvenType::B ? EllipticType::B : EllipticType::C;
  f.epsilon_squared = pow(Real(10), Real(parameters.ripple_db) / 10) - 1;
  EllipticModulus m, m1;
  if (parameters.given == StopbandGiven::Attenuation) {
    const Real stop_squared = pow(Real(10), Real(parameters.stopband) / 10) - 1;
    m1 = Modulus(sqrt(f.epsilon_squared / stop_squared));
    m = ModulusOf(n, m1);
  } else if (f.type == EllipticType::Odd) {
    m = Modulus(1 / Real(parameters.stopband));
  } else {
    // The modified edge falls as k′ falls: bisection on k′ below the
    // unmodified edge's.
    const Real edge = parameters.stopband;
    const Real top = Modulus(1 / edge).complement;
    Real low = 0, high = top;
    for (int i = 0; i < 130; ++i) {
      const Real mid = (low + high) / 2;
      (EvenEdge(n, f.type, ModulusFromComplement(mid)) < edge ? low : high) = mid;
    }
    m = ModulusFromComplement((low + high) / 2);
  }
  if (parameters.given == StopbandGiven::Edge) m1 = SelectivityOf(n, m);
  f.stopband_db = 10 * log10(1 + f.epsilon_squared / (m1.k * m1.k));

  Unmodified(n, m, f.a2, f.b2);
  f.stopband_edge = 1 / m.k;
  if (f.type != EllipticType::Odd) {
    const BilinearMap map = EvenMap(f.type, f.a2, f.b2);
    for (Real& x : f.a2) x = map(x);
    std::vector<Real> kept;
    for (const Real& x : f.b2) {
      if (x != map.p) kept.push_back(map(x));
    }
    f.b2 = kept;
    f.stopband_edge = sqrt(map(1 / (m.k * m.k)));
    if (f.type == EllipticType::C) {
      for (Real& x : f.a2) {
        if (abs(x) < Real("1e-80")) x = 0;
      }
    }
  }
  std::sort(f.a2.begin(), f.a2.end());
  std::sort(f.b2.begin(), f.b2.end());
  Real at_one = 1;
  for (const Real& x : f.a2) at_one *= 1 - x;
  for (const Real& x : f.b2) at_one /= 1 - x;
  f.c = 1 / at_one;
  return f;
}

// F(ω)² at ω.
inline Real CharacteristicSquared(const Characteristic& f, const Real& omega) {
  const Real x = omega * omega;
  Real value = f.c * f.c * (f.n % 2 == 1 ? x : Real(1));
  for (const Real& a : f.a2) value *= (x - a) * (x - a);
  for (const Real& b : f.b2) value /= (x - b) * (x - b);
  return value;
}

// floor·Q(x)² + ε²·c²·x^(n mod 2)·R(x)², Q = Π(x − b_j²), R = Π(x − a_i²):
// |D(jω)|² for floor = 1, |N(jω)|² for floor = 1 − K, both over the same scale.
inline RealPolynomial PowerPolynomial(const Characteristic& f, const Real& floor) {
  RealPolynomial q{Real(1)}, r{Real(1)};
  for (const Real& b : f.b2) q = Product(q, RealPolynomial{-b, Real(1)});
  for (const Real& a : f.a2) r = Product(r, RealPolynomial{-a, Real(1)});
  RealPolynomial rr = Product(r, r);
  if (f.n % 2 == 1) rr.insert(rr.begin(), Real(0));
  const RealPolynomial qq = Product(q, q);
  RealPolynomial sum(std::max(qq.size(), rr.size()), Real(0));
  for (std::size_t k = 0; k < qq.size(); ++k) sum[k] += floor * qq[k];
  for (std::size_t k = 0; k < rr.size(); ++k) sum[k] += f.epsilon_squared * f.c * f.c * rr[k];
  return sum;
}

// The roots s = ∓√(−x) of the roots x in ω² of a power polynomial: the
// left half-plane's, or the right's.
inline std::vector<Complex> HalfPlaneRoots(const std::vector<Complex>& x, bool right) {
  std::vector<Complex> s;
  for (const Complex& root : x) s.push_back(right ? Complex(sqrt(-root)) : Complex(-sqrt(-root)));
  return s;
}

// p(−s).
inline RealPolynomial AtMinusS(RealPolynomial p) { return Mirrored(std::move(p)); }

// p ÷ (s² + w2), with the largest remainder coefficient relative to p's.
inline RealPolynomial DivideByQuadratic(RealPolynomial p, const Real& w2, Real& remainder) {
  RealPolynomial quotient(p.size() >= 2 ? p.size() - 2 : 0, Real(0));
  for (std::size_t k = p.size(); k-- > 2;) {
    quotient[k - 2] = p[k];
    p[k - 2] -= w2 * p[k];
  }
  Real scale = 0;
  for (const Real& c : quotient) scale = std::max(scale, Real(abs(c)));
  remainder = std::max(abs(p[0]), p.size() > 1 ? Real(abs(p[1])) : Real(0)) / std::max(scale, Real(1e-300));
  return quotient;
}

// Drops top coefficients that vanished in exact arithmetic.
inline void Trim(RealPolynomial& p) {
  Real scale = 0;
  for (const Real& c : p) scale = std::max(scale, Real(abs(c)));
  while (p.size() > 1 && abs(p.back()) <= Real("1e-60") * scale) p.pop_back();
}

// The ladders of the given structure (the library's, read from its
// branches: arms, kinds and notch frequencies) worked out anew from their
// load end, for RL/RS = `load`: the reflection seen from the load is
// −N(−s) ÷ D(s), with N's top coefficient making the source's first arm and
// N(0) ÷ D(0) = (RL − RS) ÷ (RL + RS). Where the zeros of N in either
// half-plane meet that, as at even orders with unequal ends, both ladders are
// given: each is a Darlington realisation of the response, and the library
// takes one by its own rule. Each plain element before a notch is a partial
// removal at that notch, any other a full removal at infinity; each notch
// takes its pole pair away whole. Values are the reference's.
// `worst_remainder` is the largest remainder of a division by s² + ω² that
// exact arithmetic leaves at zero, and `tail_error` how far the end misses
// the source.
struct ReferenceLadder {
  std::vector<Branch> branches;  // values as Real, below
  std::vector<Real> inductance, capacitance;
  Real worst_remainder = 0;
  Real tail_error = 0;
};

// D(s), monic, from the left half-plane roots of |D(jω)|²; empty when they
// are not found.
inline RealPolynomial Denominator(const Characteristic& f) {
  const std::vector<Complex> poles = HalfPlaneRoots(DurandKernerRoots(PowerPolynomial(f, 1)), false);
  return poles.size() == static_cast<std::size_t>(f.n) ? FromRoots(poles) : RealPolynomial{};
}

// A type-B ratio this close to the classic one, relative to ε², is the
// classic design, lossless at the passband peaks, as the library takes it:
// there the reflection zeros leave the jω axis as the square root of the
// difference, so the rounding of the ratio alone would move them by 1e-8.
inline const Real kClassicSlack("1e-13");

inline ReferenceLadder Expand(const Characteristic& f, const RealPolynomial& d, const RealPolynomial& n_poly,
                              const std::vector<Branch>& structure, const Real& r);

inline std::vector<ReferenceLadder> LaddersFromLoad(const Characteristic& f, const RealPolynomial& d,
                                                    const std::vector<Branch>& structure, double load) {
  const Real r = load;
  const Real rho = (r - 1) / (r + 1);
  Real floor = f.type == EllipticType::B ? rho * rho * (1 + f.epsilon_squared) - f.epsilon_squared : rho * rho;
  if (f.type == EllipticType::B && abs(floor) <= kClassicSlack * f.epsilon_squared) floor = 0;
  std::vector<ReferenceLadder> ladders;
  if (d.empty() || structure.empty()) return ladders;
  const bool series_first = structure.front().arm == Arm::Series;
  const std::vector<Complex> x = floor == 0 ? std::vector<Complex>{} : DurandKernerRoots(PowerPolynomial(f, floor));
  for (const bool right : {false, true}) {
    std::vector<Complex> zeros;
    if (floor == 0) {
      // On the jω axis, each pair once.
      for (const Real& a : f.a2) {
        zeros.emplace_back(0, sqrt(a));
        zeros.emplace_back(0, -sqrt(a));
      }
      if (f.n % 2 == 1) zeros.emplace_back(0);
    } else {
      zeros = HalfPlaneRoots(x, right);
    }
    if (zeros.size() != static_cast<std::size_t>(f.n)) return ladders;
    RealPolynomial candidate = FromRoots(zeros);
    if (!series_first) {
      for (Real& c : candidate) c = -c;
    }
    // N(0) ÷ D(0) = ρ, up to the classic type B's rounding.
    if (abs(candidate[0] / d[0] - rho) <= Real("1e-12") * abs(rho)) {
      ladders.push_back(Expand(f, d, candidate, structure, r));
    }
    if (floor == 0) break;  // the zeros on the axis belong to both half-planes
  }
  return ladders;
}

inline ReferenceLadder Expand(const Characteristic& f, const RealPolynomial& d, const RealPolynomial& n_poly,
                              const std::vector<Branch>& structure, const Real& r) {
  // z seen from the load, in units of RL: (D − N(−s)) ÷ (D + N(−s)).
  const RealPolynomial nb = AtMinusS(n_poly);
  RealPolynomial num(d.size()), den(d.size());
  for (std::size_t k = 0; k < d.size(); ++k) {
    num[k] = d[k] - nb[k];
    den[k] = d[k] + nb[k];
  }
  Trim(num);
  Trim(den);
  bool impedance = true;

  ReferenceLadder ladder;
  const std::size_t count = structure.size();
  ladder.branches.assign(structure.rbegin(), structure.rend());
  ladder.inductance.assign(count, Real(0));
  ladder.capacitance.assign(count, Real(0));
  const auto notch_of = [&f](const Branch& b) {
    // The reference's own notch nearest the library's resonance.
    const Real resonance = 1 / sqrt(Real(b.inductance) * Real(b.capacitance));
    Real best = f.b2.front();
    for (const Real& w2 : f.b2) {
      if (abs(sqrt(w2) - resonance) < abs(sqrt(best) - resonance)) best = w2;
    }
    return best;
  };
  for (std::size_t i = 0; i < count; ++i) {
    const Branch& b = ladder.branches[i];
    const bool wants_impedance = b.arm == Arm::Series;
    if (wants_impedance != impedance) {
      std::swap(num, den);
      impedance = wants_impedance;
    }
    const bool notch = b.kind == BranchKind::ParallelLC || b.kind == BranchKind::SeriesLC;
    if (!notch) {
      Real e;
      if (i + 1 < count && (ladder.branches[i + 1].kind == BranchKind::ParallelLC ||
                            ladder.branches[i + 1].kind == BranchKind::SeriesLC)) {
        // f(jω) = jω·e at the next notch.
        const Real w = sqrt(notch_of(ladder.branches[i + 1]));
        e = (EvaluateAt(num, Complex(0, w)) / EvaluateAt(den, Complex(0, w)) / Complex(0, w)).real();
      } else {
        e = num.back() / den.back();
      }
      // A partial removal keeps the degree; a full one cancels the top two
      // powers.
      RealPolynomial next = num;
      next.resize(std::max(num.size(), den.size() + 1), Real(0));
      for (std::size_t k = 0; k < den.size(); ++k) next[k + 1] -= e * den[k];
      Trim(next);
      num = next;
      (b.kind == BranchKind::Inductor ? ladder.inductance : ladder.capacitance)[i] = e;
    } else {
      const Real w2 = notch_of(b);
      const Real w = sqrt(w2);
      Real remainder;
      const RealPolynomial rest = DivideByQuadratic(den, w2, remainder);
      ladder.worst_remainder = std::max(ladder.worst_remainder, remainder);
      const Real k = (EvaluateAt(num, Complex(0, w)) / (Complex(0, w) * EvaluateAt(rest, Complex(0, w)))).real();
      RealPolynomial next = num;
      next.resize(std::max(num.size(), rest.size() + 1), Real(0));
      for (std::size_t j = 0; j < rest.size(); ++j) next[j + 1] -= k * rest[j];
      num = DivideByQuadratic(next, w2, remainder);
      ladder.worst_remainder = std::max(ladder.worst_remainder, remainder);
      den = rest;
      // A series parallel LC: z = (s ÷ C) ÷ (s² + 1 ÷ LC); a shunt series
      // LC: y = (s ÷ L) ÷ (s² + 1 ÷ LC).
      const bool series = b.arm == Arm::Series;
      ladder.inductance[i] = series ? k / w2 : 1 / k;
      ladder.capacitance[i] = series ? 1 / k : k / w2;
    }
  }
  // What is left is the source: RS ÷ RL as an impedance.
  const Real tail = num[0] / den[0];
  const Real expected = impedance ? 1 / r : r;
  ladder.tail_error = abs(tail / expected - 1);
  // Back to a 1-ohm source: impedances × RL.
  for (std::size_t i = 0; i < count; ++i) {
    ladder.inductance[i] *= r;
    ladder.capacitance[i] /= r;
  }
  std::reverse(ladder.branches.begin(), ladder.branches.end());
  std::reverse(ladder.inductance.begin(), ladder.inductance.end());
  std::reverse(ladder.capacitance.begin(), ladder.capacitance.end());
  return ladder;
}

}  // namespace vornel::synthesis::reference
