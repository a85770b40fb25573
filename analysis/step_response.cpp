// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/step_response.h"

#include <Eigen/Dense>
#include <unsupported/Eigen/MatrixFunctions>
#include <algorithm>
#include <cmath>
#include <functional>

namespace vornel::analysis {
namespace {

using Complex = std::complex<double>;

constexpr double kMicrofaradsPerPicofarad = 1e-6;
constexpr double kNanosecondsPerMicrosecond = 1000;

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

// The maximum of f on [lo, hi] by golden-section search: (argmax, max).
std::pair<double, double> GoldenMaximum(const std::function<double(double)>& f, double lo,
                                        double hi) {
  constexpr double kInvPhi = 0.6180339887498949;
  double a = lo, b = hi;
  double x1 = b - kInvPhi * (b - a), x2 = a + kInvPhi * (b - a);
  double f1 = f(x1), f2 = f(x2);
  for (int i = 0; i < 80 && b - a > 1e-15 * std::max(std::abs(a), std::abs(b)); ++i) {
    if (f1 < f2) {
      a = x1;
      x1 = x2;
      f1 = f2;
      x2 = a + kInvPhi * (b - a);
      f2 = f(x2);
    } else {
      b = x2;
      x2 = x1;
      f2 = f1;
      x1 = b - kInvPhi * (b - a);
      f1 = f(x1);
    }
  }
  // The ends count too: the maximum may sit on one of them.
  std::pair<double, double> best = f1 > f2 ? std::pair{x1, f1} : std::pair{x2, f2};
  for (const double end : {lo, hi}) {
    const double fe = f(end);
    if (fe > best.second) best = {end, fe};
  }
  return best;
}

// A root of f on [lo, hi], where f(lo) and f(hi) differ in sign (or one is 0),
// by bisection down to the last bits.
double Bisect(const std::function<double(double)>& f, double lo, double hi) {
  const bool rising = f(lo) < f(hi);
  for (int i = 0; i < 200 && hi - lo > 1e-15 * hi; ++i) {
    const double mid = lo + (hi - lo) / 2;
    ((f(mid) < 0) == rising ? lo : hi) = mid;
  }
  return lo + (hi - lo) / 2;
}

}  // namespace

Result<StepResponse> StepResponse::Of(const LadderCircuit& ladder) {
  using Out = Result<StepResponse>;
  if (Status bad = Validate(ladder)) return Out::Fail(std::move(*bad));
  const Topology topology = MakeTopology(ladder);
  const StateSpace ss = MakeStateSpace(topology);

  double series_r = 0;
  for (const Branch& b : topology.branches) series_r += b.r;
  StepResponse step;
  step.final_ = ladder.load_ohms / (ladder.source_ohms + series_r + ladder.load_ohms);
  if (!ss.a.allFinite() || !ss.b.allFinite() || !ss.c.allFinite() || !std::isfinite(step.final_)) {
    return Out::Fail("the ladder's values lie beyond the range of the step response");
  }

  // z0 = x(0) − x(∞) = A⁻¹·B, so that y(t) − final = C·e^{A·t}·z0.
  const Eigen::PartialPivLU<Eigen::MatrixXd> a_lu(ss.a);
  const Eigen::VectorXd z0 = a_lu.solve(ss.b);
  if (!z0.allFinite()) return Out::Fail("the step response of this ladder has no final value");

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
    if (exact) return Out::Ok(std::move(step));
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
  }
  return Out::Ok(std::move(step));
}

double StepResponse::Deviation(double us) const {
  if (a_.empty()) {
    double sum = 0;
    for (std::size_t k = 0; k < poles_.size(); ++k) {
      sum += (residues_[k] * std::exp(poles_[k] * us)).real();
    }
    return sum;
  }
  const auto n = static_cast<Eigen::Index>(order_);
  const Eigen::Map<const Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>>
      a(a_.data(), n, n);
  const Eigen::Map<const Eigen::RowVectorXd> out(out_.data(), n);
  const Eigen::Map<const Eigen::VectorXd> z0(z0_.data(), n);
  const Eigen::MatrixXd e = (a * us).exp();
  return (out * e * z0).value();
}

void StepResponse::SampleDeviation(double dt_us, std::size_t count, std::vector<double>& out) const {
  out.assign(count, 0.0);
  if (a_.empty()) {
    // Each mode advances by one constant factor per step.
    for (std::size_t k = 0; k < poles_.size(); ++k) {
      const Complex factor = std::exp(poles_[k] * dt_us);
      Complex term = residues_[k];
      for (std::size_t i = 0; i < count; ++i) {
        out[i] += term.real();
        term *= factor;
      }
    }
    return;
  }
  const auto n = static_cast<Eigen::Index>(order_);
  const Eigen::Map<const Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>>
      a(a_.data(), n, n);
  const Eigen::Map<const Eigen::RowVectorXd> row(out_.data(), n);
  const Eigen::MatrixXd step = (a * dt_us).exp();
  Eigen::VectorXd z = Eigen::Map<const Eigen::VectorXd>(z0_.data(), n);
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = (row * z).value();
    z = step * z;
  }
}

double StepResponse::VoltsAt(double ns) const {
  if (!(ns >= 0)) return 0.0;
  return final_ + Deviation(ns / kNanosecondsPerMicrosecond);
}

