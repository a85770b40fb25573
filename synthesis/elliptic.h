// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Elliptic (Cauer) low-pass prototypes: a 1-ohm source, the passband edge
// at 1 rad/s, equal ripple in the passband and in the stopband, and finite
// transmission zeros realised as notches of the ladder (branches.h).
//
// The response is |S21(jω)|² = K ÷ (1 + ε²·F(ω)²), ε² = 10^(Ap/10) − 1, with
// the characteristic function
//   F(ω) = c · ω^(n mod 2) · Π_i (ω² − a_i²) ÷ Π_j (ω² − b_j²),
// |F| ≤ 1 on the passband, |F| ≥ 1/k1 beyond the stopband edge ωs, so that
// the stopband loss is at least As = 10·log10(1 + ε²/k1²). At odd orders F
// is the elliptic rational function itself, F(ω) = cd(n·u·K1, k1) for
// ω = cd(u·K, k), k = 1/ωs, whose order n ties k and k1 together (the
// degree equation, in nomes q1 = q^n). At even orders that function keeps
// every transmission zero finite, so no ladder realises it; the two usual
// modified forms map ω² through a bilinear function that keeps the passband
// edge and sends the highest zero to infinity:
//   type B: ω² → 0 stays at 0, so F(0)² = 1: a loss of Ap at DC, and ends
//           that differ as for an even-order Chebyshev;
//   type C: the lowest reflection zero moves to DC as well, so F(0) = 0:
//           lossless at DC, equal ends.
// Both keep Ap and As and move the stopband edge up a little.
//
// Ladders. The minimum-inductor ladder has shunt capacitors and a series
// parallel-LC arm for each finite zero; the minimum-capacitor ladder is the
// dual of the minimum-inductor one for the inverse ratio RS/RL: series
// inductors and shunt series-LC arms. At odd orders both ends carry an
// element of the ladder's main kind; at even orders the zero at infinity
// puts an element of the other kind at one end: in the minimum-inductor
// ladder a series inductor next to the smaller termination (the load when
// the ends are equal), in the minimum-capacitor ladder a shunt capacitor
// next to the larger one (again the load when equal). Equal ends are
// realisable at odd orders and with type C; any RL/RS from 0.1 to 10 lowers
// the peak transmission to K = 4·RL·RS ÷ (RL + RS)² (type B: K = (1 + ε²)·
// 4·RL·RS ÷ (RL + RS)², which must not exceed 1). In the minimum-inductor
// ladder the highest zero goes next to the smaller termination (at even
// orders that is the zero at infinity), the next highest to the other end,
// and so on alternately towards the middle, where the zero nearest the band
// edge goes; the minimum-capacitor ladder, its dual, does the same from the
// larger termination. Where that order gives a negative element the other
// orders are tried in turn; a response that no order realises with positive
// elements is refused.
//
// The synthesis works in double-double arithmetic from the characteristic
// function's zeros a_i and b_j as the doubles they are (the response below),
// so that the ladder realises that function itself, not a neighbour of it,
// to better than double precision. What is left is the rounding of the a_i
// and b_j, which the elements feel up to 1e5-fold when the zeros crowd the
// band edges: in the tests every element lies within 2e-11 of the exact
// elliptic ladder's at orders up to 15.

#include <string>
#include <vector>

#include "synthesis/branches.h"
#include "synthesis/prototype.h"

namespace vornel::synthesis {

// The orders of the elliptic synthesis.
inline constexpr int kMinEllipticOrder = 2;
inline constexpr int kMaxEllipticOrder = 15;
// The largest stopband attenuation that may be asked for, in dB, and the
// highest stopband edge, in rad/s.
inline constexpr double kMaxStopbandDb = 200;
inline constexpr double kMaxStopbandEdge = 100;
// The least (ωs − 1)·(ωs + 1) ÷ ωs² = k′² of the unmodified function: below
// it the transmission zeros crowd the band edge more closely than the
// arithmetic resolves.
inline constexpr double kMinComplementSquared = 1e-8;

// Which elliptic function a design realises.
enum class EllipticType {
  Odd,  // odd orders: the elliptic rational function itself
  B,    // even orders: the highest zero at infinity, the loss Ap at DC
  C,    // even orders: the highest zero at infinity and the loss 0 at DC
};

// The modified form asked for at even orders.
enum class EvenType { B, C };

// Which of the stopband's two figures is given; the other is derived.
enum class StopbandGiven { Attenuation, Edge };

enum class EllipticForm {
  MinimumInductor,   // shunt capacitors, series parallel-LC arms
  MinimumCapacitor,  // series inductors, shunt series-LC arms
};

struct EllipticParameters {
  int order = 3;                                    // kMinEllipticOrder..kMaxEllipticOrder
  double ripple_db = 0.1;                           // Ap, kMinRippleDb..kMaxRippleDb
  StopbandGiven given = StopbandGiven::Attenuation;
  double stopband = 40;                             // As in dB (Ap < As ≤ 200), or ωs in rad/s (1 < ωs ≤ 100)
  EvenType even_type = EvenType::C;                 // read at even orders only
};

// The defining response of one set of parameters, with the figures it
// achieves.
struct EllipticResponse {
  int order = 0;
  EllipticType type = EllipticType::Odd;
  double epsilon_squared = 0;            // ε²
  double scale = 0;                      // c, which makes F(1) = 1
  std::vector<double> reflection_zeros;  // a_i ≥ 0, rad/s, ascending: |S21| peaks there (a 0 at type C)
  std::vector<double> notches;           // b_j, rad/s, ascending: the finite transmission zeros
  double ripple_db = 0;                  // Ap, as asked
  double stopband_db = 0;                // As: asked, or derived from ωs
  double stopband_edge = 0;              // ωs, rad/s: asked, or derived from As
};

// A ladder realising it.
struct EllipticPrototype {
  std::vector<Branch> branches;  // from the 1-ohm source
  double load = 1;               // RL ÷ RS, in ohms
  double peak_transmission = 1;  // K, the largest |S21|²
  EllipticResponse response;
};


// The response of `parameters`, or why there is none: an order, ripple or
// stopband out of range (checked in that order; an As not above Ap or a ωs
// not above 1 among them, a stopband edge too close to the passband edge
// (kMinComplementSquared), and a stopband edge so far out that the
// attenuation it gives exceeds 200 dB: the refusal names the limit).
[[nodiscard]] Expected<EllipticResponse> EllipticDefiningResponse(const EllipticParameters& parameters);

// The `form` ladder realising `parameters` between a 1-ohm source and a load of
// `load_ratio` ohms (0.1..10), or why there is none: the refusals of
// EllipticDefiningResponse, then a ratio out of range, a type-B ratio too
// close to 1 (RatioNotRealisable, naming the ratios that realise it), and a
// response that no order of the zeros realises with positive elements
// (ElementsNotPositive).
[[nodiscard]] Expected<EllipticPrototype> SynthesizeElliptic(const EllipticParameters& parameters,
                                                           double load_ratio, EllipticForm form);

// What the response realises, in one line of text, with ε², c and the zeros
// written out.
[[nodiscard]] std::string EllipticDefinition(const EllipticResponse& response);

}  // namespace vornel::synthesis
