// SPDX-License-Identifier: GPL-3.0-or-later
#include "synthesis/coupled_resonator.h"

#include <cmath>
#include <string>
#include <utility>

#include "synthesis/number_text.h"

namespace vornel::synthesis {
namespace {

tl::unexpected<Error> Refuse(Failure failure, std::string message) {
  return tl::unexpected(SynthesisFailure(failure, std::move(message)));
}

bool Positive(double x) { return std::isfinite(x) && x > 0; }

// An end network: the capacitors that bring a termination to the end
// resonator, and the capacitance it adds there at ω0.
struct EndNetwork {
  double series = 0;  // farads, from the termination (or the tap) to the resonator's top
  double shunt = 0;   // farads, across the termination: the divider's lower capacitor; 0 for a series capacitor
  double added = 0;   // farads, the capacitance it shows across the resonator at ω0
};

// A series capacitor Cs with reactance X = 1/(ω0·Cs) before R: the admittance
// 1/(R − jX) = (R + jX)/(R² + X²) is R·(1 + (X/R)²) in parallel with
// X/(ω0·(R² + X²)) farads. Its parallel resistance is Rp = Qe·ω0·L when
// X = R·√(Rp/R − 1), which needs Rp > R.
Expected<EndNetwork> SeriesEnd(const char* end, double r, double rp, double w0) {
  if (!(rp > r)) {
    return Refuse(Failure::ResonatorsNotRealisable,
                  std::string("the series capacitor at the ") + end + " cannot match " + NumberText(r) +
                      " ohms: Qe·ω0·L comes out at " + NumberText(rp) +
                      " ohms, which must be above it (use a larger inductance or the tapped divider)");
  }
  const double x = r * std::sqrt(rp / r - 1);
  return EndNetwork{1 / (w0 * x), 0, x / (w0 * (r * r + x * x))};
}

// A divider with R across its lower capacitor Ct (q = ω0·Ct·R) and Cc to the
// resonator: R ∥ Ct is R/(1 + q²) − j·q·R/(1 + q²) in series form. The
// target, Rp in parallel with Cp, is Rs − j·Xs in series form, Rs = G/|Y|²,
// Xs = B/|Y|², with Y = G + jB = 1/Rp + j·ω0·Cp. Equal real parts give
// q² = R/Rs − 1, which needs R > Rs; equal reactances leave 1/(ω0·Cc) =
// Xs − q·R/(1 + q²) = Xs − q·Rs, which must be positive.
Expected<EndNetwork> TappedEnd(const char* end, double r, double rp, double cp, double w0) {
  const double g = 1 / rp, b = w0 * cp;
  const double y2 = g * g + b * b;
  const double rs = g / y2, xs = b / y2;
  if (!(r > rs)) {
    return Refuse(Failure::ResonatorsNotRealisable,
                  std::string("the tapped divider at the ") + end + " cannot match " + NumberText(r) +
                      " ohms: the termination must be above " + NumberText(rs) +
                      " ohms, the series resistance of the loaded resonator");
  }
  const double q = std::sqrt(r / rs - 1);
  const double xc = xs - q * rs;
  if (!(xc > 0)) {
    return Refuse(Failure::ResonatorsNotRealisable,
                  std::string("the tapped divider at the ") + end + " cannot match " + NumberText(r) +
                      " ohms: its series capacitor's reactance comes out at " + NumberText(xc) +
                      " ohms (use a larger inductance or series-capacitor ends)");
  }
  return EndNetwork{1 / (w0 * xc), q / (w0 * r), cp};
}

// The refusal of resonator `i` (from 0) whose own capacitance comes out at `farads`.
tl::unexpected<Error> NonPositiveResonator(std::size_t i, double farads) {
  return Refuse(Failure::ResonatorsNotRealisable,
                "resonator " + std::to_string(i + 1) + "'s own capacitance comes out at " + NumberText(farads) +
                    " F, at or below zero (a narrower band or a smaller inductance gives less coupling)");
}

Branch Capacitor(Arm arm, double farads) { return Branch{arm, BranchKind::Capacitor, 0, farads}; }

}  // namespace

std::vector<double> CouplingGValues(const Prototype& prototype, Ladder ladder) {
  std::vector<double> g{1};
  g.insert(g.end(), prototype.g.begin(), prototype.g.end());
  const bool last_series = (ladder == Ladder::SeriesFirst) == (prototype.g.size() % 2 == 1);
  g.push_back(last_series ? 1 / prototype.load : prototype.load);
  return g;
}

Expected<CoupledResonatorFilter> DesignCoupledResonators(const CoupledResonatorParameters& p) {
  const std::size_t n = p.g.size() < 2 ? 0 : p.g.size() - 2;
  if (n < 2) {
    return Refuse(Failure::BandOutOfRange, "a coupled-resonator filter needs g0..g(n+1) of at least two resonators (got " +
                                               std::to_string(p.g.size()) + " values)");
  }
  for (std::size_t i = 0; i < p.g.size(); ++i) {
    if (!Positive(p.g[i])) {
      return Refuse(Failure::BandOutOfRange, "every g must be a positive finite number (g" + std::to_string(i) +
                                                 " is " + NumberText(p.g[i]) + ")");
    }
  }
  if (!Positive(p.lower) || !Positive(p.upper) || p.lower >= p.upper) {
    return Refuse(Failure::BandOutOfRange, "the band edges must be positive finite numbers, the lower below the upper (got " +
                                               NumberText(p.lower) + " and " + NumberText(p.upper) + " rad/s)");
  }
  if (!Positive(p.inductance)) {
    return Refuse(Failure::BandOutOfRange, "the resonators' inductance must be a positive finite number (got " +
                                               NumberText(p.inductance) + " H)");
  }
  if (!Positive(p.source_ohms) || !Positive(p.load_ohms)) {
    return Refuse(Failure::BandOutOfRange, "the source and load resistances must be positive finite numbers (got " +
                                               NumberText(p.source_ohms) + " and " + NumberText(p.load_ohms) + " ohms)");
  }

  CoupledResonatorFilter f;
  const double w0 = std::sqrt(p.lower) * std::sqrt(p.upper);
  const double fbw = (p.upper - p.lower) / w0;
  const double c0 = 1 / (w0 * w0 * p.inductance);
  f.centre = w0;
  f.fractional_bandwidth = fbw;
  f.resonator_capacitance = c0;
  f.source_q = p.g[0] * p.g[1] / fbw;
  f.load_q = p.g[n] * p.g[n + 1] / fbw;
  for (std::size_t i = 1; i < n; ++i) {
    f.couplings.push_back(fbw / std::sqrt(p.g[i] * p.g[i + 1]));
    f.coupling_capacitors.push_back(f.couplings.back() * c0);
  }

  // What each resonator's couplings take from C0.
  std::vector<double> left(n, c0);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    left[i] -= f.coupling_capacitors[i];
    left[i + 1] -= f.coupling_capacitors[i];
  }
  const double wl = w0 * p.inductance;
  const bool tapped = p.ends == EndCoupling::TappedCapacitor;
  const auto end_network = [&](const char* end, double r, double qe, double cp) -> Expected<EndNetwork> {
    if (tapped) return TappedEnd(end, r, qe * wl, cp, w0);
    return SeriesEnd(end, r, qe * wl, w0);
  };
  // A divider takes all that is left, so that must be positive before it is designed.
  for (const std::size_t i : {std::size_t{0}, n - 1}) {
    if (tapped && !(left[i] > 0)) {
      return NonPositiveResonator(i, left[i]);
    }
  }
  const Expected<EndNetwork> source = end_network("source", p.source_ohms, f.source_q, left[0]);
  if (!source) return tl::unexpected(source.error());
  const Expected<EndNetwork> load = end_network("load", p.load_ohms, f.load_q, left[n - 1]);
  if (!load) return tl::unexpected(load.error());
  left[0] -= source->added;
  left[n - 1] -= load->added;
  if (tapped) left[0] = left[n - 1] = 0;  // exactly, not the rounding of C − C
  for (std::size_t i = 0; i < n; ++i) {
    const bool divider_end = tapped && (i == 0 || i == n - 1);
    if (!divider_end && !(left[i] > 0)) {
      return NonPositiveResonator(i, left[i]);
    }
  }
  f.resonator_capacitors = left;

  const auto add_end = [&](const EndNetwork& e, bool at_source) {
    if (at_source && tapped) f.branches.push_back(Capacitor(Arm::Shunt, e.shunt));
    f.branches.push_back(Capacitor(Arm::Series, e.series));
    if (!at_source && tapped) f.branches.push_back(Capacitor(Arm::Shunt, e.shunt));
  };
  add_end(*source, true);
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) f.branches.push_back(Capacitor(Arm::Series, f.coupling_capacitors[i - 1]));
    f.branches.push_back(left[i] > 0 ? Branch{Arm::Shunt, BranchKind::ParallelLC, p.inductance, left[i]}
                                     : Branch{Arm::Shunt, BranchKind::Inductor, p.inductance, 0});
  }
  add_end(*load, false);
  return f;
}

}  // namespace vornel::synthesis
