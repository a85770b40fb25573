// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/synthesised_design.h"

#include <cmath>
#include <string>

#include "calc/run_ladder_plan.h"
#include "base/number_format.h"
#include "synthesis/prototype.h"

namespace vornel {
namespace {

synthesis::Family SynthesisFamily(Family family) {
  return family == Family::Bessel ? synthesis::Family::Bessel : synthesis::Family::Gaussian;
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
Expected<std::vector<LadderPrototype>> Prototypes(Family family, int order, double ratio,
                                                  std::optional<Ladder> ladder) {
  std::vector<LadderPrototype> prototypes;
  for (const Ladder l : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
    if (ladder && *ladder != l) continue;
    if (family == Family::ConstantK) {
      prototypes.push_back({l, ConstantKValues(order), 1.0});
      continue;
    }
    const Expected<synthesis::Prototype> prototype =
        synthesis::Synthesize(SynthesisFamily(family), order, ratio, SynthesisLadder(l));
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

Expected<Design> SynthesiseLadder(Family family, int order, std::string_view frequency,
                                  std::string_view impedance, std::optional<double> load_ohms,
                                  std::optional<Ladder> ladder) {
  // The window's reading and ω, so that the scaling is the window's own.
  const Expected<PlanInputs> inputs = DesignInputs(frequency, impedance);
  if (!inputs) return tl::unexpected(inputs.error());
  const double source = inputs->impedance;
  const double load = load_ohms.value_or(source);
  if (family == Family::ConstantK && load != source) {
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
      const double value = ElementValue(kind, prototype.g[i], inputs->omega, source);
      if (!std::isfinite(value)) return ValuesBeyondRange(frequency, impedance);
      design.elements.push_back({prototype.ladder, position, kind, std::nullopt, {}, value, {}});
    }
  }
  return design;
}

std::string_view ResponseDefinition(Family family) {
  switch (family) {
    case Family::Bessel:
      return "the all-pole function with the reverse Bessel polynomial as denominator";
    case Family::Gaussian:
      return "1/|H(jω)|² = Σ_{k=0..n} ω^{2k}/k!, the maximally flat approximation of a Gaussian";
    case Family::ConstantK:
      return "image-parameter sections: half sections at both ends and full sections inside, "
             "g = 1, 2, …, 2, 1";
  }
  return {};
}

std::string_view Normalisation(Family family) {
  if (family == Family::ConstantK) {
    return "the prototype has a 1-ohm image impedance and its image cut-off at ω = 1 rad/s; "
           "the elements are scaled to ω = frequency_mhz × 6.28 Mrad/s and the source "
           "resistance";
  }
  return "the prototype has a 1-ohm source and |S21|² at half its DC value at ω = 1 rad/s; "
         "the elements are scaled to ω = frequency_mhz × 6.28 Mrad/s and the source resistance, "
         "so the half-power point lies at frequency_mhz × 6.28 ÷ 2π MHz";
}

}  // namespace vornel
