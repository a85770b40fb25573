// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/step_response.h"

#include <Eigen/Dense>
#include <unsupported/Eigen/MatrixFunctions>
#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <vector>

#include "base/units.h"

namespace vornel::analysis {
namespace {

using Complex = std::complex<double>;

// The response is sampled out to where what is left of it cannot exceed this
// share of the final value.
constexpr double kTailShare = 1e-9;
// Sampling step: at most this fraction of 1/|λ| for the fastest mode (about
// 25 samples per period of the fastest ringing), and at most this share of
// the sampled span.
constexpr double kStepPerFastest = 0.25;
constexpr double kMinSamples = 512;
// Beyond this many samples the response rings too long to measure.
constexpr double kMaxSamples = 1 << 22;
// Modal sums whose terms are this much larger than the response itself lose
// too many digits to cancellation; such a model is solved densely.
constexpr double kMaxCancellation = 1e6;
// The widest spread of |λ| (fastest mode over slowest) whose slowest modes
// double precision still resolves to about 1e-6: eigenvalues carry an error
// near 1e-16 of the largest.
constexpr double kMaxSpread = 1e10;

// A two-terminal part between nodes a and b of the network, b = kGround for
// ground.
constexpr Eigen::Index kGround = -1;
struct Part {
  Eigen::Index a;
  Eigen::Index b;
  double value;  // µH, µF or ohms
  double r;      // an inductor's loss, ohms; 0 otherwise
};

// The ladder in nodal form, time in µs: with node voltages v, inductor
// currents i and the source voltage u,
//   Cn·v' = −G·v − Al·i + b·u,   L·i' = Alᵀ·v − R·i,   y = v[out].
// Node 0 lies behind the source resistance, each series arm adds a node,
// and a capacitor's ESR or an L-then-C pair adds one inside the arm.
struct Network {
  Eigen::Index nodes = 1;
  Eigen::Index out = 0;
  std::vector<Part> inductors;
  std::vector<Part> capacitors;
  std::vector<Part> resistors;  // the terminations among them

  Eigen::Index NewNode() { return nodes++; }
  void AddCapacitor(Eigen::Index a, Eigen::Index b, double uf, double esr) {
    if (esr > 0) {
      const Eigen::Index inside = NewNode();
      resistors.push_back({a, inside, esr, 0.0});
      a = inside;
    }
    capacitors.push_back({a, b, uf, 0.0});
  }
};

// The series resistance ωL/Q of an element's inductor, ohms.
double InductorLoss(const Element& e) {
  return e.q ? kTwoPi * e.q->mhz * e.value / e.q->q : 0.0;
}

Network MakeNetwork(const LadderCircuit& ladder) {
  using enum ElementType;
  Network net;
  net.resistors.push_back({0, kGround, ladder.source_ohms, 0.0});
  Eigen::Index node = 0;
  for (const Element& e : ladder.elements) {
    const Eigen::Index a = node;
    const Eigen::Index b = IsSeriesArm(e.type) ? net.NewNode() : kGround;
    const bool pair = HoldsInductor(e.type) && HoldsCapacitor(e.type);
    const double uf = (pair ? e.capacitance_pf : e.value) * kMicrofaradsPerPicofarad;
    const Part inductor{a, b, e.value, InductorLoss(e)};
    switch (e.type) {
      case SeriesInductor:
      case ShuntInductor: net.inductors.push_back(inductor); break;
      case SeriesCapacitor:
      case ShuntCapacitor: net.AddCapacitor(a, b, uf, e.esr_ohms); break;
      case SeriesResistor:
      case ShuntResistor: net.resistors.push_back({a, b, e.value, 0.0}); break;
      case SeriesParallelLC:
      case ShuntParallelLC:
        net.inductors.push_back(inductor);
        net.AddCapacitor(a, b, uf, e.esr_ohms);
        break;
      case SeriesSeriesLC:
      case ShuntSeriesLC: {
        const Eigen::Index inside = net.NewNode();
        net.inductors.push_back({a, inside, e.value, inductor.r});
        net.AddCapacitor(inside, b, uf, e.esr_ohms);
        break;
      }
    }
    node = IsSeriesArm(e.type) ? b : node;
  }
  net.out = node;
  net.resistors.push_back({node, kGround, ladder.load_ohms, 0.0});
  return net;
}

// Nodes joined into groups by parts, ground being node `nodes`.
class Groups {
 public:
  explicit Groups(Eigen::Index nodes) : root_(static_cast<std::size_t>(nodes + 1)), ground_(nodes) {
    for (std::size_t k = 0; k < root_.size(); ++k) root_[k] = static_cast<Eigen::Index>(k);
  }
  // Joins the ends of `p`; false when they were joined already (a loop).
  bool Join(const Part& p) {
    const Eigen::Index a = Find(p.a), b = Find(p.b);
    root_[static_cast<std::size_t>(a)] = b;
    return a != b;
  }
  Eigen::Index Find(Eigen::Index node) {
    std::size_t x = static_cast<std::size_t>(node == kGround ? ground_ : node);
    while (root_[x] != static_cast<Eigen::Index>(x)) x = static_cast<std::size_t>(root_[x] = root_[static_cast<std::size_t>(root_[x])]);
    return static_cast<Eigen::Index>(x);
  }

