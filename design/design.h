// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One design: a plan run on the two input texts exactly as the window runs
// it, with the texts the window would show and the values behind them; or a
// design beyond the window's buttons (synthesised_design.h), which has no
// boxes and no shown texts.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/ladder_circuit.h"
#include "base/expected.h"
#include "calc/ladder_plan.h"
#include "calc/run_ladder_plan.h"
#include "parts/standard_values.h"
#include "synthesis/coupled_resonator.h"
#include "synthesis/elliptic.h"
#include "synthesis/family.h"

namespace vornel {

// The element values a response is worked out for.
enum class ValueSet {
  Ideal,     // each element's exact value (a whole-number box unrounded)
  Shown,     // each box's text as the window shows it, read back as a number
  Standard,  // each element's nearest standard value
};

// "ideal", "shown" or "standard".
[[nodiscard]] std::string_view ValueSetName(ValueSet set);

// The set named "ideal", "shown" or "standard"; nullopt for anything else.
[[nodiscard]] std::optional<ValueSet> ValueSetFromName(std::string_view name);

// The standard-value names the designer uses, from the parts library.
using parts::NearestStandard;
using parts::Scaled;
using parts::Series;
using parts::SeriesFromName;
using parts::SeriesName;
using parts::StandardValue;

// One element of a filled ladder.
struct DesignedElement {
  Ladder ladder;
  int position;       // from 1 at the source end
  ElementKind kind;   // Inductor or Capacitor (a whole-number box is a Capacitor here)
  std::optional<Box> box;  // the box that shows it in the window; none when synthesised
  std::string shown;       // that box's text, byte for byte; empty when synthesised
  double value;       // µH or pF, unrounded
  std::optional<StandardValue> standard;  // in µH or pF, when a series was asked for
  // The arm that holds it when that is not a lone series inductor or shunt
  // capacitor: the inductor and the capacitor of an LC pair share their
  // position and this arm.
  std::optional<analysis::ElementType> branch;
};

// The arm that holds `element`: its branch, or the low-pass ladder's series
// inductor or shunt capacitor.
[[nodiscard]] analysis::ElementType BranchOf(const DesignedElement& element);

// "series", "shunt", or for an LC pair "series parallel-LC", "shunt
// series-LC" and so on: how an arm of `type` is built.
[[nodiscard]] std::string_view BranchName(analysis::ElementType type);

// Every family vornel-ladder designs: the window's three, the all-pole
// families that only the synthesis makes, and elliptic ladders with notches.
enum class FamilyKind { Bessel, Gaussian, ConstantK, Butterworth, Chebyshev, Legendre, Elliptic };

// A family with what it needs to be named in full: Chebyshev's ripple and
// which of its points lies at the band edge; the elliptic ripple, stop band
// and even-order type.
struct DesignFamily {
  FamilyKind kind = FamilyKind::Bessel;
  double ripple_db = 0;                                    // Chebyshev and elliptic
  synthesis::BandEdge edge = synthesis::BandEdge::Ripple;  // Chebyshev only
  // Elliptic only: the stop band as an attenuation in dB, or as its edge ÷
  // the passband edge.
  synthesis::StopbandGiven stopband_given = synthesis::StopbandGiven::Attenuation;
  double stopband = 0;
  synthesis::EvenType even_type = synthesis::EvenType::C;  // elliptic, even orders

