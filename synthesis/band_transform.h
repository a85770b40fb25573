// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// High-pass, band-pass and band-stop ladders from a normalised low-pass
// prototype (1-ohm source, band edge at 1 rad/s), by substituting for the
// prototype's s a reactance function of the real frequency p:
//   high-pass, edge ωc:         s → ωc ÷ p;
//   band-pass, edges ω1 < ω2:   s → (p² + ω0²) ÷ (B·p);
//   band-stop, edges ω1 < ω2:   s → B·p ÷ (p² + ω0²);
// with ω0 = √(ω1·ω2) and B = ω2 − ω1. Each maps the prototype's ω = 1 onto
// the edges (for the band-stop, ω = 1 onto the stop band's edges ω1 and ω2,
// the prototype's stop band onto the middle), so the ladder's response at
// ω1 and ω2 is the prototype's at its edge. Then every impedance is scaled
// by the source resistance R: henries × R, farads ÷ R, the load R times the
// prototype's.
//
// Each inductor and each capacitor becomes its own branch of the same arm,
// except in a prototype's notch arm: a series arm's parallel LC, or a shunt
// arm's series LC, which band-pass and band-stop turn into a reactance with
// two poles; that is realised as two branches of the same arm, each with one
// of the two resonances (band_transform.cpp shows how).

#include <span>
#include <vector>

#include "base/expected.h"
#include "synthesis/branches.h"
#include "synthesis/prototype.h"

namespace vornel::synthesis {

// The branches of an all-pole prototype's g1..gn (henries and farads, from
// the 1-ohm source) in `ladder`: series inductors at the odd positions of the
// series-first ladder and shunt capacitors at the even ones, the other way
// round in the shunt-first ladder.
[[nodiscard]] std::vector<Branch> PrototypeBranches(std::span<const double> g, Ladder ladder);

// The high-pass ladder of `prototype` for a source of `source_ohms` with its
// band edge at `edge` rad/s: inductors become capacitors of 1 ÷ (ωc·g·R)
// farads, capacitors inductors of R ÷ (ωc·g) henries, a notch arm stays a
// notch arm. Refused (BandOutOfRange) when the resistance, the edge or any
// element is not a positive finite number.
[[nodiscard]] Expected<std::vector<Branch>> HighPass(const std::vector<Branch>& prototype, double source_ohms,
                                                     double edge);

// The band-pass ladder of `prototype` for a source of `source_ohms`, its pass
// band from `lower` to `upper` rad/s: inductors become series LC, capacitors
// parallel LC, a notch arm two notch arms. Refused (BandOutOfRange) when the
// resistance, an edge or any element is not a positive finite number, or
// when `lower` is not below `upper`.
[[nodiscard]] Expected<std::vector<Branch>> BandPass(const std::vector<Branch>& prototype, double source_ohms,
                                                     double lower, double upper);

// The band-stop ladder of `prototype` for a source of `source_ohms`, its stop
// band from `lower` to `upper` rad/s (the prototype's edge lands on both):
// inductors become parallel LC, capacitors series LC, a notch arm two notch
// arms. Refused as BandPass.
[[nodiscard]] Expected<std::vector<Branch>> BandStop(const std::vector<Branch>& prototype, double source_ohms,
                                                     double lower, double upper);

}  // namespace vornel::synthesis
