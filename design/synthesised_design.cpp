// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/synthesised_design.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/number_format.h"
#include "base/units.h"
#include "calc/run_ladder_plan.h"
#include "synthesis/band_transform.h"
#include "synthesis/coupled_resonator.h"
#include "synthesis/prototype.h"

namespace vornel {
namespace {

// The synthesis's family of an all-pole design; constant-K has none.
std::optional<synthesis::FamilySpec> SynthesisFamily(const DesignFamily& family) {
  switch (family.kind) {
    case FamilyKind::Bessel: return synthesis::Family::Bessel;
    case FamilyKind::Gaussian: return synthesis::Family::Gaussian;
    case FamilyKind::Butterworth: return synthesis::Family::Butterworth;
    case FamilyKind::Legendre: return synthesis::Family::Legendre;
    case FamilyKind::Chebyshev:
      return synthesis::FamilySpec(synthesis::Family::Chebyshev, family.ripple_db, family.edge);
    case FamilyKind::ConstantK:
    case FamilyKind::Elliptic: break;
  }
  return std::nullopt;
}

// The elliptic synthesis's parameters of `family` at `order`.
synthesis::EllipticParameters EllipticOf(const DesignFamily& family, int order) {
  return {order, family.ripple_db, family.stopband_given, family.stopband, family.even_type};
}

// The series-first elliptic ladder is the minimum-capacitor one (series
// inductors, shunt series-LC arms), the shunt-first the minimum-inductor one.
synthesis::EllipticForm EllipticForm(Ladder ladder) {
  return ladder == Ladder::SeriesFirst ? synthesis::EllipticForm::MinimumCapacitor
                                       : synthesis::EllipticForm::MinimumInductor;
}

synthesis::Ladder SynthesisLadder(Ladder ladder) {
  return ladder == Ladder::SeriesFirst ? synthesis::Ladder::SeriesFirst
                                       : synthesis::Ladder::ShuntFirst;
}

// g1..gn of the constant-K ladder: half sections at both ends, full sections
// inside, the window's pattern carried on to any order.
std::vector<double> ConstantKValues(int order) {
  std::vector<double> g(static_cast<std::size_t>(order), 2.0);
  g.front() = 1.0;
  g.back() = 1.0;
  return g;
}

// Appends the parts of `branches`, the arms of `ladder` from the source, to
// `elements`, each part's value (µH or pF) made by `value` from its kind and
// the branch's inductance or capacitance. An LC pair lists its inductor, then
// its capacitor, at one position. False when a value lies beyond the double
// range.
template <class Value>
bool AppendBranches(std::vector<DesignedElement>& elements, Ladder ladder,
                    const std::vector<synthesis::Branch>& branches, Value value) {
  for (std::size_t i = 0; i < branches.size(); ++i) {
    const synthesis::Branch& b = branches[i];
    const int position = static_cast<int>(i) + 1;
    const bool series = b.arm == synthesis::Arm::Series;
    std::optional<analysis::ElementType> branch;
    switch (b.kind) {
      case synthesis::BranchKind::Inductor:
        if (!series) branch = analysis::ElementType::ShuntInductor;
        break;
      case synthesis::BranchKind::Capacitor:
        if (series) branch = analysis::ElementType::SeriesCapacitor;
        break;
      case synthesis::BranchKind::ParallelLC:
        branch = series ? analysis::ElementType::SeriesParallelLC : analysis::ElementType::ShuntParallelLC;
        break;
      case synthesis::BranchKind::SeriesLC:
        branch = series ? analysis::ElementType::SeriesSeriesLC : analysis::ElementType::ShuntSeriesLC;
        break;
    }
    for (const ElementKind kind : {ElementKind::Inductor, ElementKind::Capacitor}) {
      const bool holds = kind == ElementKind::Inductor ? b.kind != synthesis::BranchKind::Capacitor
                                                       : b.kind != synthesis::BranchKind::Inductor;
      if (!holds) continue;
      const double v = value(kind, kind == ElementKind::Inductor ? b.inductance : b.capacitance);
      if (!std::isfinite(v)) return false;
      elements.push_back({ladder, position, kind, std::nullopt, {}, v, {}, branch});
    }
  }
  return true;
}

// µH from henries, pF from farads.
double FromSi(ElementKind kind, double si) { return si * std::pow(10.0, -SiExponent(kind)); }

// The prototypes of the asked ladder, or of every ladder that realises the
// design, or why there are none.
Expected<std::vector<LadderPrototype>> Prototypes(const DesignFamily& family, int order, double ratio,
                                                  std::optional<Ladder> ladder) {
  const std::optional<synthesis::FamilySpec> all_pole = SynthesisFamily(family);
  std::vector<LadderPrototype> prototypes;
  for (const Ladder l : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
    if (ladder && *ladder != l) continue;
    if (family.kind == FamilyKind::Elliptic) {
      // Both forms realise every ratio the synthesis takes.
      Expected<synthesis::EllipticPrototype> elliptic =
          synthesis::SynthesizeElliptic(EllipticOf(family, order), ratio, EllipticForm(l));
      if (!elliptic) return tl::unexpected(elliptic.error());
      prototypes.push_back({l, {}, elliptic->load, std::move(elliptic->branches)});
      continue;
    }
    if (!all_pole) {
      prototypes.push_back({l, ConstantKValues(order), 1.0, {}});
      continue;
    }
    const Expected<synthesis::Prototype> prototype = synthesis::Synthesize(*all_pole, order, ratio, SynthesisLadder(l));
    if (prototype) {
      prototypes.push_back({l, prototype->g, prototype->load, {}});
      continue;
    }
    // A form that cannot realise the ratio is left out, unless it was asked
    // for; the other form then realises it.
    const synthesis::Failure failure = synthesis::FailureOf(prototype.error());
    if (failure == synthesis::Failure::LadderCannotRealise && !ladder) continue;
    if (failure == synthesis::Failure::LostPrecision) {
      return Fail("cannot synthesise this design: ", prototype.error());
    }
    return tl::unexpected(prototype.error());
  }
  // Every ratio has a ladder that realises it; this only guards the rule.
  if (prototypes.empty()) return Fail("cannot synthesise this design: no ladder realises it");
  return prototypes;
}

// The edges of `band` in MHz for the frequency text's value `f`, or why
// there are none.
Expected<std::pair<double, double>> BandEdges(const BandRequest& band, double f) {
  if (band.band == Band::HighPass) return std::pair{f, f};
  if (band.upper_mhz) {
    if (!(*band.upper_mhz > f)) {
      return Fail("the upper edge (" + RoundTripText(*band.upper_mhz) + " MHz) must lie above the lower one, "
                  "FREQ_MHZ (" + RoundTripText(f) + " MHz)", ErrorKind::Usage);
    }
    return std::pair{f, *band.upper_mhz};
  }
  if (!band.bandwidth_mhz) {
    return Fail("a " + std::string(BandName(band.band)) + " design needs --upper-edge MHZ or --bandwidth MHZ",
                ErrorKind::Usage);
  }
  // f1·f2 = f0² and f2 − f1 = B: f1 = √(f0² + B²/4) − B/2, written so that a
  // narrow band loses no digits to the difference.
  const double half = *band.bandwidth_mhz / 2;
  const double lower = f * f / (std::hypot(f, half) + half);
  return std::pair{lower, lower + *band.bandwidth_mhz};
}

// `design`, whose prototypes are made, as the ladders of `band`: each
// prototype transformed, or the first as coupled resonators.
Expected<Design> TransformedDesign(Design design, const BandRequest& band, std::string_view frequency,
                                   std::string_view impedance) {
  const Expected<std::pair<double, double>> edges = BandEdges(band, design.frequency);
  if (!edges) return tl::unexpected(edges.error());
  design.band = band.band;
  design.lower_mhz = edges->first;
  design.upper_mhz = edges->second;
  constexpr double kHertzPerMegahertz = 1e6;
  const double lower = kTwoPi * design.lower_mhz * kHertzPerMegahertz;
  const double upper = kTwoPi * design.upper_mhz * kHertzPerMegahertz;
  if (!std::isfinite(upper)) return ValuesBeyondRange(frequency, impedance);
  const double source = design.impedance;

  if (band.coupled) {
    const LadderPrototype& prototype = design.prototypes.front();
    if (!prototype.branches.empty()) {
      return Fail("coupled resonators need an all-pole family, not " +
                      std::string(FamilyName(design.family.kind)), ErrorKind::Usage);
    }
    const double f0 = std::sqrt(design.lower_mhz * design.upper_mhz);
    const double inductance_uh =
        band.inductance_uh ? *band.inductance_uh
                           : ChosenResonatorInductance(band.inductance_series.value_or(Series::E12), f0, source);
    synthesis::CoupledResonatorParameters parameters;
    parameters.g = synthesis::CouplingGValues({prototype.g, prototype.load}, SynthesisLadder(prototype.ladder));
    parameters.lower = lower;
    parameters.upper = upper;
    parameters.inductance = inductance_uh * 1e-6;
    parameters.source_ohms = source;
    parameters.load_ohms = LoadOhms(design);
    parameters.ends = *band.coupled;
    const Expected<synthesis::CoupledResonatorFilter> filter = synthesis::DesignCoupledResonators(parameters);
    if (!filter) return Fail("cannot design these coupled resonators: ", filter.error());
    // One form: it is named by its first arm.
    const Ladder ladder = filter->branches.front().arm == synthesis::Arm::Series ? Ladder::SeriesFirst
                                                                               : Ladder::ShuntFirst;
    if (!AppendBranches(design.elements, ladder, filter->branches, FromSi)) {
      return ValuesBeyondRange(frequency, impedance);
    }
    design.prototypes.resize(1);
    design.coupled = CoupledResonatorFigures{*band.coupled,
                                             inductance_uh,
                                             FromSi(ElementKind::Capacitor, filter->resonator_capacitance),
                                             filter->fractional_bandwidth,
                                             filter->couplings,
                                             filter->source_q,
                                             filter->load_q,
                                             std::nullopt};
    return design;
  }

  for (const LadderPrototype& prototype : design.prototypes) {
    const std::vector<synthesis::Branch> low_pass =
        prototype.branches.empty() ? synthesis::PrototypeBranches(prototype.g, SynthesisLadder(prototype.ladder))
                                   : prototype.branches;
    const Expected<std::vector<synthesis::Branch>> branches =
        band.band == Band::HighPass   ? synthesis::HighPass(low_pass, source, lower)
        : band.band == Band::BandPass ? synthesis::BandPass(low_pass, source, lower, upper)
                                      : synthesis::BandStop(low_pass, source, lower, upper);
    if (!branches) return Fail("cannot transform this design: ", branches.error());
    if (!AppendBranches(design.elements, prototype.ladder, *branches, FromSi)) {
      return ValuesBeyondRange(frequency, impedance);
    }
  }
  return design;
}

// The stop band of the elliptic `design` (its band and edges set), from the
// prototype's ωs and b_j: scaled by f for a low-pass, divided into f for a
// high-pass (ω → 1/ω), and for a band-pass or band-stop each mapped to the
// pair about f0 = √(f1·f2) that the transform takes it to (Ω·B or B÷Ω the
// difference of the pair, f0² its product). Nullopt only if the synthesis
// that realised the design refuses its response, which it does not.
std::optional<EllipticFigures> EllipticFiguresOf(const DesignFamily& family, int order, const Design& design) {
  const Expected<synthesis::EllipticResponse> response = synthesis::EllipticDefiningResponse(EllipticOf(family, order));
  if (!response) return std::nullopt;
  const double f = design.lower_mhz, b = design.upper_mhz - design.lower_mhz;
  const double f0_squared = design.lower_mhz * design.upper_mhz;
  // The upper of the pair whose difference is `d` and product f0².
  const auto upper = [&](double d) { return (d + std::sqrt(d * d + 4 * f0_squared)) / 2; };
  EllipticFigures figures;
  figures.stopband_db = response->stopband_db;
  const auto add = [&](double w) {
    switch (design.band) {
      case Band::LowPass: figures.notches_mhz.push_back(f * w); break;
      case Band::HighPass: figures.notches_mhz.push_back(f / w); break;
      case Band::BandPass:
      case Band::BandStop: {
        const double u = upper(design.band == Band::BandPass ? w * b : b / w);
        figures.notches_mhz.push_back(f0_squared / u);
        figures.notches_mhz.push_back(u);
        break;
      }
    }
  };
  add(response->stopband_edge);
  for (const double w : response->notches) add(w);
  // The edge (or the pair of edges) came first.
  const std::size_t edges = design.band == Band::BandPass || design.band == Band::BandStop ? 2 : 1;
  figures.stopband_edge_mhz = figures.notches_mhz.front();
  if (edges == 2) figures.upper_stopband_edge_mhz = figures.notches_mhz[1];
  figures.notches_mhz.erase(figures.notches_mhz.begin(), figures.notches_mhz.begin() + static_cast<std::ptrdiff_t>(edges));
  std::sort(figures.notches_mhz.begin(), figures.notches_mhz.end());
  return figures;
}

}  // namespace

double ChosenResonatorInductance(Series series, double centre_mhz, double source_ohms) {
  // X = ω0·L = R: each end network then steps R up by its Qe alone, which
  // any band narrower than g1 × f0 allows, and leaves most of C0 to the
  // resonator.
  const double uh = source_ohms / (kTwoPi * centre_mhz);
  const std::optional<StandardValue> standard = NearestStandard(uh, series);
  return standard ? Scaled(*standard) : uh;
}

Expected<Design> SynthesiseLadder(const DesignFamily& family, int order, std::string_view frequency,
                                  std::string_view impedance, std::optional<double> load_ohms,
                                  std::optional<Ladder> ladder, const BandRequest& band) {
  // The window's reading, and its ω for its own families, so that their
  // scaling is the window's own; the others put their band edge at f.
  const Expected<PlanInputs> inputs = DesignInputs(frequency, impedance);
  if (!inputs) return tl::unexpected(inputs.error());
  const double omega =
      ScalingOf(family) == synthesis::Scaling::Window ? inputs->omega : kTwoPi * inputs->frequency;
  if (!std::isfinite(omega)) return ValuesBeyondRange(frequency, impedance);
  const double source = inputs->impedance;
  const double load = load_ohms.value_or(source);
  if (family.kind == FamilyKind::ConstantK && load != source) {
    return Fail("constant-k has no design for unequal ends (source " + RoundTripText(source) +
                    " ohms, load " + RoundTripText(load) + " ohms): leave out --load",
                ErrorKind::Usage);
  }

  if (family.kind == FamilyKind::Elliptic &&
      (order < synthesis::kMinEllipticOrder || order > synthesis::kMaxEllipticOrder)) {
    return Fail("elliptic orders run from " + std::to_string(synthesis::kMinEllipticOrder) + " to " +
                    std::to_string(synthesis::kMaxEllipticOrder),
                ErrorKind::Usage);
  }
  Expected<std::vector<LadderPrototype>> prototypes = Prototypes(family, order, load / source, ladder);
  if (!prototypes) return tl::unexpected(prototypes.error());
  Design design;
  design.prototypes = std::move(*prototypes);
  design.frequency = inputs->frequency;
  design.impedance = source;
  design.synthesised = true;
  design.family = family;
  design.order = order;
  if (load != source) design.load_ohms = load;

  design.lower_mhz = design.upper_mhz = inputs->frequency;
  if (band.band != Band::LowPass) {
    Expected<Design> transformed = TransformedDesign(std::move(design), band, frequency, impedance);
    if (transformed && family.kind == FamilyKind::Elliptic) {
      transformed->elliptic = EllipticFiguresOf(family, order, *transformed);
    }
    return transformed;
  }
  if (family.kind == FamilyKind::Elliptic) design.elliptic = EllipticFiguresOf(family, order, design);

  // Every element is scaled with the source resistance: the prototype's
  // source is 1 ohm, its load RL ÷ RS.
  for (const LadderPrototype& prototype : design.prototypes) {
    const auto scaled = [&](ElementKind kind, double g) { return ElementValue(kind, g, omega, source); };
    if (!AppendBranches(design.elements, prototype.ladder, prototype.branches, scaled)) {
      return ValuesBeyondRange(frequency, impedance);
    }
    for (std::size_t i = 0; i < prototype.g.size(); ++i) {
      const int position = static_cast<int>(i) + 1;
      const ElementKind kind = PositionKind(prototype.ladder, position);
      const double value = ElementValue(kind, prototype.g[i], omega, source);
      if (!std::isfinite(value)) return ValuesBeyondRange(frequency, impedance);
      design.elements.push_back({prototype.ladder, position, kind, std::nullopt, {}, value, {}, std::nullopt});
    }
  }
  return design;
}

std::string ResponseDefinition(const DesignFamily& family, int order) {
  if (family.kind == FamilyKind::Elliptic) {
    const Expected<synthesis::EllipticResponse> response =
        synthesis::EllipticDefiningResponse(EllipticOf(family, order));
    return response ? synthesis::EllipticDefinition(*response) : response.error().message;
  }
  if (const std::optional<synthesis::FamilySpec> all_pole = SynthesisFamily(family)) {
    return synthesis::ResponseDefinition(*all_pole);
  }
  return "image-parameter sections: half sections at both ends and full sections inside, "
         "g = 1, 2, …, 2, 1";
}

std::string BandEdgeDefinition(const DesignFamily& family) {
  if (family.kind == FamilyKind::Elliptic) {
    return "the passband edge, where the loss last reaches the ripple, lies at ω = 1 rad/s";
  }
  if (const std::optional<synthesis::FamilySpec> all_pole = SynthesisFamily(family)) {
    return synthesis::BandEdgeDefinition(*all_pole);
  }
  return "the image cut-off lies at ω = 1 rad/s";
}

std::string Normalisation(const DesignFamily& family) {
  if (family.kind == FamilyKind::ConstantK) {
    return "the prototype has a 1-ohm image impedance and its image cut-off at ω = 1 rad/s; "
           "the elements are scaled to ω = frequency_mhz × 6.28 Mrad/s and the source "
           "resistance";
  }
  if (ScalingOf(family) == synthesis::Scaling::Angular) {
    return "the prototype has a 1-ohm source and its band edge at ω = 1 rad/s; the elements are "
           "scaled to ω = 2π × frequency_mhz Mrad/s and the source resistance, so the band edge "
           "lies at frequency_mhz exactly";
  }
  return "the prototype has a 1-ohm source and |S21|² at half its DC value at ω = 1 rad/s; "
         "the elements are scaled to ω = frequency_mhz × 6.28 Mrad/s and the source resistance, "
         "so the half-power point lies at frequency_mhz × 6.28 ÷ 2π MHz";
}

}  // namespace vornel
