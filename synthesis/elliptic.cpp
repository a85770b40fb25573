// SPDX-License-Identifier: GPL-3.0-or-later
#include "synthesis/elliptic.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <optional>

#include <boost/math/policies/policy.hpp>
#include <boost/math/special_functions/ellint_rf.hpp>
#include <boost/math/special_functions/jacobi_elliptic.hpp>
#include <boost/math/tools/toms748_solve.hpp>

#include "synthesis/double_double.h"
#include "synthesis/equal_ripple.h"
#include "synthesis/number_text.h"
#include "synthesis/zero_shifting.h"

namespace vornel::synthesis {
namespace {

namespace policies = boost::math::policies;
// Boost.Math reports a bad argument by a NaN or an infinity here, never by
// an exception: every result is checked.
using Policy = policies::policy<policies::domain_error<policies::ignore_error>,
                                policies::pole_error<policies::ignore_error>,
                                policies::overflow_error<policies::ignore_error>,
                                policies::evaluation_error<policies::ignore_error>,
                                policies::rounding_error<policies::ignore_error>>;

using Complex = std::complex<double>;
constexpr double kPi = std::numbers::pi;

// Newton steps on one root: three settle a start from the closed forms,
// which is good to about 1e-12.
constexpr int kMaxNewtonSteps = 8;
// How far a refined root may move from its start before the design is
// refused as lost.
constexpr double kRootDrift = 1e-6;

// A modulus k with its complement k′ = √(1 − k²), each to full relative
// precision: the functions of k near 1 depend on k′, which 1 − k² would lose.
struct Modulus {
  double k;
  double complement;
};

// K(k) and K′(k) = K(k′) in Carlson's form, which takes the squares:
// K(k) = RF(0, k′², 1).
double QuarterPeriod(const Modulus& m) {
  return boost::math::ellint_rf(0.0, m.complement * m.complement, 1.0, Policy());
}
double ComplementaryQuarterPeriod(const Modulus& m) { return boost::math::ellint_rf(0.0, m.k * m.k, 1.0, Policy()); }

// ln q = −π·K′ ÷ K, the logarithm of the nome. The degree equation of order
// n is q1 = q^n, so these logarithms carry the moduli through it.
double LogNome(const Modulus& m) { return -kPi * ComplementaryQuarterPeriod(m) / QuarterPeriod(m); }

// The modulus whose nome has logarithm `log_nome` < 0. For q ≤ e^−π, k ≤ 1/√2
// lies between 2√q and 4√q; it is found as sin φ, k′ as cos φ, by Boost's
// TOMS 748 solver on ln q(φ). Above e^−π the complement is found from the
// complementary nome, ln q · ln q′ = π². Nullopt when the nome is out of
// reach of doubles.
std::optional<Modulus> ModulusOfLogNome(double log_nome) {
  if (!(log_nome < 0) || !std::isfinite(log_nome)) return std::nullopt;
  const bool complementary = log_nome > -kPi;
  const double t = complementary ? kPi * kPi / log_nome : log_nome;
  const double low = std::asin(2 * std::exp(t / 2));
  const double high = kPi / 4;
  if (!(low > 0)) return std::nullopt;
  const auto excess = [t](double phi) { return LogNome({std::sin(phi), std::cos(phi)}) - t; };
  const double at_low = excess(low), at_high = excess(high);
  if (!(at_low <= 0 && at_high >= 0)) return std::nullopt;
  std::uintmax_t iterations = 100;
  const auto [a, b] = boost::math::tools::toms748_solve(excess, low, high, at_low, at_high,
                                                         boost::math::tools::eps_tolerance<double>(), iterations,
                                                         Policy());
  const double phi = (a + b) / 2;
  const Modulus m{std::sin(phi), std::cos(phi)};
  return complementary ? Modulus{m.complement, m.k} : m;
}

// 1 − k²·t for 0 ≤ t ≤ 1, as (1 − t) + k′²·t, which keeps its digits when k
// and t are near 1.
double OneMinusKSquared(const Modulus& m, double t) { return (1 - t) + m.complement * m.complement * t; }

// cd(u·K, k) = sn((1 − u)·K, k) for 0 ≤ u ≤ 1: Boost's sn, then Newton's
// method on F(asin ζ, k) = (1 − u)·K, the incomplete integral in Carlson's
// form, which reads k′² and so keeps the digits of k′ that sn of k loses
// when k is near 1.
double Cd(double u, const Modulus& m, double quarter) {
  const double w = (1 - u) * quarter;
  double z = std::clamp(boost::math::jacobi_sn(m.k, w, Policy()), 0.0, 1.0);
  for (int step = 0; step < kMaxNewtonSteps; ++step) {
    const double cos2 = (1 - z) * (1 + z);
    const double delta2 = OneMinusKSquared(m, z * z);
    const double next = std::clamp(z - (z * boost::math::ellint_rf(cos2, delta2, 1.0, Policy()) - w) *
                                           std::sqrt(cos2 * delta2), 0.0, 1.0);
    if (!std::isfinite(next) || next == z) break;
    z = next;
  }
  return z;
}

// What the characteristic function of one set of parameters is made of.
struct Characteristic {
  int n = 0;
  EllipticType type = EllipticType::Odd;
  Modulus modulus{};    // k = 1/ωs of the unmodified function
  Modulus selectivity{};  // k1 = ε ÷ √(10^(As/10) − 1)
  double epsilon_squared = 0;
  std::vector<double> zeta;  // ζ_i = cd(u_i·K, k), u_i = (2i − 1)/n, i = 1..n/2: descending
};

// The bilinear map of ω² of one modified form (type B or C), worked out with
// w = k²·ζ_L² and z = ζ_L² for the lowest ζ_L:
//   type B: x → (1 − w)·x ÷ (1 − w·x),
//   type C: x → (1 − w)·(x − z) ÷ ((1 − z)·(1 − w·x)),
// which keeps 1, sends the highest zero 1/w to infinity and, for type C, z to 0.
struct EvenMap {
  bool type_c;
  double w;
  double one_minus_w;
  double z;
  double one_minus_z;