  constexpr DesignFamily() = default;
  // Implicit, so that a kind or a window family reads as one.
  constexpr DesignFamily(FamilyKind k) : kind(k) {}
  constexpr DesignFamily(Family window)
      : kind(window == Family::Bessel     ? FamilyKind::Bessel
             : window == Family::Gaussian ? FamilyKind::Gaussian
                                          : FamilyKind::ConstantK) {}
  constexpr DesignFamily(FamilyKind k, double ripple, synthesis::BandEdge band_edge)
      : kind(k), ripple_db(ripple), edge(band_edge) {}
};

// The window's family of `kind`; nullopt for a family no button makes.
[[nodiscard]] std::optional<Family> WindowFamily(FamilyKind kind);

// How a design of `family` is scaled: the window's ω = f × 6.28 for the
// window's families, ω = 2π·f for the others.
[[nodiscard]] synthesis::Scaling ScalingOf(const DesignFamily& family);

// The normalised prototype behind one ladder of a synthesised design: a
// 1-ohm source and a cut-off of 1 rad/s.
struct LadderPrototype {
  Ladder ladder;
  std::vector<double> g;  // g1..gn from the source: henries or farads; empty for arms
  double load = 1;        // g(n+1): the load in ohms, RL ÷ RS
  // The arms of a prototype with notches (elliptic), from the source.
  std::vector<synthesis::Branch> branches;
};

// The band a design passes: the low-pass ladder, or one of the ladders made
// from its prototype by a frequency transform.
enum class Band { LowPass, HighPass, BandPass, BandStop };

// "lowpass", "highpass", "bandpass" or "bandstop".
[[nodiscard]] std::string_view BandName(Band band);

// The band named "lowpass", "highpass", "bandpass" or "bandstop"; nullopt
// for anything else.
[[nodiscard]] std::optional<Band> BandFromName(std::string_view name);

// What a top-C coupled resonator band-pass was designed from, in the units
// the outputs print.
struct CoupledResonatorFigures {
  synthesis::EndCoupling ends = synthesis::EndCoupling::SeriesCapacitor;
  double inductance_uh = 0;            // L of every resonator
  double resonator_capacitance_pf = 0; // C0 = 1/(ω0²·L)
  double fractional_bandwidth = 0;     // (f2 − f1) ÷ f0
  std::vector<double> couplings;       // k(i,i+1)
  double source_q = 0;                 // Qe at the source
  double load_q = 0;                   // Qe at the load
  // The realised ladder against the ideal transformed band-pass of the same
  // prototype, when it was analysed.
  struct Check {
    double lower_mhz = 0, upper_mhz = 0;  // the realised edges, at the ideal one's edge level
    double lower_error_percent = 0;       // (realised − asked) ÷ bandwidth × 100
    double upper_error_percent = 0;
    double centre_error_percent = 0;      // of √(f1·f2), likewise
    double largest_difference_db = 0;     // of |S21| between the asked edges
  };
  std::optional<Check> check;
};

// What an elliptic design's stop band achieves, in MHz of the band it was
// scaled to: the prototype's ωs and notches b_j times f (a high-pass: f
// divided by them, so below the edge; a band-pass or band-stop: each the
// pair the transform maps it to).
struct EllipticFigures {
  // The stop band's edge; for a band-pass the lower stop band's upper end,
  // for a band-stop the stop band's lower end.
  double stopband_edge_mhz = 0;
  // A band-pass's upper stop band's lower end, a band-stop's stop band's
  // upper end; 0 for a low-pass or high-pass.
  double upper_stopband_edge_mhz = 0;
  double stopband_db = 0;            // the least stop-band attenuation, asked or derived
  std::vector<double> notches_mhz;   // ascending
};

struct Design {
  const LadderPlan* plan = nullptr;       // the window's button; nullptr when synthesised
  double frequency = 0.0;                 // MHz, as read from the frequency text
  double impedance = 0.0;                 // ohms, as read from the impedance text: the source, RS
  std::vector<DesignedElement> elements;  // filled ladders in window order, positions ascending
  bool synthesised = false;               // no window button makes this design
  DesignFamily family;
  int order = 0;
  std::optional<double> load_ohms;        // RL when it differs from the impedance
  std::vector<LadderPrototype> prototypes;  // a synthesised design's, one per ladder it holds
  Band band = Band::LowPass;
  // The band's edges in MHz: a high-pass's edge is `lower`; both are the
  // frequency for a low-pass.
  double lower_mhz = 0.0;
  double upper_mhz = 0.0;
  std::optional<CoupledResonatorFigures> coupled;  // a top-C coupled resonator band-pass
  std::optional<EllipticFigures> elliptic;          // an elliptic design's stop band

