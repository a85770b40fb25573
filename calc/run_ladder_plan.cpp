#include "calc/run_ladder_plan.h"

#include <cmath>
#include <string>
#include <utility>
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

void RunLadderPlan(const LadderPlan& plan, FormModel& boxes, const Warn& warn) {
  const auto reject = [&] {
    warn(plan.frequencyMessage);
    warn(plan.impedanceMessage);
  };

  const std::optional<double> f = NumericValue(boxes.Text(Box::Text1));
  const std::optional<double> r = NumericValue(boxes.Text(Box::Text2));
  if (!f || !r || !(*f >= 1 && *r >= 1)) return reject();

  // The cut-off is scaled by 6.28, not 2π, and in this order of operations.
  const double omega = *f / (1 / 6.28);
  if (!std::isfinite(omega)) return reject();

  // Everything is computed before anything is written, so a value beyond
  // the double range leaves every box as it was.
  std::vector<std::pair<Box, std::string>> texts;
  for (const ElementOutput& out : ExpandPlan(plan)) {
    const double value = ElementValue(out.kind, out.g, omega, *r);
    if (!std::isfinite(value)) return reject();
    texts.emplace_back(out.box, FormatPattern(value, out.pattern));
  }
  for (const auto& [box, text] : texts) boxes.SetText(box, text);
}

}  // namespace vornel
