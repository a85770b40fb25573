// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The all-pole low-pass families the synthesis realises, with what each one
// needs to be named in full: Chebyshev's ripple and which of its points lies
// at the band edge.

#include <string>

namespace vornel::synthesis {

// Each family is defined by its transmission |H(jω)|² = 1 ÷ P(ω²) (scaled so
// that the band edge lies at 1 rad/s):
//   Bessel:      P from the reverse Bessel polynomial θn, P = |θn(jω)|² ÷ θn(0)²;
//   Gaussian:    P = Σ_{k=0..n} ω^{2k}/k!, the maximally flat approximation of a Gaussian;
//   Butterworth: P = 1 + ω^{2n}, maximally flat;
//   Chebyshev:   P = 1 + ε²·Tn(ω)², equal ripple in the passband (type I);
//   Legendre:    P = 1 + Ln(ω²), Papoulis's optimum-L: monotonic, with the
//                steepest fall at the band edge of all monotonic responses.
enum class Family { Bessel, Gaussian, Butterworth, Chebyshev, Legendre };

// Which point of a Chebyshev response lies at the band edge, 1 rad/s.
enum class BandEdge {
  Ripple,     // the ripple edge, where the loss last equals the ripple: the classic tables
  HalfPower,  // where |H|² is half its passband peak, the −3.0103 dB point
};

// The passband ripple of a Chebyshev response, in dB, both ends included.
inline constexpr double kMinRippleDb = 0.01;
inline constexpr double kMaxRippleDb = 3;

// One family with its parameters. Only Chebyshev reads `ripple_db` and
// `edge`; every other family puts its half-power point at the band edge.
struct FamilySpec {
  Family family = Family::Bessel;
  double ripple_db = 0;              // Chebyshev's passband ripple, kMinRippleDb..kMaxRippleDb
  BandEdge edge = BandEdge::Ripple;  // Chebyshev's point at 1 rad/s

  // A family that needs no parameters; implicit, so that a Family reads as one.
  constexpr FamilySpec(Family f) : family(f) {}
  constexpr FamilySpec(Family f, double ripple, BandEdge band_edge)
      : family(f), ripple_db(ripple), edge(band_edge) {}
};

// ε² = 10^(ripple_db ÷ 10) − 1 of a Chebyshev response: its passband loss
// swings between 0 and ripple_db.
[[nodiscard]] double ChebyshevEpsilonSquared(double ripple_db);

// How a family's normalised prototype is brought to a cut-off of f MHz.
enum class Scaling {
  Window,   // ω = f × 6.28 Mrad/s, as the window scales its tables
  Angular,  // ω = 2π·f Mrad/s: the band edge exactly at f
};

// Bessel and Gaussian keep the window's scaling, so that a design beyond its
// buttons continues its tables; the other families put their edge at f.
[[nodiscard]] constexpr Scaling ScalingOf(Family family) {
  return family == Family::Bessel || family == Family::Gaussian ? Scaling::Window : Scaling::Angular;
}

// What the family's prototype realises, in one line of text, with
// Chebyshev's ripple and ε² written out.
[[nodiscard]] std::string ResponseDefinition(const FamilySpec& family_spec);

// Which point of the normalised prototype's response lies at 1 rad/s, in one
// line of text.
[[nodiscard]] std::string BandEdgeDefinition(const FamilySpec& family_spec);

}  // namespace vornel::synthesis