  // Whether the elements name their boxes and the texts shown in them: a
  // window design whose inputs the window accepts.
  [[nodiscard]] bool Shown() const { return !elements.empty() && elements.front().box.has_value(); }
};

// The lowest frequency designed, MHz: 1 Hz.
inline constexpr double kLowestDesignMhz = 1e-6;

// f (MHz) and R (ohms) read from their texts as the window reads them, with
// ω = f ÷ (1 ÷ 6.28), for any design from kLowestDesignMhz up and any
// positive R. A usage error naming FREQ_MHZ or IMPEDANCE_OHMS otherwise, or
// when ω lies beyond the double range.
[[nodiscard]] Expected<PlanInputs> DesignInputs(std::string_view frequency,
                                                std::string_view impedance);

// The failure of a design for `frequency` and `impedance` one of whose
// values lies beyond the double range.
[[nodiscard]] tl::unexpected<Error> ValuesBeyondRange(std::string_view frequency,
                                                      std::string_view impedance);

// `plan` run on `frequency` (MHz) and `impedance` (ohms) exactly as the
// window runs it. When the window accepts the two texts, each element names
// its box and the text shown there; any other inputs that DesignInputs takes
// (below 1 MHz or 1 ohm) give the same values without boxes. Fails as
// DesignInputs, or when a value lies beyond the double range.
[[nodiscard]] Expected<Design> DesignLadder(const LadderPlan& plan, std::string_view frequency,
                                            std::string_view impedance);

// RS in ohms: the impedance, the source every design is driven from.
[[nodiscard]] double SourceOhms(const Design& design);

// RL in ohms: the load, or the impedance when the ends are equal.
[[nodiscard]] double LoadOhms(const Design& design);

// Sets `standard` on every element to its nearest value in `series`.
void AddStandardValues(Design& design, Series series);

// Success when every value of `design`, and every standard value when one
// was asked for from `series`, is a positive finite number; else a failure
// naming the first that is not (a value below the double range comes out
// as 0).
[[nodiscard]] Status PrintableValues(const Design& design, std::optional<Series> series);

// "C2 of the series-first ladder (Text10)": one element, for messages; a
// synthesised element has no box to name.
[[nodiscard]] std::string ElementDescription(const DesignedElement& element);

// The elements of one ladder of `design`, positions ascending.
[[nodiscard]] std::vector<DesignedElement> LadderElements(const Design& design, Ladder ladder);

// Powers of ten from the element's unit to henries or farads: -6 or -12.
[[nodiscard]] int SiExponent(ElementKind kind);

// "µH" or "pF".
[[nodiscard]] std::string_view UnitName(ElementKind kind);

// "L" or "C".
[[nodiscard]] std::string_view ElementLetter(ElementKind kind);

// "series-first" or "shunt-first".
[[nodiscard]] std::string_view LadderName(Ladder ladder);

// "bessel", "gaussian" or "constant-k".
[[nodiscard]] std::string_view FamilyName(Family family);

// "bessel", "gaussian", "constant-k", "butterworth", "chebyshev", "legendre"
// or "elliptic".
[[nodiscard]] std::string_view FamilyName(FamilyKind kind);

// "bessel order 5", or with Chebyshev's parameters "chebyshev order 5,
// 0.5 dB ripple, ripple edge" (or "half-power edge"), or an elliptic's
// "elliptic order 5, 0.1 dB ripple, 60 dB stop band" (or "stop band from
// 1.5 × the edge"; ", type b" or ", type c" at even orders).
[[nodiscard]] std::string FamilyTitle(const DesignFamily& family, int order);

// The cut-off frequency of `design` in MHz, the point its scaling puts at
// ω: f × 6.28 ÷ 2π for the window's families, f itself for the others; a
// band design's lower edge.
[[nodiscard]] double ScaledEdgeMhz(const Design& design);

// The band's centre √(f1·f2) and width f2 − f1 in MHz (band-pass and
// band-stop).
[[nodiscard]] double CentreMhz(const Design& design);
[[nodiscard]] double BandwidthMhz(const Design& design);

// The ripple in dB when `design` puts its ripple edges on its asked edges
// (Chebyshev at its ripple edge, elliptic); nullopt when they are half-power
// points or image cut-offs.
[[nodiscard]] std::optional<double> RippleEdgeDb(const Design& design);

// How `design` was scaled, in words: "scaled by ω = f × 6.28, the half-power
// point at 9.99493 MHz" or "scaled by ω = 2π × f, the band edge at 10 MHz".
[[nodiscard]] std::string ScalingStatement(const Design& design);

}  // namespace vornel