std::vector<double> StepResponse::Volts(std::span<const double> ns) const {
  std::vector<double> out;
  out.reserve(ns.size());
  for (const double t : ns) out.push_back(VoltsAt(t));
  return out;
}

Result<StepMetrics> StepResponse::Metrics() const {
  using Out = Result<StepMetrics>;
  double slowest = -std::numeric_limits<double>::infinity();  // largest real part
  double fastest = 0;                                          // largest |λ|
  for (const Complex& p : poles_) {
    slowest = std::max(slowest, p.real());
    fastest = std::max(fastest, std::abs(p));
  }
  if (!(slowest < -1e-12 * fastest) || !std::isfinite(fastest)) {
    return Out::Fail("the step response never settles");
  }

  // The span to sample: beyond it the deviation stays under kTailShare of
  // the final value. In modal form the bound Σ|c_k|·e^{Re λ_k·t} is exact; in
  // dense form the slowest mode's decay is given a generous margin.
  const double target = kTailShare * std::abs(final_);
  double span = 1 / -slowest;
  double bend = 0;  // bound on |y''|, for the sampling margin
  if (a_.empty()) {
    const auto tail = [&](double t) {
      double sum = 0;
      for (std::size_t k = 0; k < poles_.size(); ++k) {
        sum += std::abs(residues_[k]) * std::exp(poles_[k].real() * t);
      }
      return sum;
    };
    while (tail(span) > target && span < kMaxSamples / fastest) span *= 1.25;
    for (std::size_t k = 0; k < poles_.size(); ++k) {
      bend += std::abs(residues_[k]) * std::norm(poles_[k]);
    }
  } else {
    double z0 = 0, out = 0;
    for (std::size_t k = 0; k < order_; ++k) {
      z0 += std::abs(z0_[k]);
      out += std::abs(out_[k]);
    }
    const double reach = z0 * out + std::abs(final_);
    span = 2 * (std::log(reach / target) + 2 * std::log(1.0 + static_cast<double>(order_))) /
           -slowest;
    bend = reach * fastest * fastest * static_cast<double>(order_);
  }
  const double dt = std::min(span / kMinSamples, kStepPerFastest / fastest);
  const double samples = std::ceil(span / dt) + 1;
  if (!(samples <= kMaxSamples)) return Out::Fail("the step response rings too long to measure");
  const auto count = static_cast<std::size_t>(samples);

  std::vector<double> dev;
  SampleDeviation(dt, count, dev);
  const auto time = [&](std::size_t i) { return static_cast<double>(i) * dt; };
  const auto deviation = [&](double t) { return Deviation(t); };
  // How far the true curve can stray from the straight line through two
  // samples: |y''|·dt²/8.
  const double margin = bend * dt * dt / 8;

  StepMetrics m{final_, 0.0, std::nullopt, 0.0, 0.0};

  // Overshoot: refine every sampled local maximum that could be the peak.
  const auto top = std::max_element(dev.begin(), dev.end());
  if (*top + margin > 0) {
    double best = -std::numeric_limits<double>::infinity();
    double best_t = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const bool local = (i == 0 || dev[i] >= dev[i - 1]) && (i + 1 == count || dev[i] >= dev[i + 1]);
      if (!local || dev[i] < *top - 2 * margin) continue;
      const auto [t, value] =
          GoldenMaximum(deviation, time(i == 0 ? 0 : i - 1), time(std::min(i + 1, count - 1)));
      if (value > best) {
        best = value;
        best_t = t;
      }
    }
    if (best > 0) {
      m.overshoot_percent = best / final_ * 100;
      m.peak_ns = best_t * kNanosecondsPerMicrosecond;
    }
  }

  // Rise time: the first samples at or above 10 % and 90 % of the final value,
  // then the crossing between each and the sample before it.
  const auto first_reaching = [&](double share) {
    const double level = (share - 1) * final_;  // as a deviation
    std::size_t i = 0;
    while (i < count && dev[i] < level) ++i;
    if (i == 0) return 0.0;
    if (i == count) return time(count - 1);
    return Bisect([&](double t) { return Deviation(t) - level; }, time(i - 1), time(i));
  };
  m.rise_ns = (first_reaching(0.9) - first_reaching(0.1)) * kNanosecondsPerMicrosecond;

  // Settling: from the end backwards, the last sample outside the ±1 % band,
  // or the last local peak of |deviation| that reaches outside it between
  // samples; the band is crossed for the last time just after it.
  const double band = 0.01 * std::abs(final_);
  const auto outside = [&](double t) { return std::abs(Deviation(t)) - band; };
  for (std::size_t i = count; i-- > 0;) {
    const double e = std::abs(dev[i]);
    if (e > band) {
      m.settling_ns = (i + 1 < count ? Bisect(outside, time(i), time(i + 1)) : time(i)) *
                      kNanosecondsPerMicrosecond;
      break;
    }
    const bool peak = i > 0 && i + 1 < count && e >= std::abs(dev[i - 1]) && e >= std::abs(dev[i + 1]);
    if (!peak || e < band - margin) continue;
    const auto [t, value] = GoldenMaximum([&](double s) { return std::abs(Deviation(s)); },
                                          time(i - 1), time(i + 1));
    if (value > band) {
      m.settling_ns = Bisect(outside, t, time(i + 1)) * kNanosecondsPerMicrosecond;
      break;
    }
  }
  return Out::Ok(m);
}

}  // namespace vornel::analysis
