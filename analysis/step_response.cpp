// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/step_response.h"

#include <Eigen/Dense>
#include <unsupported/Eigen/MatrixFunctions>
#include <algorithm>
#include <cmath>
#include <functional>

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

// A series branch between nodes k and k + 1: inductors in a row add up.
struct Branch {
  double l;  // µH
  double r;  // ohms
};

// A capacitor with an ESR, from `node` to ground.
struct LossyCapacitor {
  std::size_t node;
  double c;    // µF
  double esr;  // ohms
};

// The ladder as nodes joined by series branches. Capacitors without ESR at
// one node act as one capacitor whose voltage is the node's voltage.
struct Topology {
  std::vector<Branch> branches;  // branch k joins node k and node k + 1
  std::vector<double> ideal_c;   // per node, µF; 0 when none
  std::vector<double> lossy_g;   // per node, total conductance of its ESRs
  std::vector<LossyCapacitor> lossy;
  double rs;
  double rl;

  [[nodiscard]] std::size_t Nodes() const { return ideal_c.size(); }
};

Topology MakeTopology(const LadderCircuit& ladder) {
  Topology t{{}, {0.0}, {0.0}, {}, ladder.source_ohms, ladder.load_ohms};
  bool after_series = false;  // the current node has only a series element so far
  for (const Element& e : ladder.elements) {
    if (e.type == ElementType::SeriesInductor) {
      if (after_series) {
        t.branches.back().l += e.value;
        t.branches.back().r += LossOhms(e);
      } else {
        t.branches.push_back({e.value, LossOhms(e)});
        t.ideal_c.push_back(0.0);
        t.lossy_g.push_back(0.0);
      }
      after_series = true;
      continue;
    }
    after_series = false;
    const std::size_t node = t.Nodes() - 1;
    const double c = e.value * kMicrofaradsPerPicofarad;
    if (e.esr_ohms == 0.0) {
      t.ideal_c[node] += c;
    } else {
      t.lossy.push_back({node, c, e.esr_ohms});
      t.lossy_g[node] += 1 / e.esr_ohms;
    }
  }
  return t;
}

// The state-space model x' = A·x + B·u, y = C·x + D·u, time in µs. States are
// scaled by √L and √C so that each holds √energy, which keeps A well balanced
// (its lossless part is skew-symmetric).
struct StateSpace {
  Eigen::MatrixXd a;
  Eigen::VectorXd b;
  Eigen::RowVectorXd c;
  double d;
};

StateSpace MakeStateSpace(const Topology& t) {
  const std::size_t nodes = t.Nodes();
  const std::size_t last = nodes - 1;
  // State layout: branch currents, then ideal-capacitor node voltages, then
  // lossy-capacitor voltages.
  std::vector<double> scale;
  std::vector<std::ptrdiff_t> node_state(nodes, -1);
  for (const Branch& b : t.branches) scale.push_back(std::sqrt(b.l));
  for (std::size_t k = 0; k < nodes; ++k) {
    if (t.ideal_c[k] > 0) {
      node_state[k] = static_cast<std::ptrdiff_t>(scale.size());
      scale.push_back(std::sqrt(t.ideal_c[k]));
    }
  }
  const std::size_t first_lossy = scale.size();
  for (const LossyCapacitor& lc : t.lossy) scale.push_back(std::sqrt(lc.c));
  const std::size_t n = scale.size();

  // One evaluation of the (linear) equations at state x and input u.
  std::vector<double> v(nodes), inject(nodes);
  const auto evaluate = [&](const Eigen::VectorXd& x, double u, Eigen::VectorXd& dx, double& y) {
    const auto state = [&](std::size_t s) { return x[static_cast<Eigen::Index>(s)] / scale[s]; };
    std::fill(inject.begin(), inject.end(), 0.0);
    inject[0] += u / t.rs;
    for (std::size_t k = 0; k < t.branches.size(); ++k) {
      inject[k] -= state(k);
      inject[k + 1] += state(k);
    }
    for (std::size_t j = 0; j < t.lossy.size(); ++j) {
      inject[t.lossy[j].node] += state(first_lossy + j) / t.lossy[j].esr;
    }
    for (std::size_t k = 0; k < nodes; ++k) {
      const double g = (k == 0 ? 1 / t.rs : 0.0) + (k == last ? 1 / t.rl : 0.0) + t.lossy_g[k];
      if (node_state[k] >= 0) {
        const auto s = static_cast<std::size_t>(node_state[k]);
        v[k] = state(s);
        dx[node_state[k]] = (inject[k] - g * v[k]) / t.ideal_c[k] * scale[s];
      } else {
        v[k] = inject[k] / g;
      }
    }
    for (std::size_t k = 0; k < t.branches.size(); ++k) {
      const Branch& b = t.branches[k];
      dx[static_cast<Eigen::Index>(k)] = (v[k] - v[k + 1] - b.r * state(k)) / b.l * scale[k];
    }
    for (std::size_t j = 0; j < t.lossy.size(); ++j) {
      const LossyCapacitor& lc = t.lossy[j];
      const std::size_t s = first_lossy + j;
      dx[static_cast<Eigen::Index>(s)] = (v[lc.node] - state(s)) / (lc.esr * lc.c) * scale[s];
    }
    y = v[last];
  };

  const auto size = static_cast<Eigen::Index>(n);
  StateSpace ss{Eigen::MatrixXd(size, size), Eigen::VectorXd(size), Eigen::RowVectorXd(size), 0.0};
  Eigen::VectorXd x = Eigen::VectorXd::Zero(size);
  Eigen::VectorXd dx(size);
  double y = 0;
  evaluate(x, 1.0, dx, y);
  ss.b = dx;
  ss.d = y;
  for (Eigen::Index j = 0; j < size; ++j) {
    x.setZero();
    x[j] = 1.0;
    evaluate(x, 0.0, dx, y);
    ss.a.col(j) = dx;
    ss.c[j] = y;
  }
  return ss;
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
    if (!(next > lo && next < hi)) next = lo + (hi - lo) / 2;
    if (std::abs(next - t) <= 1e-15 * std::abs(t) || hi - lo <= 1e-15 * hi) return next;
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
  const Topology topology = MakeTopology(ladder);
  const StateSpace ss = MakeStateSpace(topology);

  double series_r = 0;
  for (const Branch& b : topology.branches) series_r += b.r;
  StepResponse step;
  step.final_ = ladder.load_ohms / (ladder.source_ohms + series_r + ladder.load_ohms);
  if (!ss.a.allFinite() || !ss.b.allFinite() || !ss.c.allFinite() || !std::isfinite(step.final_)) {
    return Fail("the ladder's values lie beyond the range of the step response");
  }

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
