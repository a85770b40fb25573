// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A SPICE netlist of one ladder, read alike by ngspice and LTspice.

#include <string>
#include <string_view>

#include "analysis/ladder_circuit.h"
#include "design/design.h"

namespace vornel::cli {

// Title, a 2 V AC source behind a source resistor of the design impedance
// (so a matched load sees 1 V, 0 dB, in the passband; with unequal ends a
// comment gives the load's level and the mismatch loss), the ladder from node
// n1 to node "out" with values in henries and farads, the load resistor RL, an AC
// sweep from f/100 to 100·f (200 points per decade) and .end. Series elements
// join successive nodes, shunt capacitors go from a node to ground (0).
// Uses each element's standard value when it has one, else its exact value.
// Fails, saying why, when an element value in henries or farads, or a sweep
// limit, is not a normal positive double, or the sweep's angular frequency
// 2π·f overflows (the simulator works in ω).
[[nodiscard]] Expected<std::string> SpiceNetlist(const Design& design, Ladder ladder);

// A SPICE netlist of an analysed ladder of any arms: `title` as a comment, a
// 2 V AC source behind RS, the arms from node n1 to node "out" (series arms
// join successive nodes, shunt arms go to ground), the load RL, an AC sweep
// from `from_mhz` to `to_mhz` at 200 points per decade (or at
// `linear_points` evenly spaced ones, when more than 1), and .end. Each part
// is its own element in henries, farads or ohms: an LC pair is an L and a C,
// in series through an inner node or side by side; an inductor's Q is a
// resistor ωL/Q in series with it (ω at the Q's frequency), a capacitor's ESR
// a resistor in series with it. Fails, saying why, on an invalid ladder, or
// when a value in SI units or a sweep limit is not a normal positive double.
[[nodiscard]] Expected<std::string> SpiceNetlist(const analysis::LadderCircuit& ladder,
                                                 double from_mhz, double to_mhz,
                                                 std::string_view title = {}, int linear_points = 0);

}  // namespace vornel::cli