  explicit EvenMap(const Characteristic& c)
      : type_c(c.type == EllipticType::C),
        w(c.modulus.k * c.modulus.k * c.zeta.back() * c.zeta.back()),
        one_minus_w(OneMinusKSquared(c.modulus, c.zeta.back() * c.zeta.back())),
        z(c.zeta.back() * c.zeta.back()),
        one_minus_z((1 - c.zeta.back()) * (1 + c.zeta.back())) {}

  template <class T>
  T operator()(T x) const {
    const T mapped = one_minus_w / (1.0 - w * x);
    return type_c ? mapped * (x - z) / one_minus_z : mapped * x;
  }

  // The image of ω² = 1/k², the unmodified stopband edge.
  [[nodiscard]] double Edge(const Modulus& m) const {
    const double ratio = one_minus_w / one_minus_z;
    return (type_c ? ratio * ratio : ratio) / (m.k * m.k);
  }
};

// The stopband edge ωs of `c`.
double StopbandEdge(const Characteristic& c) {
  if (c.type == EllipticType::Odd) return 1 / c.modulus.k;
  return std::sqrt(EvenMap(c).Edge(c.modulus));
}

std::vector<double> Zetas(int n, const Modulus& m) {
  const double quarter = QuarterPeriod(m);
  std::vector<double> zeta;
  for (int i = 1; 2 * i <= n; ++i) zeta.push_back(Cd(static_cast<double>(2 * i - 1) / n, m, quarter));
  return zeta;
}

// The reflection zeros a_i and the notches b_j of `c`, ascending.
void Zeros(const Characteristic& c, std::vector<double>& a, std::vector<double>& b) {
  a.clear();
  b.clear();
  const Modulus& m = c.modulus;
  if (c.type == EllipticType::Odd) {
    for (const double zeta : c.zeta) {
      a.push_back(zeta);
      b.push_back(1 / (m.k * zeta));
    }
  } else {
    const EvenMap map(c);
    const double zeta_l = c.zeta.back();
    for (const double zeta : c.zeta) {
      // x = ζ², written so that 1 − w·x and x − z keep their digits.
      const double below = OneMinusKSquared(m, zeta_l * zeta_l * zeta * zeta);
      const double apart = (zeta - zeta_l) * (zeta + zeta_l);
      a.push_back(std::sqrt(map.one_minus_w * (map.type_c ? apart / map.one_minus_z : zeta * zeta) / below));
      if (zeta == zeta_l) continue;
      // x = 1/(k²ζ²): 1 − w·x = (ζ² − ζ_L²) ÷ ζ², x − z = (1 − k²ζ²ζ_L²) ÷ (k²ζ²).
      const double notch = map.one_minus_w * (map.type_c ? below / map.one_minus_z : 1.0) / (m.k * m.k * apart);
      b.push_back(std::sqrt(notch));
    }
  }
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
}

// The roots s in the left half-plane of F(−js) = ±j/e of the unmodified
// function: j·cd((u_i − j·v)·K, k), i = 1..n/2, with the conjugates, and
// for odd n the real root −sc(v·K, k′), where v·K1·n = F(atan(1/e), k1′)
// (Orfanidis's closed form, the complex cd written out by the addition
// theorem in real functions of k and k′). Starting points only.
std::vector<Complex> ClassicRoots(const Characteristic& c, double inverse_e) {
  const Modulus& m = c.modulus;
  const Modulus& m1 = c.selectivity;
  const double phi = std::atan(inverse_e);
  const double sin_phi = std::sin(phi), cos_phi = std::cos(phi);
  // F(φ, k1′) = sin φ · RF(cos²φ, 1 − k1′²·sin²φ, 1), 1 − k1′²·sin²φ = cos²φ + k1²·sin²φ.
  const double cos2 = cos_phi * cos_phi;
  const double incomplete =
      sin_phi * boost::math::ellint_rf(cos2, cos2 + m1.k * m1.k * sin_phi * sin_phi, 1.0, Policy());
  const double quarter = QuarterPeriod(m);
  const double y = incomplete * quarter / (c.n * QuarterPeriod(m1));
  double cn1 = 0, dn1 = 0;
  const double sn1 = boost::math::jacobi_elliptic(m.complement, y, &cn1, &dn1, Policy());
  std::vector<Complex> roots;
  for (int i = 1; 2 * i <= c.n; ++i) {
    double cn = 0, dn = 0;
    const double sn = boost::math::jacobi_elliptic(m.k, (2.0 * i - 1) / c.n * quarter, &cn, &dn, Policy());
    const double cd = cn / dn;
    const double denominator = cn1 * cn1 + m.k * m.k * cd * cd * sn1 * sn1;
    const Complex root(-m.complement * m.complement * sn / (dn * dn) * sn1 * cn1 / denominator, cd * dn1 / denominator);
    roots.push_back(root);
    roots.push_back(std::conj(root));
  }
  if (c.n % 2 == 1) roots.emplace_back(-sn1 / cn1, 0.0);
  return roots;
}

// F(ω) = c·ω^(n mod 2)·Π(ω² − a_i²) ÷ Π(ω² − b_j²) at ω = −js, in
// double-double arithmetic, with its logarithmic derivative in s.
class CharacteristicFunction {
 public:
  CharacteristicFunction(int n, const std::vector<double>& a, const std::vector<double>& b)
      : odd_(n % 2 == 1), scale_(1) {
    for (const double x : a) a2_.push_back(DoubleDouble(x) * x);
    for (const double x : b) b2_.push_back(DoubleDouble(x) * x);
    // F(1) = 1.
    for (const DoubleDouble& x : b2_) scale_ *= 1 - x;
    for (const DoubleDouble& x : a2_) scale_ /= 1 - x;
  }

