#include "cli/design.h"

#include <algorithm>

#include "calc/form_model.h"
#include "calc/number_text.h"
#include "calc/run_ladder_plan.h"

namespace vornel::cli {

DesignOutcome DesignLadder(const LadderPlan& plan, std::string_view frequency,
                           std::string_view impedance) {
  DesignOutcome outcome;
  outcome.design.plan = &plan;

  FormTexts boxes;
  boxes.SetText(Box::Text1, frequency);
  boxes.SetText(Box::Text2, impedance);
  RunLadderPlan(plan, boxes,
                [&](std::string_view message) { outcome.warnings.emplace_back(message); });
  if (!outcome.warnings.empty()) return outcome;

  // The engine accepted both texts, so both read as numbers of at least 1.
  const double f = NumericValue(frequency).value_or(0.0);
  const double r = NumericValue(impedance).value_or(0.0);
  const double omega = f / (1 / 6.28);  // as the engine computes it
  outcome.design.frequency = f;
  outcome.design.impedance = r;

  const std::vector<ElementOutput> outputs = ExpandPlan(plan);
  for (const Ladder ladder : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
    if (!Fills(plan.ladders, ladder)) continue;
    const auto boxes_of_ladder = LadderBoxes(plan.order, ladder);
    for (std::size_t i = 0; i < boxes_of_ladder.size(); ++i) {
      const Box box = boxes_of_ladder[i];
      const auto out = std::find_if(outputs.begin(), outputs.end(),
                                    [&](const ElementOutput& o) { return o.box == box; });
      if (out == outputs.end()) continue;
      // A whole-number box shows a rounded capacitance; the design keeps the
      // exact one.
      const ElementKind kind =
          out->kind == ElementKind::WholeCapacitor ? ElementKind::Capacitor : out->kind;
      outcome.design.elements.push_back({ladder, static_cast<int>(i) + 1, kind, box,
                                         boxes.Text(box), ElementValue(kind, out->g, omega, r),
                                         std::nullopt});
    }
  }
  return outcome;
}

void AddStandardValues(Design& design, Series series) {
  for (DesignedElement& e : design.elements) e.standard = NearestStandard(e.value, series);
}

std::vector<DesignedElement> LadderElements(const Design& design, Ladder ladder) {
  std::vector<DesignedElement> elements;
  for (const DesignedElement& e : design.elements) {
    if (e.ladder == ladder) elements.push_back(e);
  }
  return elements;
}

int SiExponent(ElementKind kind) { return kind == ElementKind::Inductor ? -6 : -12; }

std::string_view UnitName(ElementKind kind) { return kind == ElementKind::Inductor ? "µH" : "pF"; }

std::string_view ElementLetter(ElementKind kind) {
  return kind == ElementKind::Inductor ? "L" : "C";
}

std::string_view LadderName(Ladder ladder) {
  return ladder == Ladder::SeriesFirst ? "series-first" : "shunt-first";
}

std::string_view FamilyName(Family family) {
  switch (family) {
    case Family::Bessel: return "bessel";
    case Family::Gaussian: return "gaussian";
    case Family::ConstantK: return "constant-k";
  }
  return {};
}

}  // namespace vornel::cli
