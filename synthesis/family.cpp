// SPDX-License-Identifier: GPL-3.0-or-later
#include "synthesis/family.h"

#include <cmath>
#include <numbers>

#include "synthesis/number_text.h"

namespace vornel::synthesis {

// The power of ten is rewritten as an exponential, 10^x = e^(x·ln 10), so that expm1 applies; at
// 0.01 dB the exponent is about 0.0023026 and ε² comes out near 0.0023052.
double ChebyshevEpsilonSquared(double ripple_db) {
  // expm1 keeps the digits of ε² at the smallest ripples.
  return std::expm1(ripple_db * std::numbers::ln10 / 10);
}

// Only the Chebyshev text depends on the spec's parameters, writing out its ripple and computed ε²
// through NumberText.
std::string ResponseDefinition(const FamilySpec& family_spec) {
  switch (family_spec.family) {
    case Family::Bessel:
      return "the all-pole function with the reverse Bessel polynomial as denominator";
    case Family::Gaussian:
      return "1/|H(jω)|² = Σ_{k=0..n} ω^{2k}/k!, the maximally flat approximation of a Gaussian";
    case Family::Butterworth:
      return "1/|H(jω)|² = 1 + ω^{2n}, maximally flat";
    case Family::Chebyshev:
      return "1/|H(jω)|² = 1 + ε²·T_n(ω)², T_n the Chebyshev polynomial of the first kind, equal "
             "ripple of " + NumberText(family_spec.ripple_db) + " dB in the passband: ε² = 10^(" +
             NumberText(family_spec.ripple_db) + "/10) − 1 = " + NumberText(ChebyshevEpsilonSquared(family_spec.ripple_db));
    case Family::Legendre:
      return "1/|H(jω)|² = 1 + L_n(ω²), L_n the optimum-L polynomial: monotonic, with the steepest "
             "fall at the band edge";
  }
  // Reached only for a value outside the five enumerators, giving an empty string.
  return {};
}

std::string BandEdgeDefinition(const FamilySpec& family_spec) {
  if (family_spec.family == Family::Chebyshev && family_spec.edge == BandEdge::Ripple) {
    return "the ripple edge, where the loss last equals the ripple, lies at ω = 1 rad/s";
  }
  // Any Chebyshev spec not at the ripple edge is measured against its passband peak, not its DC
  // value.
  if (family_spec.family == Family::Chebyshev) {
    return "|H(jω)|² is half its passband peak at ω = 1 rad/s";
  }
  // Every other family ignores `edge`.
  return "|H(jω)|² is half its DC value at ω = 1 rad/s";
}

}  // namespace vornel::synthesis