  [[nodiscard]] DoubleDouble scale() const { return scale_; }

  // F(ω) ÷ ω² at ω → 0 where F has its double zero at DC (type C):
  // c·Π(−a_i²) ÷ Π(−b_j²) over the other zeros.
  [[nodiscard]] double Curvature() const {
    DoubleDouble value = scale_;
    for (const DoubleDouble& x : a2_) {
      if (static_cast<double>(x) != 0) value *= -x;
    }
    for (const DoubleDouble& x : b2_) value /= -x;
    return static_cast<double>(value);
  }

  // How far F(−js) is from ±j·t, whichever is nearer.
  [[nodiscard]] double Miss(Complex s, double t) const {
    ComplexDoubleDouble value, log_slope;
    At(ComplexDoubleDouble(s), value, log_slope);
    const Complex v = value.Nearest();
    return std::min(std::abs(v - Complex(0, t)), std::abs(v + Complex(0, t)));
  }

  // F(−js) and d ln F ÷ ds.
  void At(const ComplexDoubleDouble& s, ComplexDoubleDouble& value, ComplexDoubleDouble& log_slope) const {
    const ComplexDoubleDouble omega2 = -(s * s);
    const ComplexDoubleDouble minus_two_s = -(s + s);
    value = ComplexDoubleDouble(scale_);
    log_slope = ComplexDoubleDouble();
    if (odd_) {
      value = value * ComplexDoubleDouble(s.im, -s.re);  // ω = −js
      log_slope = ComplexDoubleDouble(DoubleDouble(1)) / s;
    }
    for (const DoubleDouble& x : a2_) {
      const ComplexDoubleDouble factor = omega2 - x;
      value = value * factor;
      log_slope = log_slope + minus_two_s / factor;
    }
    for (const DoubleDouble& x : b2_) {
      const ComplexDoubleDouble factor = omega2 - x;
      value = value / factor;
      log_slope = log_slope - minus_two_s / factor;
    }
  }

