// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/synthesised_design.h"

#include <cmath>
#include <string>

#include "base/number_format.h"
#include "base/units.h"
#include "calc/run_ladder_plan.h"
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

}  // namespace

Expected<Design> SynthesiseLadder(const DesignFamily& family, int order, std::string_view frequency,
                                  std::string_view impedance, std::optional<double> load_ohms,
                                  std::optional<Ladder> ladder) {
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

  // Every element is scaled with the source resistance: the prototype's
  // source is 1 ohm, its load RL ÷ RS.
  const auto add = [&](Ladder l, int position, ElementKind kind, double g,
                       std::optional<analysis::ElementType> branch) -> Status {
    const double value = ElementValue(kind, g, omega, source);
    if (!std::isfinite(value)) return ValuesBeyondRange(frequency, impedance);
    design.elements.push_back({l, position, kind, std::nullopt, {}, value, {}, branch});
    return {};
  };
  for (const LadderPrototype& prototype : design.prototypes) {
    for (std::size_t i = 0; i < prototype.branches.size(); ++i) {
      const synthesis::Branch& b = prototype.branches[i];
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
      // An LC pair lists its inductor, then its capacitor, at one position.
      if (b.kind != synthesis::BranchKind::Capacitor) {
        if (Status added = add(prototype.ladder, position, ElementKind::Inductor, b.inductance, branch); !added) {
          return tl::unexpected(added.error());
        }
      }
      if (b.kind != synthesis::BranchKind::Inductor) {
        if (Status added = add(prototype.ladder, position, ElementKind::Capacitor, b.capacitance, branch); !added) {
          return tl::unexpected(added.error());
        }
      }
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
