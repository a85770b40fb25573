// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Designs that no window button makes: orders 10 to 20, and Bessel or
// Gaussian ladders whose load differs from the source. Bessel and Gaussian
// prototypes come from the synthesis library, constant-K ones continue the
// window's pattern 1, 2, …, 2, 1; every element is then scaled exactly as
// the window scales its tables, with the source resistance.

#include <optional>
#include <string_view>

#include "calc/ladder_plan.h"
#include "design/design.h"

namespace vornel {

// The orders vornel-ladder designs, the window's and the synthesised ones.
inline constexpr int kMinDesignOrder = 2;
inline constexpr int kMaxDesignOrder = 20;

// The design of `family` at `order` (kMinDesignOrder..kMaxDesignOrder) for
// the cut-off text `frequency` (MHz) and the source text `impedance` (ohms),
// both read as DesignInputs reads them, into `load_ohms` (the source
// resistance when none), with only `ladder` when one is given, else every
// ladder that can realise it. Fails as DesignInputs, when a value lies beyond
// the double range, or with a usage error for a load-to-source ratio outside
// 0.1..10, a constant-K design with unequal ends, or a ladder that cannot
// realise the ratio (the message names the one that can).
[[nodiscard]] Expected<Design> SynthesiseLadder(Family family, int order, std::string_view frequency,
                                             std::string_view impedance,
                                             std::optional<double> load_ohms,
                                             std::optional<Ladder> ladder);

// What the family's prototype realises, in one line of text.
[[nodiscard]] std::string_view ResponseDefinition(Family family);

// How the family's prototype is normalised and scaled, in one line of text.
[[nodiscard]] std::string_view Normalisation(Family family);

}  // namespace vornel