 private:
  bool odd_;
  DoubleDouble scale_;
  std::vector<DoubleDouble> a2_, b2_;
};

// The root of F(−js) = ±j·inverse_e nearest `start`, the sign that of F at
// the start, by Newton's method in double-double arithmetic. Nullopt when it
// does not settle or strays from the start.
std::optional<ComplexDoubleDouble> Refine(const CharacteristicFunction& f, Complex start, double inverse_e) {
  ComplexDoubleDouble s(start), value, log_slope;
  f.At(s, value, log_slope);
  const ComplexDoubleDouble target(0, value.Nearest().imag() < 0 ? -inverse_e : inverse_e);
  for (int step = 0; step < kMaxNewtonSteps; ++step) {
    const ComplexDoubleDouble correction = (value - target) / (value * log_slope);
    s = s - correction;
    if (!std::isfinite(std::abs(s.Nearest()))) return std::nullopt;
    if (std::abs(correction.Nearest()) <= 1e-31 * std::abs(s.Nearest())) {
      if (!(std::abs(s.Nearest() - start) <= kRootDrift * std::abs(start))) return std::nullopt;
      return s;
    }
    f.At(s, value, log_slope);
  }
  return std::nullopt;
}

// Π (s − r) over `roots`, listed as in ClassicRoots: conjugate pairs, then a
// real root at odd orders. Each pair multiplies in as s² − 2·Re r·s + |r|².
PolynomialDD MonicFromPairs(const std::vector<ComplexDoubleDouble>& roots) {
  PolynomialDD p{DoubleDouble(1)};
  const auto times = [&p](const PolynomialDD& factor) {
    PolynomialDD product(p.size() + factor.size() - 1);
    for (std::size_t i = 0; i < p.size(); ++i) {
      for (std::size_t j = 0; j < factor.size(); ++j) product[i + j] += p[i] * factor[j];
    }
    p = std::move(product);
  };
  std::size_t i = 0;
  for (; i + 1 < roots.size(); i += 2) {
    const ComplexDoubleDouble& r = roots[i];
    times({r.re * r.re + r.im * r.im, -(r.re + r.re), DoubleDouble(1)});
  }
  if (i < roots.size()) times({-roots[i].re, DoubleDouble(1)});
  return p;
}

// The roots of F(−js) = ±j·inverse_e in the left half-plane, from the closed
// forms mapped for the even types and refined; nullopt when one is lost.
std::optional<std::vector<ComplexDoubleDouble>> Roots(const Characteristic& c, const CharacteristicFunction& f,
                                                      double inverse_e) {
  std::vector<Complex> starts = ClassicRoots(c, inverse_e);
  if (c.type != EllipticType::Odd) {
    // Each pair, upper root first, maps to a pair: ω² through the map, and
    // back to the left half-plane's square root in the upper half.
    const EvenMap map(c);
    for (std::size_t i = 0; i + 1 < starts.size(); i += 2) {
      const Complex s = starts[i];
      Complex mapped = -std::sqrt(-map(-s * s));
      if (mapped.imag() < 0) mapped = std::conj(mapped);
      starts[i] = mapped;
      starts[i + 1] = std::conj(mapped);
    }
    if (c.type == EllipticType::C) {
      // The pair that the lowest reflection zero brings near DC: there
      // F ≈ curvature·ω², so ω² = ±j·inverse_e ÷ curvature, where the map's
      // x − z has lost its digits when inverse_e is small.
      const std::size_t i = starts.size() - 2;
      Complex near_dc = -std::sqrt(-Complex(0, inverse_e / f.Curvature()));
      if (near_dc.imag() < 0) near_dc = std::conj(near_dc);
      if (f.Miss(near_dc, inverse_e) < f.Miss(starts[i], inverse_e)) {
        starts[i] = near_dc;
        starts[i + 1] = std::conj(near_dc);
      }
    }
  }
  std::vector<ComplexDoubleDouble> roots;
  for (const Complex& start : starts) {
    const auto root = Refine(f, start, inverse_e);
    if (!root) return std::nullopt;
    roots.push_back(*root);
  }
  return roots;
}

// The notches in the order they take along the minimum-inductor ladder
// from its source, when the load is the smaller termination: the highest
// next to the load, the next highest next to the source, and so on
// alternately towards the middle, where the one nearest the band edge goes.
// At even orders the zero at infinity counts as the highest: it is the
// series inductor at the load end.
std::vector<double> PreferredOrder(const std::vector<double>& ascending, bool even) {
  const std::size_t count = ascending.size() + (even ? 1 : 0);
  std::vector<std::size_t> ranks(count);  // by position; rank count − 1 is the highest
  std::size_t front = 0, back = count;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t rank = count - 1 - i;
    if (i % 2 == 0) {
      ranks[--back] = rank;
    } else {
      ranks[front++] = rank;
    }
  }
  std::vector<double> order;
  for (const std::size_t rank : ranks) {
    if (rank < ascending.size()) order.push_back(ascending[rank]);
  }
  return order;
}

tl::unexpected<Error> Refuse(Failure failure, std::string message) {
  return tl::unexpected(SynthesisFailure(failure, std::move(message)));
}

// 10·log10(1 + x), the loss in dB of a power ratio 1 + x.
double LossDb(double x) { return 10 / std::numbers::ln10 * std::log1p(x); }

// The modulus at the limit kMinComplementSquared.
Modulus Closest() { return {std::sqrt(1 - kMinComplementSquared), std::sqrt(kMinComplementSquared)}; }

// The selectivity k1 that order n gives the modulus m: q1 = q^n.
std::optional<Modulus> SelectivityOf(int n, const Modulus& m) { return ModulusOfLogNome(n * LogNome(m)); }

// The modified form's stopband edge for the unmodified modulus m.
double EvenEdge(int n, EllipticType type, const Modulus& m) {
  Characteristic c;
  c.n = n;
  c.type = type;
  c.modulus = m;
  c.zeta = Zetas(n, m);
  return StopbandEdge(c);
}

// The characteristic function of `parameters`, or why there is none.
Expected<Characteristic> Characterise(const EllipticParameters& parameters) {
  const int n = parameters.order;
  if (n < kMinEllipticOrder || n > kMaxEllipticOrder) {
    return Refuse(Failure::OrderOutOfRange, "order must be a whole number from " + std::to_string(kMinEllipticOrder) +
                                                " to " + std::to_string(kMaxEllipticOrder) + " (got " +
                                                std::to_string(n) + ")");
  }
  const double ap = parameters.ripple_db;
  if (!std::isfinite(ap)) {
    return Refuse(Failure::RippleOutOfRange, "the passband ripple must be a finite number from 0.01 to 3 dB");
  }
  if (!(ap >= kMinRippleDb && ap <= kMaxRippleDb)) {
    return Refuse(Failure::RippleOutOfRange,
                  "the passband ripple must be from 0.01 to 3 dB (got " + NumberText(ap) + " dB)");
  }
  Characteristic c;
  c.n = n;
  c.type = n % 2 == 1 ? EllipticType::Odd : parameters.even_type == EvenType::B ? EllipticType::B : EllipticType::C;
  c.epsilon_squared = ChebyshevEpsilonSquared(ap);
  const Modulus closest = Closest();

  if (parameters.given == StopbandGiven::Attenuation) {
    const double as = parameters.stopband;
    if (!std::isfinite(as)) {
      return Refuse(Failure::StopbandOutOfRange,
                    "the stopband attenuation must be a finite number above the passband ripple and at most 200 dB");
    }
    if (!(as > ap && as <= kMaxStopbandDb)) {
      return Refuse(Failure::StopbandOutOfRange, "the stopband attenuation must be above the passband ripple (" +
                                                     NumberText(ap) + " dB) and at most 200 dB (got " +
                                                     NumberText(as) + " dB)");
    }
    // k1² = ε² ÷ εs², k1′² = (εs² − ε²) ÷ εs², with
    // εs² − ε² = 10^(Ap/10)·(10^((As − Ap)/10) − 1).
    const double stop_squared = std::expm1(as * std::numbers::ln10 / 10);
    const double apart = std::pow(10.0, ap / 10) * std::expm1((as - ap) * std::numbers::ln10 / 10);
    c.selectivity = {std::sqrt(c.epsilon_squared / stop_squared), std::sqrt(apart / stop_squared)};
    const std::optional<Modulus> m = ModulusOfLogNome(LogNome(c.selectivity) / n);
    if (!m || !(m->complement * m->complement >= kMinComplementSquared)) {
      const std::optional<Modulus> least = SelectivityOf(n, closest);
      return Refuse(Failure::StopbandOutOfRange,
                    "at order " + std::to_string(n) + " the stopband attenuation must be at least " +
                        NumberText(least ? LossDb(c.epsilon_squared / (least->k * least->k)) : as) +
                        " dB, or the stopband edge crowds the passband edge closer than this synthesis resolves (got " +
                        NumberText(as) + " dB)");
    }
    c.modulus = *m;
  } else {
    const double ws = parameters.stopband;
    if (!std::isfinite(ws)) {
      return Refuse(Failure::StopbandOutOfRange,
                    "the stopband edge must be a finite number above 1 and at most 100 times the passband edge");
    }
    if (!(ws > 1 && ws <= kMaxStopbandEdge)) {
      return Refuse(Failure::StopbandOutOfRange,
                    "the stopband edge must be above 1 and at most 100 times the passband edge (got " +
                        NumberText(ws) + ")");
    }
    const Modulus at_edge{1 / ws, std::sqrt((ws - 1) * (ws + 1)) / ws};
    const double least_edge = c.type == EllipticType::Odd ? 1 / closest.k : EvenEdge(n, c.type, closest);
    if (!(ws > least_edge)) {
      return Refuse(Failure::StopbandOutOfRange, "at order " + std::to_string(n) +
                                                     " the stopband edge must be above " + NumberText(least_edge) +
                                                     ", or it crowds the passband edge closer than this synthesis "
                                                     "resolves (got " + NumberText(ws) + ")");
    }
    if (c.type == EllipticType::Odd) {
      c.modulus = at_edge;
    } else {
      // The modified edge lies above the unmodified one and falls as q
      // rises: solve for ln q between the unmodified edge at ωs and the
      // closest modulus.
      const auto excess = [n, &c, ws](double log_nome) {
        const std::optional<Modulus> m = ModulusOfLogNome(log_nome);
        return m ? EvenEdge(n, c.type, *m) - ws : std::nan("");
      };
      const double low = LogNome(at_edge), high = LogNome(closest);
      const double at_low = excess(low), at_high = excess(high);
      if (!(at_low >= 0 && at_high <= 0)) return Refuse(Failure::LostPrecision, "the synthesis lost its precision");
      std::uintmax_t iterations = 100;
      const auto [a, b] = boost::math::tools::toms748_solve(excess, low, high, at_low, at_high,
                                                             boost::math::tools::eps_tolerance<double>(),
                                                             iterations, Policy());
      const std::optional<Modulus> m = ModulusOfLogNome((a + b) / 2);
      if (!m) return Refuse(Failure::LostPrecision, "the synthesis lost its precision");
      c.modulus = *m;
    }
    const std::optional<Modulus> selectivity = SelectivityOf(n, c.modulus);
    if (!selectivity) return Refuse(Failure::LostPrecision, "the synthesis lost its precision");
    c.selectivity = *selectivity;
    if (!(LossDb(c.epsilon_squared / (selectivity->k * selectivity->k)) <= kMaxStopbandDb)) {
      // Beyond it the notches lie so far out that each partial removal
      // leaves almost nothing, and the digits go with it.
      EllipticParameters highest = parameters;
      highest.given = StopbandGiven::Attenuation;
      highest.stopband = kMaxStopbandDb;
      const auto at_highest = Characterise(highest);
      const Characteristic* h = at_highest ? &*at_highest : nullptr;
      return Refuse(Failure::StopbandOutOfRange,
                    "at order " + std::to_string(n) + " with " + NumberText(ap) +
                        " dB ripple the stopband edge must be at most " + NumberText(h ? StopbandEdge(*h) : ws) +
                        ", where the stopband attenuation reaches 200 dB (got " + NumberText(ws) + ")");
    }
  }
  c.zeta = Zetas(n, c.modulus);
  if (!std::all_of(c.zeta.begin(), c.zeta.end(), [](double z) { return z > 0 && z < 1; })) {
    return Refuse(Failure::LostPrecision, "the synthesis lost its precision");
  }
  return c;
}

EllipticResponse ResponseOf(const EllipticParameters& parameters, const Characteristic& c) {
  EllipticResponse response;
  response.order = c.n;
  response.type = c.type;
  response.epsilon_squared = c.epsilon_squared;
  Zeros(c, response.reflection_zeros, response.notches);
  response.scale =
      static_cast<double>(CharacteristicFunction(c.n, response.reflection_zeros, response.notches).scale());
  response.ripple_db = parameters.ripple_db;
  const bool attenuation = parameters.given == StopbandGiven::Attenuation;
  response.stopband_db =
      attenuation ? parameters.stopband : LossDb(c.epsilon_squared / (c.selectivity.k * c.selectivity.k));
  response.stopband_edge = attenuation ? StopbandEdge(c) : parameters.stopband;
  return response;
}

}  // namespace

