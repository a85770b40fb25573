// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Designs that no window button makes: orders 10 to 20, ladders whose load
// differs from the source, the all-pole families the window has no buttons
// for (Butterworth, Chebyshev, Legendre), and elliptic ladders, whose notches
// are LC pairs in one arm. Every all-pole and elliptic prototype comes from
// the synthesis library, constant-K ones continue the window's pattern 1, 2,
// …, 2, 1; every element is then scaled with the source resistance and the
// family's ω: the window's f × 6.28 for Bessel, Gaussian and constant-K, so
// that a design beyond the buttons continues their tables, and 2π·f for the
// others, their band edge exactly at f.

#include <optional>
#include <string>
#include <string_view>

#include "calc/ladder_plan.h"
#include "design/design.h"

namespace vornel {

// The orders vornel-ladder designs, the window's and the synthesised ones.
inline constexpr int kMinDesignOrder = 2;
inline constexpr int kMaxDesignOrder = 20;

// The band asked of a synthesised design. For a high-pass the frequency
// text is its edge; for a band-pass or band-stop it is the lower edge with
// `upper_mhz`, or the centre f0 with `bandwidth_mhz` B (f1·f2 = f0²,
// f2 − f1 = B).
struct BandRequest {
  Band band = Band::LowPass;
  std::optional<double> upper_mhz;
  std::optional<double> bandwidth_mhz;
  // A band-pass as top-C coupled resonators with these ends, every resonator
  // of `inductance_uh`, or of the `inductance_series` value nearest to the
  // inductance whose reactance at f0 equals the source resistance.
  std::optional<synthesis::EndCoupling> coupled;
  std::optional<double> inductance_uh;
  std::optional<Series> inductance_series;
};

// The inductance, µH, the coupled resonator filter picks from a series at
// `centre_mhz` for `source_ohms`: the standard value nearest to R ÷ ω0.
[[nodiscard]] double ChosenResonatorInductance(Series series, double centre_mhz, double source_ohms);

// The design of `family` at `order` (kMinDesignOrder..kMaxDesignOrder) for
// the cut-off text `frequency` (MHz) and the source text `impedance` (ohms),
// both read as DesignInputs reads them, into `load_ohms` (the source
// resistance when none), with only `ladder` when one is given, else every
// ladder that can realise it. Fails as DesignInputs, when a value lies beyond
// the double range, or with a usage error for a load-to-source ratio outside
// 0.1..10, a Chebyshev ripple outside 0.01..3 dB, a constant-K design with
// unequal ends, an even-order Chebyshev whose ratio cannot carry its peak
// (the message names the ratios that can), a ladder that cannot realise
// the ratio (the message names the one that can), an elliptic order outside
// 2..15, or the elliptic synthesis's own refusals (a ripple or stop band out
// of range, a type-b ratio too near 1, no order of the zeros with positive
// elements). An elliptic design's series-first ladder is its
// minimum-capacitor form, the shunt-first its minimum-inductor form.
// With a `band` other than the low-pass, each ladder is the transform of
// its prototype (band_transform.h), scaled with ω = 2π·f for every family,
// or the coupled resonator filter of the first prototype (one form,
// labelled by its first arm); refused, besides, for edges out of order or
// beyond the double range, and as the transforms and the coupled resonator
// design refuse (a resonator that cannot be realised is named).
[[nodiscard]] Expected<Design> SynthesiseLadder(const DesignFamily& family, int order,
                                                std::string_view frequency, std::string_view impedance,
                                                std::optional<double> load_ohms,
                                                std::optional<Ladder> ladder,
                                                const BandRequest& band = {});

// What the family's prototype of `order` realises, in one line of text, with
// Chebyshev's ripple and ε² written out, and an elliptic's zeros.
[[nodiscard]] std::string ResponseDefinition(const DesignFamily& family, int order);

// Which point of the family's normalised prototype lies at ω = 1 rad/s, in
// one line of text.
[[nodiscard]] std::string BandEdgeDefinition(const DesignFamily& family);

// How the family's prototype is normalised and scaled, in one line of text.
[[nodiscard]] std::string Normalisation(const DesignFamily& family);

}  // namespace vornel
