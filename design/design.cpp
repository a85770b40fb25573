// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/design.h"

#include <algorithm>
#include <cmath>

#include "base/number_format.h"
#include "base/quoted_text.h"
#include "calc/number_text.h"
#include "calc/run_ladder_plan.h"
#include "design/plan_ladder.h"

namespace vornel {

Expected<PlanInputs> DesignInputs(std::string_view frequency, std::string_view impedance) {
  const std::optional<double> f = NumericValue(frequency);
  // The negated comparison also turns away NaN, which fails every comparison; std::isfinite then
  // turns away +infinity, which passes it.
  if (!f || !(*f >= kLowestDesignMhz) || !std::isfinite(*f)) {
    return Fail("FREQ_MHZ must be a frequency of at least 0.000001 MHz (1 Hz), not " +
                    QuotedText(frequency),
                ErrorKind::Usage);
  }
  const std::optional<double> r = NumericValue(impedance);
  // As with the frequency, the negated test rejects NaN as well as zero and negative values, and
  // std::isfinite rejects infinity, so only a finite positive resistance passes.
  if (!r || !(*r > 0) || !std::isfinite(*r)) {
    return Fail("IMPEDANCE_OHMS must be a resistance above 0 ohms, not " + QuotedText(impedance),
                ErrorKind::Usage);
  }
  // The window's own reading and ω wherever it takes the inputs.
  if (const std::optional<PlanInputs> window = PlanInputsFor(*f, *r)) return *window;
  // Reached only when PlanInputsFor declines the inputs. ω is computed in the header's form f ÷ (1
  // ÷ 6.28); for example, f = 10 gives about 62.8.
  const double omega = *f / (1 / 6.28);
  // A finite f can still overflow here: near the top of the double range, f × 6.28 becomes
  // infinity, so the usage error names the frequency text.
  if (!std::isfinite(omega)) {
    return Fail("FREQ_MHZ " + QuotedText(frequency) + " lies beyond the double range");
  }
  return PlanInputs{*f, *r, omega};
}

tl::unexpected<Error> ValuesBeyondRange(std::string_view frequency, std::string_view impedance) {
  return Fail("a value of this design for " + QuotedText(frequency) + " MHz and " +
              QuotedText(impedance) + " ohms lies beyond the double range");
}

Expected<Design> DesignLadder(const LadderPlan& plan, std::string_view frequency,
                              std::string_view impedance) {
  const Expected<PlanInputs> inputs = DesignInputs(frequency, impedance);
  if (!inputs) return tl::unexpected(inputs.error());
  // The window's own values: nothing is recomputed here.
  const auto computed = ComputePlan(plan, *inputs);
  // Any ComputePlan failure is reported as a value beyond the double range, quoting both input
  // texts.
  if (!computed) return ValuesBeyondRange(frequency, impedance);
  // Boxes and shown texts are kept only when ReadPlanInputs accepts the texts. Otherwise every
  // element gets nullopt and an empty string, so Design::Shown() is false.
  const bool window = ReadPlanInputs(frequency, impedance).has_value();
  Design design;
  design.plan = &plan;
  design.frequency = inputs->frequency;
  design.impedance = inputs->impedance;
  design.family = plan.family;
  design.order = plan.order;

  // Walking series-first and then shunt-first gives the "window order" of Design::elements, with
  // positions ascending inside each ladder.
  for (const Ladder ladder : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
    if (!Fills(plan.ladders, ladder)) continue;
    const auto boxes_of_ladder = LadderBoxes(plan.order, ladder);
    // The position is the box index plus one. It is not a running count, so a skipped box leaves a
    // gap rather than renumbering later elements.
    for (std::size_t i = 0; i < boxes_of_ladder.size(); ++i) {
      const Box box = boxes_of_ladder[i];
      const auto e = std::find_if(computed->begin(), computed->end(),
                                  [&](const ComputedElement& c) { return c.output.box == box; });
      // A box with no computed element is left out of the design silently.
      if (e == computed->end()) continue;
      // A whole-number box shows a rounded capacitance; the design keeps the
      // exact one.
      const ElementKind kind = e->output.kind == ElementKind::WholeCapacitor
                                   ? ElementKind::Capacitor
                                   : e->output.kind;
      // The standard value and the branch stay nullopt here. AddStandardValues fills the standard
      // value later, and a plan's ladder is a plain alternating one.
      design.elements.push_back({ladder, static_cast<int>(i) + 1, kind,
                                 window ? std::optional<Box>(box) : std::nullopt,
                                 window ? e->text : std::string(), e->exact, std::nullopt, std::nullopt});
    }
  }
  return design;
}

// Every design is driven from its impedance: RS.
double SourceOhms(const Design& design) { return design.impedance; }

// When load_ohms is unset the ends are equal, so RL falls back to RS.
double LoadOhms(const Design& design) { return design.load_ohms.value_or(design.impedance); }

void AddStandardValues(Design& design, Series series) {
  // This overwrites any earlier standard value on every element, so calling it again with another
  // series replaces the set.
  for (DesignedElement& e : design.elements) e.standard = NearestStandard(e.value, series);
}

Status PrintableValues(const Design& design, std::optional<Series> series) {
  // Zero, negative, NaN and infinite values all fail, so a value that underflowed to 0 is caught.
  const auto usable = [](double v) { return std::isfinite(v) && v > 0.0; };
  for (const DesignedElement& e : design.elements) {
    // The loop stops at the first failing element in design order, and an element's own value is
    // checked before its standard value.
    if (!usable(e.value)) {
      return Fail(ElementDescription(e) + " comes out below the double range in " +
                  std::string(UnitName(e.kind)));
    }
    // When a series is given, a missing standard value counts as a failure, as does one that
    // scales to a non-positive or non-finite number. Without a series, standard values are not
    // looked at.
    if (series && !(e.standard && usable(Scaled(*e.standard)))) {
      return Fail(ElementDescription(e) + " has no " + std::string(SeriesName(*series)) +
                  " value within the double range");
    }
  }
  return {};
}

std::string ElementDescription(const DesignedElement& element) {
  std::string description = std::string(ElementLetter(element.kind)) +
                            std::to_string(element.position) + " of the " +
                            std::string(LadderName(element.ladder)) + " ladder";
  // A synthesised element carries no box, so its text ends at the ladder name, for example "L3 of
  // the shunt-first ladder".
  if (element.box) description += " (" + BoxName(*element.box) + ")";
  return description;
}

// Returns copies in design order, which keeps positions ascending because DesignLadder appends
// them that way.
std::vector<DesignedElement> LadderElements(const Design& design, Ladder ladder) {
  std::vector<DesignedElement> elements;
  for (const DesignedElement& e : design.elements) {
    if (e.ladder == ladder) elements.push_back(e);
  }
  return elements;
}

// µH is 10^-6 H and pF is 10^-12 F. Every kind other than Inductor is treated as a capacitor.
int SiExponent(ElementKind kind) { return kind == ElementKind::Inductor ? -6 : -12; }

std::string_view UnitName(ElementKind kind) { return kind == ElementKind::Inductor ? "µH" : "pF"; }

std::string_view ElementLetter(ElementKind kind) {
  return kind == ElementKind::Inductor ? "L" : "C";
}

std::string_view LadderName(Ladder ladder) {
  return ladder == Ladder::SeriesFirst ? "series-first" : "shunt-first";
}

std::string_view ValueSetName(ValueSet set) {
  switch (set) {
    case ValueSet::Ideal: return "ideal";
    case ValueSet::Shown: return "shown";
    case ValueSet::Standard: return "standard";
  }
  // Reached only for a value outside the enumerators, and it gives an empty view.
  return {};
}

std::optional<ValueSet> ValueSetFromName(std::string_view name) {
  // Matching against ValueSetName keeps the parsed names and the printed names from drifting
  // apart.
  for (const ValueSet s : {ValueSet::Ideal, ValueSet::Shown, ValueSet::Standard}) {
    if (name == ValueSetName(s)) return s;
  }
  return std::nullopt;
}

analysis::ElementType BranchOf(const DesignedElement& element) {
  // Only the arms of LC pairs set branch. A plain element takes its arm from its kind.
  if (element.branch) return *element.branch;
  return element.kind == ElementKind::Inductor ? analysis::ElementType::SeriesInductor
                                               : analysis::ElementType::ShuntCapacitor;
}

std::string_view BranchName(analysis::ElementType type) {
  using analysis::ElementType;
  switch (type) {
    case ElementType::SeriesInductor:
    case ElementType::SeriesCapacitor:
    case ElementType::SeriesResistor: return "series";
    case ElementType::ShuntCapacitor:
    case ElementType::ShuntInductor:
    case ElementType::ShuntResistor: return "shunt";
    case ElementType::SeriesParallelLC: return "series parallel-LC";
    case ElementType::SeriesSeriesLC: return "series series-LC";
    case ElementType::ShuntSeriesLC: return "shunt series-LC";
    case ElementType::ShuntParallelLC: return "shunt parallel-LC";
  }
  return {};
}

// Only Bessel, Gaussian and constant-K map to a window family. The four synthesis-only kinds give
// nullopt.
std::optional<Family> WindowFamily(FamilyKind kind) {
  switch (kind) {
    case FamilyKind::Bessel: return Family::Bessel;
    case FamilyKind::Gaussian: return Family::Gaussian;
    case FamilyKind::ConstantK: return Family::ConstantK;
    case FamilyKind::Butterworth:
    case FamilyKind::Chebyshev:
    case FamilyKind::Legendre:
    case FamilyKind::Elliptic: break;
  }
  return std::nullopt;
}

synthesis::Scaling ScalingOf(const DesignFamily& family) {
  // A window family keeps the window's 6.28 scaling, and every other kind is scaled by 2π.
  return WindowFamily(family.kind) ? synthesis::Scaling::Window : synthesis::Scaling::Angular;
}

std::string_view FamilyName(FamilyKind kind) {
  // Window kinds are named through FamilyName(Family), so the window's spelling and this one are
  // the same text.
  if (const std::optional<Family> window = WindowFamily(kind)) return FamilyName(*window);
  switch (kind) {
    case FamilyKind::Butterworth: return "butterworth";
    case FamilyKind::Chebyshev: return "chebyshev";
    case FamilyKind::Legendre: return "legendre";
    case FamilyKind::Elliptic: return "elliptic";
    default: break;
  }
  return {};
}

std::string FamilyTitle(const DesignFamily& family, int order) {
  std::string title = std::string(FamilyName(family.kind)) + " order " + std::to_string(order);
  if (family.kind == FamilyKind::Chebyshev) {
    title += ", " + RoundTripText(family.ripple_db) + " dB ripple, " +
             (family.edge == synthesis::BandEdge::Ripple ? "ripple edge" : "half-power edge");
  }
  if (family.kind == FamilyKind::Elliptic) {
    title += ", " + RoundTripText(family.ripple_db) + " dB ripple, " +
             (family.stopband_given == synthesis::StopbandGiven::Attenuation
                  ? RoundTripText(family.stopband) + " dB stop band"
                  : "stop band from " + RoundTripText(family.stopband) + " × the edge");
    // The type suffix is added only at even orders. Any even type other than B prints as "type c".
    if (order % 2 == 0) title += family.even_type == synthesis::EvenType::B ? ", type b" : ", type c";
  }
  return title;
}

double ScaledEdgeMhz(const Design& design) {
  // High-pass, band-pass and band-stop designs report their lower edge whatever the family's
  // scaling.
  if (design.band != Band::LowPass) return design.lower_mhz;
  // For a window family at f = 10 MHz this gives 10 × 6.28 ÷ 2π ≈ 9.99493 MHz. For other families
  // it gives f unchanged.
  return ScalingOf(design.family) == synthesis::Scaling::Window ? DesignCutoffMhz(design.frequency)
                                                                 : design.frequency;
}

std::string_view BandName(Band band) {
  switch (band) {
    case Band::LowPass: return "lowpass";
    case Band::HighPass: return "highpass";
    case Band::BandPass: return "bandpass";
    case Band::BandStop: return "bandstop";
  }
  return {};
}

std::optional<Band> BandFromName(std::string_view name) {
  for (const Band band : {Band::LowPass, Band::HighPass, Band::BandPass, Band::BandStop}) {
    if (name == BandName(band)) return band;
  }
  return std::nullopt;
}

// The geometric mean; for example, edges of 9 and 16 MHz give a centre of 12 MHz.
double CentreMhz(const Design& design) { return std::sqrt(design.lower_mhz * design.upper_mhz); }

double BandwidthMhz(const Design& design) { return design.upper_mhz - design.lower_mhz; }

std::optional<double> RippleEdgeDb(const Design& design) {
  const DesignFamily& family = design.family;
  // An elliptic design always counts as ripple-edged. A Chebyshev design counts only when its edge
  // is Ripple.
  const bool ripple_edge = (family.kind == FamilyKind::Chebyshev && family.edge == synthesis::BandEdge::Ripple) ||
                           family.kind == FamilyKind::Elliptic;
  if (!ripple_edge) return std::nullopt;
  return family.ripple_db;
}

std::string ScalingStatement(const Design& design) {
  // What lies at ω: the image cut-off of constant-K sections, Chebyshev's
  // ripple edge when asked for, else the half-power point.
  std::string_view edge = "the half-power point";
  if (design.family.kind == FamilyKind::ConstantK) edge = "the image cut-off";
  // Checked after constant-K, so a ripple edge wins whenever RippleEdgeDb reports one.
  if (RippleEdgeDb(design)) edge = "the ripple edge";
  // A high-pass is always described with 2π scaling at its single edge, lower_mhz.
  if (design.band == Band::HighPass) {
    return "scaled by ω = 2π × f, " + std::string(edge) + " at " + RoundTripText(design.lower_mhz) + " MHz";
  }
  // A band-pass or band-stop uses the plural form, for example "the half-power points at 7 and 7.2
  // MHz".
  if (design.band != Band::LowPass) {
    // The prototype's edge lands on both edges of the band.
    return "scaled by ω = 2π × f, " + std::string(edge) + "s at " + RoundTripText(design.lower_mhz) + " and " +
           RoundTripText(design.upper_mhz) + " MHz";
  }
  const bool window = ScalingOf(design.family) == synthesis::Scaling::Window;
  // Only a low-pass of a window family prints 6.28 and its scaled edge in short form; the others
  // print f itself in round-trip form.
  return std::string("scaled by ") + (window ? "ω = f × 6.28, " : "ω = 2π × f, ") + std::string(edge) +
         " at " + (window ? ShortText(ScaledEdgeMhz(design)) : RoundTripText(design.frequency)) + " MHz";
}

std::string_view FamilyName(Family family) {
  switch (family) {
    case Family::Bessel: return "bessel";
    case Family::Gaussian: return "gaussian";
    case Family::ConstantK: return "constant-k";
  }
  return {};
}

}  // namespace vornel