Expected<EllipticResponse> EllipticDefiningResponse(const EllipticParameters& parameters) {
  const Expected<Characteristic> characterised = Characterise(parameters);
  if (!characterised) return tl::unexpected(characterised.error());
  return ResponseOf(parameters, *characterised);
}

Expected<EllipticPrototype> SynthesizeElliptic(const EllipticParameters& parameters, double load_ratio,
                                               EllipticForm form) {
  const Expected<Characteristic> characterised = Characterise(parameters);
  if (!characterised) return tl::unexpected(characterised.error());
  const Characteristic& c = *characterised;
  if (!std::isfinite(load_ratio)) {
    return Refuse(Failure::RatioOutOfRange, "the load-to-source ratio RL/RS must be a finite number from 0.1 to 10");
  }
  if (!(load_ratio >= kMinLoadRatio && load_ratio <= kMaxLoadRatio)) {
    return Refuse(Failure::RatioOutOfRange,
                  "the load-to-source ratio RL/RS must be from 0.1 to 10 (got " + NumberText(load_ratio) + ")");
  }
  const double e2 = c.epsilon_squared;
  const double rho = (load_ratio - 1) / (load_ratio + 1);
  // 1 − K, what the reflection keeps at the peaks of |S21|².
  double reflection_floor = rho * rho;
  if (c.type == EllipticType::B) {
    // |S21(0)|² = K ÷ (1 + ε²) must be 1 − ρ².
    const double least = e2 / (1 + e2);
    if (rho * rho < least * (1 - kClassicRatioSlack)) {
      const double rho_min = std::sqrt(least);
      return Refuse(Failure::RatioNotRealisable,
                    "an even-order type-B elliptic response (order " + std::to_string(c.n) + ", " +
                        NumberText(parameters.ripple_db) + " dB ripple) needs RL/RS of at least " +
                        NumberText((1 + rho_min) / (1 - rho_min)) + " or at most " +
                        NumberText((1 - rho_min) / (1 + rho_min)) + "; type C realises equal ends (got RL/RS = " +
                        NumberText(load_ratio) + ")");
    }
    reflection_floor = std::max(0.0, rho * rho * (1 + e2) - e2);
    if (reflection_floor <= kClassicRatioSlack * e2) reflection_floor = 0;
  }

  EllipticPrototype prototype;
  prototype.response = ResponseOf(parameters, c);
  const EllipticResponse& response = prototype.response;
  prototype.load = load_ratio;
  prototype.peak_transmission = 1 - reflection_floor;
  const auto lost = [] { return Refuse(Failure::LostPrecision, "the synthesis lost its precision"); };

  const CharacteristicFunction f(c.n, response.reflection_zeros, response.notches);
  const double inverse_e = 1 / std::sqrt(e2);
  const auto poles = Roots(c, f, inverse_e);
  if (!poles) return lost();
  std::vector<ComplexDoubleDouble> zeros;
  if (reflection_floor == 0) {
    // On the jω axis: N = s^(n mod 2)·Π (s² + a_i²).
    for (const double a : response.reflection_zeros) {
      zeros.emplace_back(0, a);
      zeros.emplace_back(0, -a);
    }
    if (c.n % 2 == 1) zeros.emplace_back(0, 0);
  } else {
    // Where (1 − K) + ε²·F² = 0: F = ±j·√(1 − K) ÷ ε.
    const auto off_axis = Roots(c, f, std::sqrt(reflection_floor) * inverse_e);
    if (!off_axis) return lost();
    zeros = *off_axis;
  }
  // Seen from the source, y = (D − N) ÷ (D + N) with N = −Π (s − z): its
  // top power cancels in D + N, so y has the shunt capacitor's pole at
  // infinity, and N(0) ÷ D(0) < 0 puts the smaller termination at the load.
  const PolynomialDD d = MonicFromPairs(*poles);
  const PolynomialDD reflection = MonicFromPairs(zeros);
  PolynomialDD numerator(d.size()), denominator(d.size());
  for (std::size_t k = 0; k < d.size(); ++k) {
    numerator[k] = d[k] + reflection[k];
    denominator[k] = d[k] - reflection[k];
  }
  denominator.pop_back();

  // The minimum-inductor ladder for RL/RS = r is the mirror image of the one
  // for 1/r, and the minimum-capacitor ladder for r the dual of the
  // minimum-inductor one for 1/r: every design comes from one whose load is
  // the smaller termination.
  const double inductor_ratio = form == EllipticForm::MinimumInductor ? load_ratio : 1 / load_ratio;
  const bool mirrored = inductor_ratio > 1;
  const double smaller = mirrored ? 1 / inductor_ratio : inductor_ratio;
  const std::vector<double> order = PreferredOrder(response.notches, c.n % 2 == 0);
  const auto realised = MinimumInductorLadder(numerator, denominator, order, smaller);
  if (auto* failure = std::get_if<ZeroShiftFailure>(&realised)) {
    if (*failure == ZeroShiftFailure::LostPrecision) return lost();
    return Refuse(Failure::ElementsNotPositive,
                  std::string("no order of the transmission zeros realises this response in a ") +
                      (form == EllipticForm::MinimumInductor ? "minimum-inductor" : "minimum-capacitor") +
                      " ladder with positive elements (got order " + std::to_string(c.n) + ", " +
                      NumberText(parameters.ripple_db) + " dB, " + NumberText(response.stopband_db) + " dB, RL/RS = " +
                      NumberText(load_ratio) + ")");
  }
  std::vector<Branch> ladder = std::get<std::vector<Branch>>(realised);
  if (mirrored) ladder = Reversed(ladder, smaller);
  if (form == EllipticForm::MinimumCapacitor) ladder = Dual(ladder);
  prototype.branches = std::move(ladder);
  return prototype;
}

std::string EllipticDefinition(const EllipticResponse& response) {
  const auto list = [](const std::vector<double>& values) {
    std::string text;
    for (const double v : values) text += (text.empty() ? "" : ", ") + NumberText(v);
    return text.empty() ? std::string("none") : text;
  };
  const bool odd = response.type == EllipticType::Odd;
  std::string text = "|S21|² = K/(1 + ε²·F(ω)²), F(ω) = c·" + std::string(odd ? "ω·" : "") +
                     "Π(ω² − a_i²)/Π(ω² − b_j²), the elliptic rational function of order " +
                     std::to_string(response.order);
  if (!odd) {
    text += response.type == EllipticType::B
                ? " with its highest zero moved to infinity (type B, the loss Ap at DC)"
                : " with its highest zero moved to infinity and its lowest reflection zero to DC (type C, "
                  "lossless at DC)";
  }
  return text + ": ε² = " + NumberText(response.epsilon_squared) + ", c = " + NumberText(response.scale) +
         ", a = " + list(response.reflection_zeros) + ", b = " + list(response.notches) + " rad/s";
}

}  // namespace vornel::synthesis