 private:
  std::vector<Eigen::Index> root_;
  Eigen::Index ground_;
};

// The groups of nodes that the chosen kinds of part join together but not
// to ground, as orthonormal columns (1/√size on a group's nodes). Through
// capacitors these are the directions in which no capacitor charges;
// through capacitors and resistors, the node sets that inductors alone join
// to the rest; through inductors and resistors, those that capacitors alone
// join to the rest.
Eigen::MatrixXd FloatingGroups(const Network& net, std::initializer_list<const std::vector<Part>*> kinds) {
  Groups groups(net.nodes);
  for (const std::vector<Part>* parts : kinds) {
    for (const Part& p : *parts) groups.Join(p);
  }
  const Eigen::Index ground = groups.Find(kGround);
  std::vector<Eigen::Index> column(static_cast<std::size_t>(net.nodes + 1), -1);
  Eigen::Index count = 0;
  for (Eigen::Index n = 0; n < net.nodes; ++n) {
    const auto r = static_cast<std::size_t>(groups.Find(n));
    if (static_cast<Eigen::Index>(r) != ground && column[r] < 0) column[r] = count++;
  }
  Eigen::MatrixXd out = Eigen::MatrixXd::Zero(net.nodes, count);
  for (Eigen::Index n = 0; n < net.nodes; ++n) {
    const Eigen::Index c = column[static_cast<std::size_t>(groups.Find(n))];
    if (c >= 0) out(n, c) = 1.0;
  }
  for (Eigen::Index c = 0; c < count; ++c) out.col(c).normalize();
  return out;
}

// Orthonormal columns spanning the vectors x with rows·x = 0, given that
// `rank` rows are independent.
Eigen::MatrixXd NullSpace(const Eigen::MatrixXd& rows, Eigen::Index rank) {
  const Eigen::Index n = rows.cols();
  if (rank == 0) return Eigen::MatrixXd::Identity(n, n);
  const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(rows.transpose());
  const Eigen::MatrixXd q = qr.householderQ() * Eigen::MatrixXd::Identity(n, n);
  return q.rightCols(n - rank);
}

// The state-space model x' = A·x + B·u, y = C·x + D·u, time in µs. States
// are scaled so that each holds √energy, which keeps A well balanced (its
// lossless part is skew-symmetric).
struct StateSpace {
  Eigen::MatrixXd a;
  Eigen::VectorXd b;
  Eigen::RowVectorXd c;
  double d;
};

// The regular state-space model of `net`. Cn is singular where nodes have
// no capacitance of their own (node 0, a series capacitor's far side in a
// high-pass): those directions are algebraic and solved for in terms of
// the states. Node sets that only inductors join to the rest tie their
// currents together (Kirchhoff's current law with nothing to store charge);
// node sets that only capacitors join to the rest keep their charge, and a
// loop of lossless inductors its flux, at 0 from the zero start: each such
// relation removes one state.
Expected<StateSpace> MakeStateSpace(const Network& net) {
  const Eigen::Index n = net.nodes;
  const auto nl = static_cast<Eigen::Index>(net.inductors.size());
  Eigen::MatrixXd cn = Eigen::MatrixXd::Zero(n, n);
  Eigen::MatrixXd g = Eigen::MatrixXd::Zero(n, n);
  Eigen::MatrixXd al = Eigen::MatrixXd::Zero(n, nl);
  Eigen::VectorXd l(nl), r(nl);
  const auto stamp = [](Eigen::MatrixXd& m, const Part& p, double x) {
    m(p.a, p.a) += x;
    if (p.b == kGround) return;
    m(p.b, p.b) += x;
    m(p.a, p.b) -= x;
    m(p.b, p.a) -= x;
  };
  for (const Part& p : net.capacitors) stamp(cn, p, p.value);
  for (const Part& p : net.resistors) stamp(g, p, 1 / p.value);
  for (Eigen::Index k = 0; k < nl; ++k) {
    const Part& p = net.inductors[static_cast<std::size_t>(k)];
    al(p.a, k) = 1;
    if (p.b != kGround) al(p.b, k) = -1;
    l[k] = p.value;
    r[k] = p.r;
  }
  Eigen::VectorXd b = Eigen::VectorXd::Zero(n);
  b[0] = 1 / net.resistors.front().value;

  // Cn = Q·diag(λ)·Qᵀ with its null space, whose size the network's shape
  // tells, in the first `algebraic` columns. A ladder whose capacitors all go
  // to ground (any low-pass) needs no eigensolver.
  const Eigen::Index algebraic = FloatingGroups(net, {&net.capacitors}).cols();
  Eigen::MatrixXd q(n, n);
  Eigen::VectorXd lambda(n);
  const bool diagonal = cn.isDiagonal(0.0);
  if (diagonal) {
    q.setZero();
    Eigen::Index next = 0;
    for (const bool empty : {true, false}) {
      for (Eigen::Index k = 0; k < n; ++k) {
        if ((cn(k, k) == 0) != empty) continue;
        q(k, next) = 1;
        lambda[next++] = cn(k, k);
      }
    }
  } else {
    const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eigen(cn);
    q = eigen.eigenvectors();
    lambda = eigen.eigenvalues();
  }
  const Eigen::Index held = n - algebraic;  // node directions with a capacitance
  if (!diagonal && held > 0 && !(lambda.tail(held).minCoeff() > 1e-12 * lambda.maxCoeff())) {
    return Fail("the ladder's capacitances lie too far apart for its step response");
  }
  const Eigen::MatrixXd q0 = q.leftCols(algebraic);

  // Charge kept by node sets that only capacitors join to the rest: the
  // held directions are restricted to where it stays 0.
  const Eigen::MatrixXd islands = FloatingGroups(net, {&net.inductors, &net.resistors});
  Eigen::MatrixXd vd = q.rightCols(held) * lambda.tail(held).cwiseSqrt().cwiseInverse().asDiagonal();
  if (islands.cols() > 0) vd = vd * NullSpace(islands.transpose() * cn * vd, islands.cols());

  // Inductor currents: tied by node sets that only inductors join to the
  // rest, and held at 0 flux around loops of lossless inductors.
  const Eigen::MatrixXd cutsets = FloatingGroups(net, {&net.capacitors, &net.resistors});
  std::vector<Eigen::Index> lossless;
  bool loop = false;  // found cheaply first: a low-pass has none
  Groups joined(n);
  for (Eigen::Index k = 0; k < nl; ++k) {
    if (r[k] != 0) continue;
    lossless.push_back(k);
    loop = !joined.Join(net.inductors[static_cast<std::size_t>(k)]) || loop;
  }
  Eigen::MatrixXd loops(nl, 0);
  if (loop) {
    const Eigen::FullPivLU<Eigen::MatrixXd> lu(al(Eigen::all, lossless));
    if (lu.dimensionOfKernel() > 0) {
      const Eigen::MatrixXd kernel = lu.kernel();
      loops = Eigen::MatrixXd::Zero(nl, kernel.cols());
      loops(lossless, Eigen::all) = kernel;
    }
  }
  // i = ti·ξ with the inductors' energy ½·iᵀ·L·i = ½·|ξ|².
  Eigen::MatrixXd ti;
  if (cutsets.cols() + loops.cols() == 0) {
    ti = l.cwiseSqrt().cwiseInverse().asDiagonal();
  } else {
    Eigen::MatrixXd ties(cutsets.cols() + loops.cols(), nl);
    ties.topRows(cutsets.cols()) = cutsets.transpose() * al;
    ties.bottomRows(loops.cols()) = (l.asDiagonal() * loops).transpose();
    const Eigen::MatrixXd free = NullSpace(ties, ties.rows());
    const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> mass(free.transpose() * l.asDiagonal() * free);
    if (mass.info() != Eigen::Success || !(mass.eigenvalues().minCoeff() > 0)) {
      return Fail("the ladder's inductances lie too far apart for its step response");
    }
    ti = free * mass.eigenvectors() * mass.eigenvalues().cwiseSqrt().cwiseInverse().asDiagonal();
  }

  // Node voltages in terms of the states and the source: v = vx·x + vu·u.
  // The algebraic directions follow from their rows of Kirchhoff's current
  // law; where inductors alone join a node set to the rest those rows leave
  // its common voltage free, and as it drives nothing it is set to 0 by
  // adding the set's direction to the matrix.
  const Eigen::Index nc = vd.cols();
  const Eigen::Index states = nc + ti.cols();
  Eigen::MatrixXd vx = Eigen::MatrixXd::Zero(n, states);
  Eigen::MatrixXd ix = Eigen::MatrixXd::Zero(nl, states);
  vx.leftCols(nc) = vd;
  ix.rightCols(ti.cols()) = ti;
  Eigen::VectorXd vu = Eigen::VectorXd::Zero(n);
  if (algebraic > 0) {
    const Eigen::MatrixXd free_common = q0.transpose() * cutsets;
    const Eigen::MatrixXd h = q0.transpose() * g * q0 + free_common * free_common.transpose();
    const Eigen::PartialPivLU<Eigen::MatrixXd> h_lu(h);
    const Eigen::MatrixXd wx = h_lu.solve(-q0.transpose() * (g * vx + al * ix));
    const Eigen::VectorXd wu = h_lu.solve(q0.transpose() * b);
    vx += q0 * wx;
    vu = q0 * wu;
  }

  StateSpace ss{Eigen::MatrixXd(states, states), Eigen::VectorXd(states), vx.row(net.out), vu[net.out]};
  ss.a.topRows(nc) = vd.transpose() * (-g * vx - al * ix);
  ss.a.bottomRows(ti.cols()) = ti.transpose() * (al.transpose() * vx - r.asDiagonal() * ix);
  ss.b.head(nc) = vd.transpose() * (b - g * vu);
  ss.b.tail(ti.cols()) = ti.transpose() * (al.transpose() * vu);
  // Inductor states first: the eigensolver's rounding depends on the order,
  // and in this one a low-pass ladder's model is what it always was.
  Eigen::PermutationMatrix<Eigen::Dynamic> order(states);
  for (Eigen::Index k = 0; k < states; ++k) order.indices()[k] = k < nc ? ti.cols() + k : k - nc;
  ss.a = order * ss.a * order.transpose();
  ss.b = order * ss.b;
  ss.c = ss.c * order.transpose();
  return ss;
}

// The load voltage once settled: at DC each arm is a resistance, open when a
// capacitor lies in its path, and a lossless inductor a short.
double SettledVolts(const LadderCircuit& ladder) {
  using enum ElementType;
  constexpr double kOpen = std::numeric_limits<double>::infinity();
  double z = ladder.load_ohms;  // looking from a node towards the load
  double gain = 1;              // load voltage over that node's
  for (auto e = ladder.elements.rbegin(); e != ladder.elements.rend(); ++e) {
    double arm = kOpen;
    if (!HoldsCapacitor(e->type) || e->type == SeriesParallelLC || e->type == ShuntParallelLC) {
      arm = HoldsInductor(e->type) ? InductorLoss(*e) : e->value;
    }
    if (IsSeriesArm(e->type)) {
      if (arm == kOpen) return 0.0;
      gain *= z / (z + arm);
      z += arm;
    } else if (arm == 0) {
      return 0.0;
    } else if (arm != kOpen) {
      z = z * arm / (z + arm);
    }
  }
  return gain * z / (z + ladder.source_ohms);
}

// A function of time with its derivative.
struct Sloped {
  double value;
  double slope;
};

// A root of f on [lo, hi], where f(lo) and f(hi) differ in sign (or one is
// 0): Newton steps, with bisection whenever a step would leave the bracket,
// down to the last bits.
double Root(const std::function<Sloped(double)>& f, double lo, double hi) {
  const bool rising = f(lo).value < f(hi).value;
  double t = lo + (hi - lo) / 2;
  for (int i = 0; i < 200; ++i) {
    const Sloped here = f(t);
    if (here.value == 0) return t;
    ((here.value < 0) == rising ? lo : hi) = t;
    double next = t - here.value / here.slope;
    const bool inside = next > lo && next < hi;
    // A step within the last bits has found the root even when it rounds
    // onto t, which has just become an end of the bracket: bisecting from
    // there would only walk back to t, a bit at a time.
    if (std::abs(next - t) <= 1e-15 * std::abs(t)) return inside ? next : t;
    if (!inside) next = lo + (hi - lo) / 2;
    if (hi - lo <= 1e-15 * hi) return next;
    t = next;
  }
  return t;
}

// The maximum of f on [lo, hi] as (time, value): where the slope turns from
// rising to falling, else at an end.
std::pair<double, double> Maximum(const std::function<Sloped(double)>& value,
                                  const std::function<Sloped(double)>& slope, double lo, double hi) {
  std::pair<double, double> best{lo, value(lo).value};
  const double at_hi = value(hi).value;
  if (at_hi > best.second) best = {hi, at_hi};
  if (slope(lo).value > 0 && slope(hi).value < 0) {
    const double t = Root(slope, lo, hi);
    const double v = value(t).value;
    if (v > best.second) best = {t, v};
  }
  return best;
}

// Success when every pole lies in the left half-plane and their sizes are
// within kMaxSpread of each other, as for any ladder between two resistances
// that double precision can resolve; else why not.
Status CheckPoles(std::span<const Complex> poles) {
  double fastest = 0;
  double slowest = std::numeric_limits<double>::infinity();
  for (const Complex& p : poles) {
    if (!(p.real() < 0) || !std::isfinite(std::abs(p))) {
      return Fail("the ladder's values lie too far apart for its step response");
    }
    fastest = std::max(fastest, std::abs(p));
    slowest = std::min(slowest, std::abs(p));
  }
  if (fastest > kMaxSpread * slowest) {
    return Fail("the ladder's time constants lie more than 1e10 apart, too far for its step response");
  }
  return {};
}

}  // namespace

Expected<StepResponse> StepResponse::Of(const LadderCircuit& ladder) {
  if (Status valid = Validate(ladder); !valid) return tl::unexpected(valid.error());
  const Expected<StateSpace> model = MakeStateSpace(MakeNetwork(ladder));
  if (!model) return tl::unexpected(model.error());
  const StateSpace& ss = *model;

  StepResponse step;
  step.final_ = SettledVolts(ladder);
  if (!ss.a.allFinite() || !ss.b.allFinite() || !ss.c.allFinite() || !std::isfinite(ss.d) ||
      !std::isfinite(step.final_)) {
    return Fail("the ladder's values lie beyond the range of the step response");
  }
  // Resistors only: the load voltage steps straight to its final value.
  if (ss.a.rows() == 0) return step;

  // z0 = x(0) − x(∞) = A⁻¹·B, so that y(t) − final = C·e^{A·t}·z0.
  const Eigen::PartialPivLU<Eigen::MatrixXd> a_lu(ss.a);
  const Eigen::VectorXd z0 = a_lu.solve(ss.b);
  if (!z0.allFinite()) return Fail("the step response of this ladder has no final value");

  const Eigen::EigenSolver<Eigen::MatrixXd> eigen(ss.a);
  if (eigen.info() == Eigen::Success) {
    const Eigen::MatrixXcd& vectors = eigen.eigenvectors();
    const Eigen::PartialPivLU<Eigen::MatrixXcd> v_lu(vectors);
    const Eigen::VectorXcd w = v_lu.solve(z0.cast<Complex>());
    const Eigen::RowVectorXcd cv = ss.c.cast<Complex>() * vectors;
    double size = 0;
    for (Eigen::Index k = 0; k < w.size(); ++k) {
      step.poles_.push_back(eigen.eigenvalues()[k]);
      step.residues_.push_back(cv[k] * w[k]);
      size += std::abs(step.residues_.back());
    }
    const double reach = std::abs(step.final_) + (ss.c.cwiseAbs() * z0.cwiseAbs()).value();
    const bool exact = std::isfinite(size) && size <= kMaxCancellation * reach &&
                       (vectors * w - z0.cast<Complex>()).norm() <= 1e-9 * z0.norm();
    if (Status poles = CheckPoles(step.poles_); !poles) return tl::unexpected(poles.error());
    if (exact) return step;
    step.residues_.clear();
  }
  // Modes too close to tell apart (a critically damped section, say): keep
  // the matrices and use the matrix exponential instead.
  step.order_ = static_cast<std::size_t>(ss.a.rows());
  for (Eigen::Index r = 0; r < ss.a.rows(); ++r) {
    for (Eigen::Index c = 0; c < ss.a.cols(); ++c) step.a_.push_back(ss.a(r, c));
    step.out_.push_back(ss.c[r]);
    step.z0_.push_back(z0[r]);
  }
  if (step.poles_.empty()) {
    const Eigen::VectorXcd poles = ss.a.eigenvalues();
    step.poles_.assign(poles.begin(), poles.end());
    if (Status poles = CheckPoles(step.poles_); !poles) return tl::unexpected(poles.error());
  }
  return step;
}

StepResponse::Local StepResponse::Deviation(double us) const {
  Local out{0.0, 0.0, 0.0};
  if (a_.empty()) {
    for (std::size_t k = 0; k < poles_.size(); ++k) {
      const Complex term = residues_[k] * std::exp(poles_[k] * us);
      out.value += term.real();
      out.slope += (term * poles_[k]).real();
      out.bend += (term * poles_[k] * poles_[k]).real();
    }
    return out;
  }
  const auto n = static_cast<Eigen::Index>(order_);
  const Eigen::Map<const Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>>
      a(a_.data(), n, n);
  const Eigen::Map<const Eigen::RowVectorXd> row(out_.data(), n);
  const Eigen::Map<const Eigen::VectorXd> z0(z0_.data(), n);
  const Eigen::VectorXd z = (a * us).exp() * z0;
  const Eigen::VectorXd az = a * z;
  out.value = (row * z).value();
  out.slope = (row * az).value();
  out.bend = (row * (a * az)).value();
  return out;
}

double StepResponse::VoltsAt(double ns) const {
  if (!(ns >= 0)) return 0.0;
  return final_ + Deviation(ns / kNanosecondsPerMicrosecond).value;
}

void StepResponse::VoltsOnGrid(double first_ns, double step_ns, std::span<double> volts) const {
  if (!a_.empty() || !(first_ns >= 0)) {
    for (std::size_t i = 0; i < volts.size(); ++i) volts[i] = VoltsAt(first_ns + step_ns * static_cast<double>(i));
    return;
  }
  std::fill(volts.begin(), volts.end(), final_);
  const double t0 = first_ns / kNanosecondsPerMicrosecond;
  const double dt = step_ns / kNanosecondsPerMicrosecond;
  for (std::size_t k = 0; k < poles_.size(); ++k) {
    // A conjugate pair, which the eigensolver gives side by side, adds up to
    // the real part of one mode with the pair's residues combined:
    // Re(c·e^{λt}) + Re(c'·e^{λ̄t}) = Re((c + conj c')·e^{λt}).
    const Complex pole = poles_[k];
    Complex residue = residues_[k];
    if (k + 1 < poles_.size() && pole.imag() != 0 && poles_[k + 1] == std::conj(pole)) {
      residue += std::conj(residues_[++k]);
    }
    const Complex term = residue * std::exp(pole * t0);
    const Complex factor = std::exp(pole * dt);
    // Each sample advances the mode by one constant factor, in real
    // arithmetic.
    double re = term.real();
    double im = term.imag();
    const double fr = factor.real();
    const double fi = factor.imag();
    for (double& v : volts) {
      v += re;
      const double next = re * fr - im * fi;
      im = re * fi + im * fr;
      re = next;
    }
  }
}

std::vector<double> StepResponse::Volts(std::span<const double> ns) const {
  std::vector<double> out;
  out.reserve(ns.size());
  for (const double t : ns) out.push_back(VoltsAt(t));
  return out;
}

// Samples y(t) − final at t = i·dt, a block at a time, together with
//   tail[i]:  a bound on |y(t) − final| for every t ≥ t_i, and
//   slack[i]: a bound on how far the curve can rise above the straight lines
//             through samples i − 1, i and i + 1, |y''|·dt²/8.
// In modal form each mode advances by one constant factor per step and both
// bounds shrink as the modes decay; in dense form the state advances by the
// matrix exponential of one step and the bounds stay fixed.
class StepResponse::Sampler {
 public:
  Sampler(const StepResponse& step, double dt, double reach, double fastest) : step_(step), dt_(dt) {
    if (step.a_.empty()) {
      for (std::size_t k = 0; k < step.poles_.size(); ++k) {
        const Complex factor = std::exp(step.poles_[k] * dt);
        const double size = std::abs(step.residues_[k]);
        modes_.push_back({step.residues_[k].real(), step.residues_[k].imag(), factor.real(),
                          factor.imag(), size, std::exp(step.poles_[k].real() * dt),
                          std::norm(step.poles_[k]) * dt * dt / 8, size});
      }
      return;
    }
    const auto n = static_cast<Eigen::Index>(step.order_);
    const Eigen::Map<const Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>>
        a(step.a_.data(), n, n);
    advance_ = (a * dt).exp();
    state_ = Eigen::Map<const Eigen::VectorXd>(step.z0_.data(), n);
    fixed_slack_ = reach * fastest * fastest * static_cast<double>(n) * dt * dt / 8;
  }

