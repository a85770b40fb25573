// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/plans.h"

#include <array>
#include <vector>

namespace vornel {
namespace {

std::vector<LadderPlan> Concatenate() {
  std::vector<LadderPlan> all;
  // The order Bessel, Gaussian, constant-K is the order of AllPlans, and both FindPlan overloads
  // return the first match in it.
  for (const auto family : {BesselPlans(), GaussianPlans(), ConstantKPlans()}) {
    all.insert(all.end(), family.begin(), family.end());
  }
  return all;
}

}  // namespace

std::span<const LadderPlan> AllPlans() {
  // Built once, on the first call, as a function-local static. The returned span stays valid for
  // the rest of the program.
  static const std::vector<LadderPlan> all = Concatenate();
  return all;
}

// Linear search; with no match the result is nullptr.
const LadderPlan* FindPlan(Command button) {
  for (const LadderPlan& plan : AllPlans()) {
    if (plan.button == button) return &plan;
  }
  return nullptr;
}

const LadderPlan* FindPlan(Family family, int order) {
  for (const LadderPlan& plan : AllPlans()) {
    if (plan.family == family && plan.order == order) return &plan;
  }
  return nullptr;
}

}  // namespace vornel
