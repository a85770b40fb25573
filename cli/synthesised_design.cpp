// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/synthesised_design.h"

#include <cmath>
#include <string>
#include <variant>

#include "calc/plans.h"
#include "calc/run_ladder_plan.h"
#include "cli/output_formats.h"
#include "synthesis/prototype.h"

namespace vornel::cli {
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
// design; fills `outcome`'s usage error or failure when there are none.
std::vector<LadderPrototype> Prototypes(Family family, int order, double ratio,
                                        std::optional<Ladder> ladder, DesignOutcome& outcome) {
  std::vector<LadderPrototype> prototypes;
  for (const Ladder l : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
    if (ladder && *ladder != l) continue;
    if (family == Family::ConstantK) {
      prototypes.push_back({l, ConstantKValues(order), 1.0});
      continue;
    }
    const synthesis::SynthesisResult result =
        synthesis::Synthesize(SynthesisFamily(family), order, ratio, SynthesisLadder(l));
    if (const auto* prototype = std::get_if<synthesis::Prototype>(&result)) {
      prototypes.push_back({l, prototype->g, prototype->load});
      continue;
    }
    const auto& error = std::get<synthesis::SynthesisError>(result);
    // A form that cannot realise the ratio is left out, unless it was asked
    // for; the other form then realises it.
    if (error.failure == synthesis::Failure::LadderCannotRealise && !ladder) continue;
    if (error.failure == synthesis::Failure::LostPrecision) {
      outcome.failure = "cannot synthesise this design: " + error.message;
    } else {
      outcome.usage_error = error.message;
    }
    return {};
  }
  // Every ratio has a ladder that realises it; this only guards the rule.
  if (prototypes.empty()) outcome.failure = "cannot synthesise this design: no ladder realises it";
  return prototypes;
}

}  // namespace

DesignOutcome SynthesiseLadder(Family family, int order, std::string_view frequency,
                               std::string_view impedance, std::optional<double> load_ohms,
                               std::optional<Ladder> ladder) {
  // The warning pair of the family's button of this order, or the pair most
  // buttons share, with nothing designed.
  const auto warn = [&] {
    const LadderPlan* plan = FindPlan(family, order);
    DesignOutcome warned;
    warned.warnings = {std::string(plan ? plan->frequencyMessage : kFrequencyMessage),
                       std::string(plan ? plan->impedanceMessage : kImpedanceMessage)};
    return warned;
  };
  DesignOutcome outcome;
  // The window's reading and ω, so that the scaling is the window's own.
  const auto inputs = ReadPlanInputs(frequency, impedance);
  if (!inputs) return warn();
  const double source = inputs->impedance;
  const double load = load_ohms.value_or(source);
  if (family == Family::ConstantK && load != source) {
    outcome.usage_error = "constant-k has no design for unequal ends (source " +
                          RoundTripText(source) + " ohms, load " + RoundTripText(load) +
                          " ohms): leave out --load";
    return outcome;
  }

  Design& design = outcome.design;
  design.prototypes = Prototypes(family, order, load / source, ladder, outcome);
  if (!outcome.usage_error.empty() || !outcome.failure.empty()) return outcome;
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
      // The window warns when a value lies beyond the double range; so does this.
      if (!std::isfinite(value)) return warn();
      design.elements.push_back({prototype.ladder, position, kind, std::nullopt, {}, value, {}});
    }
  }
  return outcome;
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

}  // namespace vornel::cli
