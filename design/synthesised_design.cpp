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
    case FamilyKind::ConstantK: break;
  }
  return std::nullopt;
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
    if (!all_pole) {
      prototypes.push_back({l, ConstantKValues(order), 1.0});
      continue;
    }
    const Expected<synthesis::Prototype> prototype = synthesis::Synthesize(*all_pole, order, ratio, SynthesisLadder(l));
    if (prototype) {
      prototypes.push_back({l, prototype->g, prototype->load});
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
  for (const LadderPrototype& prototype : design.prototypes) {
    for (std::size_t i = 0; i < prototype.g.size(); ++i) {
      const int position = static_cast<int>(i) + 1;
      const ElementKind kind = PositionKind(prototype.ladder, position);
      const double value = ElementValue(kind, prototype.g[i], omega, source);
      if (!std::isfinite(value)) return ValuesBeyondRange(frequency, impedance);
      design.elements.push_back({prototype.ladder, position, kind, std::nullopt, {}, value, {}});
    }
  }
  return design;
}

std::string ResponseDefinition(const DesignFamily& family) {
  if (const std::optional<synthesis::FamilySpec> all_pole = SynthesisFamily(family)) {
    return synthesis::ResponseDefinition(*all_pole);
  }
  return "image-parameter sections: half sections at both ends and full sections inside, "
         "g = 1, 2, …, 2, 1";
}

std::string BandEdgeDefinition(const DesignFamily& family) {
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
