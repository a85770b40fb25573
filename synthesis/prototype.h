// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Low-pass ladder prototypes of every family (family.h) at any order from 2
// to 20, between a 1-ohm source and a load of 0.1 to 10 ohms.
//
// The ladder's |S21|² is (4·RL·RS ÷ (RL + RS)²)·D(0)² ÷ |D(jω)|², with D the
// family's denominator (all_pole.h), its band edge at 1 rad/s. The
// reflection seen from the source is N(s) ÷ D(s), with
// N(s)·N(−s) = D(s)·D(−s) − 4·RL·RS ÷ (RL + RS)²·D(0)².
// An even-order Chebyshev response peaks above its DC level, by 1 + ε², so
// it needs 4·RL·RS ÷ (RL + RS)² ≤ 1 ÷ (1 + ε²): unequal ends.
//
// Positions count from the source: g1 is the element next to the 1-ohm
// source, gn the one next to the load. In the series-first ladder the odd
// positions are series inductors (g in henries) and the even ones shunt
// capacitors (g in farads); in the shunt-first ladder it is the other way
// round. For equal ends the two ladders are duals with the same g list.
//
// Which ladder realises which load: with every zero of N in the left
// half-plane, N(0) ÷ D(0) = (RL − RS) ÷ (RL + RS) has the sign of N's top
// coefficient, and that sign is what makes the ladder start with a series
// inductor. So the series-first ladder realises RL ≥ RS, the shunt-first one
// RL ≤ RS; these are the designs given (for Bessel and Gaussian their values
// of each kind fall from the source towards the load). At odd orders the
// other ladder is realised too, as the mirror image: the design for RS ÷ RL
// seen from the load, whose zeros of N lie in the right half-plane seen from
// the source. At even orders the mirror image is the other ladder again, so
// an even-order series-first ladder with RL < RS (or shunt-first with
// RL > RS) is refused. (Zeros of N on both sides realise some of those over
// part of the range, such as Bessel order 2 series-first for RL/RS from 1/3
// to 1; this synthesis does not offer them.)
//
// Butterworth and Chebyshev ladders come from their closed forms
// (equal_ripple.h). The others come from the Darlington synthesis: the
// continued fraction of (D ± N) ÷ (D ∓ N), always taken from the end with the
// small elements, where no step subtracts nearly equal numbers; taken from
// the other end it loses one to two digits per order, and in doubles nothing
// is left by order 12. The list is then reversed.

#include <string>
#include <vector>

#include "base/expected.h"
#include "synthesis/all_pole.h"

namespace vornel::synthesis {

// Which element comes first, next to the source.
enum class Ladder { SeriesFirst, ShuntFirst };

// RL ÷ RS, both ends included.
inline constexpr double kMinLoadRatio = 0.1;
inline constexpr double kMaxLoadRatio = 10;

// Where the zeros of the reflection N(s) ÷ D(s) seen from the source lie.
enum class ReflectionZeros {
  LeftHalfPlane,   // values of each kind fall from the source towards the load
  RightHalfPlane,  // the odd-order mirror image: they rise towards the load
};

// A normalised prototype: 1-ohm source, cut-off 1 rad/s.
struct Prototype {
  std::vector<double> g;  // g1..gn from the source: henries or farads
  double load = 1;        // g(n+1): the load resistance in ohms, RL ÷ RS
  ReflectionZeros zeros = ReflectionZeros::LeftHalfPlane;
};

// Why a synthesis was refused, carried as the Error's reason (FailureOf).
enum class Failure {
  OrderOutOfRange = 1,
  RatioOutOfRange,
  RippleOutOfRange,     // a Chebyshev ripple outside kMinRippleDb..kMaxRippleDb
  RatioNotRealisable,   // no ladder realises the response with this load (even-order Chebyshev)
  LadderCannotRealise,  // an even order, and the ladder's first element is on the wrong side
  LostPrecision,        // the roots or the expansion failed; never seen at orders 2 to 20
  StopbandOutOfRange,   // an elliptic stopband attenuation or edge outside its range
  ElementsNotPositive,  // no order of an elliptic ladder's zeros gives positive elements
  BandOutOfRange,       // a band edge, resistance or element that is not a positive finite number, or edges out of order
  ResonatorsNotRealisable,  // a coupled resonator's capacitance or an end network that comes out non-positive
};

// The Error of `failure`: a usage error, for inputs that no ladder of this
// synthesis realises, except LostPrecision, a range error; `message` is one
// lowercase sentence without a final full stop.
[[nodiscard]] Error SynthesisFailure(Failure failure, std::string message);

// Which failure an Error of this library's syntheses reports.
[[nodiscard]] constexpr Failure FailureOf(const Error& error) { return static_cast<Failure>(error.reason); }

// The `ladder` prototype of `family_spec` at `order` (2..20) for the load-to-source
// ratio `load_ratio` = RL ÷ RS (0.1..10), or why there is none. The failures
// are checked in the order of Failure's values; RatioNotRealisable names the
// ratios that do realise the response, LadderCannotRealise the other ladder.
[[nodiscard]] Expected<Prototype> Synthesize(const FamilySpec& family_spec, int order, double load_ratio, Ladder ladder);

}  // namespace vornel::synthesis