  // Appends samples until there are `wanted`.
  void ExtendTo(std::size_t wanted) {
    const std::size_t from = dev.size();
    if (wanted <= from) return;
    dev.resize(wanted, 0.0);
    tail.resize(wanted, 0.0);
    slack.resize(wanted, 0.0);
    if (step_.a_.empty()) {
      for (Mode& m : modes_) {
        for (std::size_t i = from; i < wanted; ++i) {
          dev[i] += m.re;
          tail[i] += m.size;
          slack[i] += m.previous * m.bend;  // at the sample before: the larger
          const double re = m.re * m.fr - m.im * m.fi;
          m.im = m.re * m.fi + m.im * m.fr;
          m.re = re;
          m.previous = m.size;
          m.size *= m.decay;
        }
      }
      return;
    }
    const Eigen::Map<const Eigen::RowVectorXd> row(step_.out_.data(), state_.size());
    for (std::size_t i = from; i < wanted; ++i) {
      dev[i] = (row * state_).value();
      tail[i] = std::numeric_limits<double>::infinity();
      slack[i] = fixed_slack_;
      state_ = advance_ * state_;
    }
  }

  [[nodiscard]] double Time(std::size_t i) const { return static_cast<double>(i) * dt_; }

  std::vector<double> dev, tail, slack;

