// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A narrow band-pass of capacitively coupled resonators ("top-C coupled"):
// n parallel LC resonators to ground, all with the same inductance L, each
// resonator's top joined to the next one's by a series capacitor, and each
// end resonator matched to its termination by a series capacitor or by a
// tapped capacitor divider.
//
// The design comes from a low-pass prototype's g0..g(n+1) through the
// coupling coefficients and external Q's of the band-pass of fractional
// bandwidth FBW = (ω2 − ω1)/ω0 about ω0 = √(ω1·ω2):
//   k(i,i+1) = FBW ÷ √(gi·g(i+1)),  Qe1 = g0·g1 ÷ FBW,  Qen = gn·g(n+1) ÷ FBW.
// Every resonator tunes to ω0 with C0 = 1/(ω0²·L) when its neighbours' tops
// are grounded: its coupling capacitors C(i,i+1) = k·C0 and the capacitance
// its end network shows at ω0 are taken from C0, and what is left is its own
// shunt capacitor. An end network turns the termination R into the parallel
// resistance Qe·ω0·L across the end resonator at ω0:
//   series capacitor Cs: R·(1 + 1/(ω0·Cs·R)²) = Qe·ω0·L, and it adds
//     Cs ÷ (1 + (ω0·Cs·R)²) to the resonator;
//   tapped divider, R across the shunt capacitor Ct and the series capacitor
//     Cc from the tap to the resonator's top: chosen so that at ω0 the
//     divider shows exactly Qe·ω0·L in parallel with all of the resonator's
//     capacitance that its couplings leave, so that the end resonator has no
//     capacitor of its own.
// The couplings are frequency-dependent, so the realised band is the
// prototype's only to first order in FBW: a third-order Butterworth design's
// half-power edges lie within 1 % of the bandwidth of the band asked for at
// a 2 % band, and 7 to 10 % off at a 20 % one.

#include <span>
#include <vector>

#include "base/expected.h"
#include "synthesis/branches.h"
#include "synthesis/prototype.h"

namespace vornel::synthesis {

// How each end resonator is matched to its termination.
enum class EndCoupling {
  SeriesCapacitor,  // a series capacitor from the termination to the resonator's top
  TappedCapacitor,  // the termination across the lower capacitor of a divider across the resonator
};

struct CoupledResonatorParameters {
  std::vector<double> g;    // g0..g(n+1), n ≥ 2: the low-pass prototype's values (CouplingGValues)
  double lower = 0;         // ω1, rad/s
  double upper = 0;         // ω2, rad/s
  double inductance = 0;    // L of every resonator, henries
  double source_ohms = 50;  // the termination at the first resonator
  double load_ohms = 50;    // the termination at the last resonator
  EndCoupling ends = EndCoupling::SeriesCapacitor;
};

// A realised filter with the figures it was designed from.
struct CoupledResonatorFilter {
  // From the source to the load: the end network (series capacitor; or shunt
  // then series capacitor of a divider), each resonator a shunt parallel LC
  // (a shunt inductor alone at a divider's end) with a series coupling
  // capacitor between neighbours, and the end network mirrored.
  std::vector<Branch> branches;
  double centre = 0;                          // ω0, rad/s
  double fractional_bandwidth = 0;            // FBW
  double resonator_capacitance = 0;           // C0 = 1/(ω0²·L), farads
  std::vector<double> couplings;              // k(i,i+1), n − 1 of them
  double source_q = 0;                        // Qe1
  double load_q = 0;                          // Qen
  std::vector<double> coupling_capacitors;    // C(i,i+1) = k·C0, farads
  std::vector<double> resonator_capacitors;   // each resonator's own shunt capacitor, farads (0 at a divider's end)
};

// g0..g(n+1) of `prototype` (realised as `ladder`) in the form the coupling
// formulas read: g0 = 1, and g(n+1) the load resistance ratio when gn is a
// shunt capacitor, its inverse, the load conductance, when gn is a series
// inductor.
[[nodiscard]] std::vector<double> CouplingGValues(const Prototype& prototype, Ladder ladder);

// The filter of `parameters`, or why there is none: fewer than two
// resonators, a g, band edge, inductance or resistance that is not a
// positive finite number, or edges out of order (BandOutOfRange); a
// termination that its series capacitor or divider cannot bring to
// Qe·ω0·L, or a resonator whose own capacitance comes out at or below zero,
// as for a wide band or too large an inductance (ResonatorsNotRealisable,
// naming the end or the resonator and the value).
[[nodiscard]] Expected<CoupledResonatorFilter> DesignCoupledResonators(const CoupledResonatorParameters& parameters);

}  // namespace vornel::synthesis
