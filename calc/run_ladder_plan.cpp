// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/run_ladder_plan.h"

#include <cmath>
#include <string>
#include <vector>

#include "calc/number_text.h"

namespace vornel {
namespace {

// Capacitances come out in pF.
constexpr double kPicofaradsPerUnit = 1000000;

}  // namespace

double ElementValue(ElementKind kind, double g, double omega, double r) {
  // Each formula is evaluated in exactly this order so that the texts match
  // digit for digit.
  switch (kind) {
    case ElementKind::Inductor:
      return (g / omega) * r;
    case ElementKind::Capacitor:
      return ((g / omega) / r) * kPicofaradsPerUnit;
    case ElementKind::WholeCapacitor:
      return RoundToWhole(((g / omega) / r) * kPicofaradsPerUnit);
  }
  return 0.0;
}

std::optional<PlanInputs> ReadPlanInputs(std::string_view frequency,
                                         std::string_view impedance) {
  const std::optional<double> f = NumericValue(frequency);
  const std::optional<double> r = NumericValue(impedance);
  if (!f || !r) return std::nullopt;
  return PlanInputsFor(*f, *r);
}

std::optional<PlanInputs> PlanInputsFor(double frequency, double impedance) {
  if (!(frequency >= 1 && impedance >= 1)) return std::nullopt;
  // The cut-off is scaled by 6.28, not 2π, and in this order of operations.
  const double omega = frequency / (1 / 6.28);
  if (!std::isfinite(omega) || !std::isfinite(impedance)) return std::nullopt;
  return PlanInputs{frequency, impedance, omega};
}

std::optional<std::vector<ComputedElement>> ComputePlan(const LadderPlan& plan,
                                                        const PlanInputs& inputs) {
  std::vector<ComputedElement> elements;
  for (const ElementOutput& out : ExpandPlan(plan)) {
    const ElementKind exact_kind =
        out.kind == ElementKind::WholeCapacitor ? ElementKind::Capacitor : out.kind;
    const double exact = ElementValue(exact_kind, out.g, inputs.omega, inputs.impedance);
    const double shown = ElementValue(out.kind, out.g, inputs.omega, inputs.impedance);
    if (!std::isfinite(exact) || !std::isfinite(shown)) return std::nullopt;
    elements.push_back({out, exact, FormatPattern(shown, out.pattern)});
  }
  return elements;
}

void RunLadderPlan(const LadderPlan& plan, FormModel& boxes, const Warn& warn) {
  const auto inputs = ReadPlanInputs(boxes.Text(Box::Text1), boxes.Text(Box::Text2));
  // Everything is computed before anything is written, so a value beyond
  // the double range leaves every box as it was.
  const auto elements = inputs ? ComputePlan(plan, *inputs) : std::nullopt;
  if (!elements) {
    warn(plan.frequencyMessage);
    warn(plan.impedanceMessage);
    return;
  }
  for (const ComputedElement& e : *elements) boxes.SetText(e.output.box, e.text);
}

}  // namespace vornel