 private:
  struct Mode {
    double re, im;    // the term c·e^{λ·t} at the next sample
    double fr, fi;    // e^{λ·dt}
    double size;      // |c|·e^{Re λ·t}
    double decay;     // e^{Re λ·dt}
    double bend;      // |λ|²·dt²/8
    double previous;  // size at the sample before
  };
  const StepResponse& step_;
  double dt_;
  std::vector<Mode> modes_;
  Eigen::MatrixXd advance_;
  Eigen::VectorXd state_;
  double fixed_slack_ = 0;
};

Expected<StepMetrics> StepResponse::Metrics() const { return Measure(true); }

Expected<double> StepResponse::OvershootPercent() const {
  const Expected<StepMetrics> m = Measure(false);
  if (!m) return tl::unexpected(m.error());
  return m->overshoot_percent;
}

Expected<StepMetrics> StepResponse::Measure(bool all) const {
  if (final_ == 0) {
    return Fail("the ladder blocks DC: its step response settles to 0 V, so it has no overshoot, "
                "rise or settling time in shares of a final value");
  }
  if (poles_.empty()) return StepMetrics{final_, 0.0, std::nullopt, 0.0, 0.0};
  double slowest = -std::numeric_limits<double>::infinity();  // largest real part
  double fastest = 0;                                          // largest |λ|
  for (const Complex& p : poles_) {
    slowest = std::max(slowest, p.real());
    fastest = std::max(fastest, std::abs(p));
  }
  if (!(slowest < -1e-12 * fastest) || !std::isfinite(fastest)) {
    return Fail("the step response never settles");
  }

  // The longest span sampled: beyond it the deviation stays under
  // kTailShare of the final value. In modal form the bound Σ|c_k|·e^{Re λ_k·t}
  // is exact; in dense form the slowest mode's decay is given a generous
  // margin. Sampling usually stops long before.
  const double target = kTailShare * std::abs(final_);
  double span = 1 / -slowest;
  double reach = 0;  // dense form: a bound on |y − final|
  if (a_.empty()) {
    const auto tail = [&](double t) {
      double sum = 0;
      for (std::size_t k = 0; k < poles_.size(); ++k) {
        sum += std::abs(residues_[k]) * std::exp(poles_[k].real() * t);
      }
      return sum;
    };
    while (tail(span) > target && span < kMaxSamples / fastest) span *= 1.25;
  } else {
    double z0 = 0, out = 0;
    for (std::size_t k = 0; k < order_; ++k) {
      z0 += std::abs(z0_[k]);
      out += std::abs(out_[k]);
    }
    reach = z0 * out + std::abs(final_);
    span = 2 * (std::log(reach / target) + 2 * std::log(1.0 + static_cast<double>(order_))) /
           -slowest;
  }
  const double dt = std::min(span / kMinSamples, kStepPerFastest / fastest);
  const double samples = std::ceil(span / dt) + 1;
  if (!(samples <= kMaxSamples)) return Fail("the step response rings too long to measure");
  const auto count = static_cast<std::size_t>(samples);

  Sampler s(*this, dt, reach, fastest);
  const auto deviation = [this](double level, double sign) {
    return [this, level, sign](double t) {
      const Local l = Deviation(t);
      return Sloped{sign * l.value - level, sign * l.slope};
    };
  };
  const auto slope = [this](double sign) {
    return [this, sign](double t) {
      const Local l = Deviation(t);
      return Sloped{sign * l.slope, sign * l.bend};
    };
  };

  StepMetrics m{final_, 0.0, std::nullopt, 0.0, 0.0};
  double best = 0;  // highest deviation found so far
  const double band = 0.01 * std::abs(final_);
  const double level10 = -0.9 * final_;  // 10 % and 90 % of the final value, as deviations
  const double level90 = -0.1 * final_;
  std::optional<double> t10, t90;
  // The last excursion outside the ±1 % band: the interval the band is
  // crossed in for the last time, and the sign of the excursion.
  double out_from = 0, out_to = 0, out_sign = 1;
  bool ever_out = false;

  constexpr std::size_t kBlock = 256;
  for (std::size_t i = 0; i < count; ++i) {
    if (i + 1 >= s.dev.size()) s.ExtendTo(std::min(count, s.dev.size() + kBlock));
    const std::vector<double>& dev = s.dev;
    const bool has_next = i + 1 < count;
    const double before = i > 0 ? s.Time(i - 1) : 0.0;
    const double after = has_next ? s.Time(i + 1) : s.Time(i);

    // Overshoot: each sampled local maximum that could top the best so far.
    const bool local = (i == 0 || dev[i] >= dev[i - 1]) && (!has_next || dev[i] >= dev[i + 1]);
    if (local && dev[i] + s.slack[i] > best) {
      const auto [t, v] = Maximum(deviation(0, 1), slope(1), before, after);
      if (v > best) {
        best = v;
        m.overshoot_percent = v / final_ * 100;
        m.peak_ns = t * kNanosecondsPerMicrosecond;
      }
    }
    if (!all) {
      if (s.tail[i] <= best) break;
      continue;
    }

    // Rise: the first samples at or above 10 % and 90 %, then the crossing
    // between each and the sample before it.
    for (auto [level, found] : {std::pair{level10, &t10}, std::pair{level90, &t90}}) {
      if (*found || dev[i] < level) continue;
      *found = i == 0 ? 0.0 : Root(deviation(level, 1), before, s.Time(i));
    }

    // Settling: a sample outside the band, or a peak of |deviation| between
    // samples that reaches outside it.
    const double e = std::abs(dev[i]);
    const double sign = dev[i] < 0 ? -1 : 1;
    if (e > band) {
      out_from = s.Time(i);
      out_to = after;
      out_sign = sign;
      ever_out = true;
    } else if (i > 0 && has_next && e >= std::abs(dev[i - 1]) && e >= std::abs(dev[i + 1]) &&
               e >= band - s.slack[i]) {
      const auto [t, v] = Maximum(deviation(0, sign), slope(sign), before, after);
      if (v > band) {
        out_from = t;
        out_to = after;
        out_sign = sign;
        ever_out = true;
      }
    }

    // Nothing later can change any figure.
    if (t90 && s.tail[i] <= best && s.tail[i] <= band) break;
  }
  if (!all) return m;

  m.rise_ns = (t90.value_or(s.Time(count - 1)) - t10.value_or(0.0)) * kNanosecondsPerMicrosecond;
  if (ever_out) {
    const double t = out_to > out_from ? Root(deviation(band, out_sign), out_from, out_to) : out_from;
    m.settling_ns = t * kNanosecondsPerMicrosecond;
  }
  return m;
}

}  // namespace vornel::analysis
