// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/design.h"

#include <algorithm>
#include <cmath>

#include "calc/run_ladder_plan.h"

namespace vornel::cli {

// Reuses the engine's input reading and ComputePlan, then regroups the computed boxes by drawing
// and position.
DesignOutcome DesignLadder(const LadderPlan& plan, std::string_view frequency,
                           std::string_view impedance) {
  DesignOutcome outcome;
  outcome.design.plan = &plan;

  // The window's own reading, ω and element values: nothing is recomputed here.
  const auto inputs = ReadPlanInputs(frequency, impedance);
  const auto computed = inputs ? ComputePlan(plan, *inputs) : std::nullopt;
  // On failure the outcome holds only the plan pointer and the two warning texts; frequency,
  // family, order and elements stay default.
  if (!computed) {
    outcome.warnings = {std::string(plan.frequencyMessage), std::string(plan.impedanceMessage)};
    return outcome;
  }
  outcome.design.frequency = inputs->frequency;
  outcome.design.impedance = inputs->impedance;
  outcome.design.family = plan.family;
  outcome.design.order = plan.order;

  // Walks the drawings in the same order ExpandPlan does. Each position comes from the box map
  // index, not from the computed list.
  for (const Ladder ladder : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
    if (!Fills(plan.ladders, ladder)) continue;
    const auto boxes_of_ladder = LadderBoxes(plan.order, ladder);
    for (std::size_t i = 0; i < boxes_of_ladder.size(); ++i) {
      const Box box = boxes_of_ladder[i];
      // Looks up the computed element by box. A box with no computed row, for example when g is
      // shorter than the order, is skipped below.
      const auto e = std::find_if(computed->begin(), computed->end(),
                                  [&](const ComputedElement& c) { return c.output.box == box; });
      if (e == computed->end()) continue;
      // A whole-number box shows a rounded capacitance; the design keeps the
      // exact one.
      const ElementKind kind = e->output.kind == ElementKind::WholeCapacitor
                                   ? ElementKind::Capacitor
                                   : e->output.kind;
      // The standard value stays empty until AddStandardValues fills it.
      outcome.design.elements.push_back(
          {ladder, static_cast<int>(i) + 1, kind, box, e->text, e->exact, std::nullopt});
    }
  }
  return outcome;
}

// Every design is driven from its impedance: RS.
double SourceOhms(const Design& design) { return design.impedance; }

// Without an explicit load, the load equals the source impedance.
double LoadOhms(const Design& design) { return design.load_ohms.value_or(design.impedance); }

void AddStandardValues(Design& design, Series series) {
  // Replaces the standard of every element, so calling it again with another series overwrites the
  // earlier results.
  for (DesignedElement& e : design.elements) e.standard = NearestStandard(e.value, series);
}

// Reports the first element whose exact value is not finite and positive. With a series, it also
// reports the first element whose standard is missing or scales outside that range. It returns
// nullopt when every element passes.
std::optional<std::string> UnprintableValue(const Design& design, std::optional<Series> series) {
  const auto usable = [](double v) { return std::isfinite(v) && v > 0.0; };
  for (const DesignedElement& e : design.elements) {
    if (!usable(e.value)) {
      return ElementDescription(e) + " comes out below the double range in " +
             std::string(UnitName(e.kind));
    }
    if (series && !(e.standard && usable(Scaled(*e.standard)))) {
      return ElementDescription(e) + " has no " + std::string(SeriesName(*series)) +
             " value within the double range";
    }
  }
  return std::nullopt;
}

// Builds a text such as "C2 of the shunt-first ladder", with the box name in parentheses when the
// element has a box.
std::string ElementDescription(const DesignedElement& element) {
  std::string description = std::string(ElementLetter(element.kind)) +
                            std::to_string(element.position) + " of the " +
                            std::string(LadderName(element.ladder)) + " ladder";
  if (element.box) description += " (" + BoxName(*element.box) + ")";
  return description;
}

std::vector<DesignedElement> LadderElements(const Design& design, Ladder ladder) {
  std::vector<DesignedElement> elements;
  for (const DesignedElement& e : design.elements) {
    if (e.ladder == ladder) elements.push_back(e);
  }
  return elements;
}

// Every kind other than Inductor, including WholeCapacitor, is treated as a capacitor in pF.
int SiExponent(ElementKind kind) { return kind == ElementKind::Inductor ? -6 : -12; }

std::string_view UnitName(ElementKind kind) { return kind == ElementKind::Inductor ? "µH" : "pF"; }

std::string_view ElementLetter(ElementKind kind) {
  return kind == ElementKind::Inductor ? "L" : "C";
}

std::string_view LadderName(Ladder ladder) {
  return ladder == Ladder::SeriesFirst ? "series-first" : "shunt-first";
}

// Lower-case names; a value outside the enum gives an empty view.
std::string_view FamilyName(Family family) {
  switch (family) {
    case Family::Bessel: return "bessel";
    case Family::Gaussian: return "gaussian";
    case Family::ConstantK: return "constant-k";
  }
  return {};
}

}  // namespace vornel::cli
