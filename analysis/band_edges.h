// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The shape of a ladder's response and its band edges: where |S21|² has
// fallen a given number of dB below the level of its pass band.

#include <optional>

#include "analysis/ladder_circuit.h"
#include "base/expected.h"

namespace vornel::analysis {

// 10·log10 2: the half-power edge, as CutoffMhz measures it.
inline constexpr double kHalfPowerDb = 3.0102999566398120;

// Read from the ladder's parts, losses aside: whether some arm blocks DC (a
// series capacitor, a shunt inductor, …) and whether some arm blocks very high
// frequencies (a series inductor, a shunt capacitor, …).
enum class Shape {
  LowPass,   // passes DC, not very high frequencies
  HighPass,  // passes very high frequencies, not DC
  BandPass,  // passes neither
  BandStop,  // passes both (and stops a band between them)
};

// The shape of `ladder`, which need not be valid.
[[nodiscard]] Shape ShapeOf(const LadderCircuit& ladder);

// The edges of a ladder's pass band, MHz, at some level below its pass level,
// each found to better than 1e-12 relative:
//   LowPass:  upper, the lowest frequency at which the level has fallen from
//             its DC value (at 3.0103 dB, CutoffMhz);
//   HighPass: lower, the highest frequency at which it has fallen from its
//             limit at very high frequencies;
//   BandPass: lower and upper, the nearest on either side of the highest
//             level (found on a fine grid and refined) at which it has fallen
//             from that level;
//   BandStop: lower, the lowest frequency at which it has fallen from its DC
//             level, and upper, the highest (the stop band lies between).
struct BandEdges {
  Shape shape;
  double pass_db;  // the pass level, 10·log10|S21|² between the ladder's own ends
  std::optional<double> lower_mhz;
  std::optional<double> upper_mhz;

  friend bool operator==(const BandEdges&, const BandEdges&) = default;
};

// The ripple edges of `ladder`: the edges of the band over which |S21|²
// stays within `ripple_db` (> 0) of its highest level, found as EdgesMhz
// finds its edges, from the same starts, with the highest level as the pass
// level (pass_db) for every shape. An equal-ripple response (Chebyshev,
// elliptic) touches that level in its troughs: those are not edges; a
// trough deeper than the ripple (parts off their values) ends the band
// there. Fails as EdgesMhz does.
[[nodiscard]] Expected<BandEdges> RippleEdgesMhz(const LadderCircuit& ladder, double ripple_db);

// A stretch of the pass band, MHz, from ≥ 0 up to above it.
struct Passband {
  double from_mhz;
  double to_mhz;

  friend bool operator==(const Passband&, const Passband&) = default;
};

// The stretch of the pass band over which a ladder of these edges is judged
// (its group delay's variation, a plot's delay axis): from DC to the edge
// (low-pass), between the two edges (band-pass), one decade up from the
// edge (high-pass: its group delay keeps changing all the way, so a fixed
// span keeps trials comparable), and from DC to the lower edge (band-stop:
// the pass band below the stop band). Nullopt when an edge it needs is
// missing.
[[nodiscard]] std::optional<Passband> PassbandOf(const BandEdges& edges);

// The edges of `ladder` at `below_db` (> 0) under its pass level: kHalfPowerDb
// for the half-power edges, or for instance a Chebyshev ripple of 0.5 dB.
// Fails on an invalid ladder or level, or when the level never falls that far.
[[nodiscard]] Expected<BandEdges> EdgesMhz(const LadderCircuit& ladder,
                                           double below_db = kHalfPowerDb);

}  // namespace vornel::analysis
