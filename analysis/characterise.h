// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A ladder characterised once: its sweep, its step response and the figures
// read from them. The designer, its plots, the response window and every
// Monte Carlo trial all take their numbers from here.

#include <optional>
#include <span>
#include <vector>

#include "analysis/band_edges.h"
#include "analysis/ladder_circuit.h"
#include "analysis/response.h"
#include "analysis/step_response.h"
#include "base/expected.h"

namespace vornel::analysis {

// Points of the passband grid on which the group-delay variation is taken.
inline constexpr int kDelayPoints = 201;

// What a ladder's response comes to. A figure is missing when the ladder
// does not have it: no cut-off when the level never falls 3.0103 dB below
// its DC level (a capacitor ESR can hold it up; a ladder that blocks DC has
// none), no edges when the level never falls 3.0103 dB below its pass
// level, no step figures when the response does not settle.
struct Figures {
  std::optional<double> cutoff_mhz;          // as CutoffMhz
  std::optional<double> delay_variation_ns;  // max − min group delay over the passband grid
  std::optional<StepMetrics> step;           // overshoot, rise and settling
  std::optional<BandEdges> edges;            // as EdgesMhz at kHalfPowerDb, every one there
};

// The passband grid on which the group-delay variation is taken, when not
// given: the ladder's own PassbandOf its edges.
struct CharacteriseOptions {
  // The passband grid's stretch: from the ladder's own edges when none
  // (Monte Carlo holds every trial to the nominal ladder's).
  std::optional<Passband> passband;
  int delay_points = kDelayPoints;  // at least 2
};

struct Characterisation {
  Response sweep;                   // at the frequencies asked, between the ladder's own ends
  std::optional<StepResponse> step;  // the step response's model; none when it cannot be solved
  std::vector<double> step_volts;   // the load voltage at the times asked (empty without a model)
  Figures figures;
};

// `ladder` swept at `mhz` (each ≥ 0; may be empty), its step response
// sampled at `ns`, and its figures. Fails when the ladder is invalid or the
// sweep fails; a missing figure is no failure.
[[nodiscard]] Expected<Characterisation> Characterise(const LadderCircuit& ladder,
                                                      std::span<const double> mhz,
                                                      std::span<const double> ns,
                                                      const CharacteriseOptions& options = {});

}  // namespace vornel::analysis
