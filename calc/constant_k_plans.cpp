// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/plans.h"

namespace vornel {
namespace {

using enum Command;

// clang-format off
// Constant-K values g1..gn: half sections at both ends, full sections inside.
constexpr double kG2[] = {1, 1};
// Every array follows one pattern: a 1 at each end and n − 2 twos between, e.g. order 5 is {1, 2,
// 2, 2, 1}.
constexpr double kG3[] = {1, 2, 1};
constexpr double kG4[] = {1, 2, 2, 1};
constexpr double kG5[] = {1, 2, 2, 2, 1};
constexpr double kG6[] = {1, 2, 2, 2, 2, 1};
constexpr double kG7[] = {1, 2, 2, 2, 2, 2, 1};
constexpr double kG8[] = {1, 2, 2, 2, 2, 2, 2, 1};
constexpr double kG9[] = {1, 2, 2, 2, 2, 2, 2, 2, 1};

// The orders 5 and 6 plans word their frequency warnings differently.
constexpr std::string_view kOrder5FrequencyMessage = "１ＭＨｚ以上再以上再入力";
// Used only by the order-6 row of kPlans.
constexpr std::string_view kOrder6FrequencyMessage = "１ＭＨ以上再入力";

// The buttons run from Command18 to Command25 in order. Orders 2, 4, 6 and 8 fill only the
// series-first ladder, orders 3, 5 and 7 fill both, and order 9 fills only the shunt-first ladder.
// No row has a whole box or overrides.
constexpr LadderPlan kPlans[] = {
  // button   family              order  g    ladders                      whole  overrides  warnings
  {Command18, Family::ConstantK,  2,     kG2, LadderFill::SeriesFirstOnly, {},    {},        kFrequencyMessage,       kImpedanceMessage},
  {Command19, Family::ConstantK,  3,     kG3, LadderFill::Both,            {},    {},        kFrequencyMessage,       kImpedanceMessage},
  {Command20, Family::ConstantK,  4,     kG4, LadderFill::SeriesFirstOnly, {},    {},        kFrequencyMessage,       kImpedanceMessage},
  {Command21, Family::ConstantK,  5,     kG5, LadderFill::Both,            {},    {},        kOrder5FrequencyMessage, kImpedanceMessage},
  {Command22, Family::ConstantK,  6,     kG6, LadderFill::SeriesFirstOnly, {},    {},        kOrder6FrequencyMessage, kImpedanceMessage},
  {Command23, Family::ConstantK,  7,     kG7, LadderFill::Both,            {},    {},        kFrequencyMessage,       kImpedanceMessage},
  {Command24, Family::ConstantK,  8,     kG8, LadderFill::SeriesFirstOnly, {},    {},        kFrequencyMessage,       kImpedanceMessage},
  {Command25, Family::ConstantK,  9,     kG9, LadderFill::ShuntFirstOnly,  {},    {},        kFrequencyMessage,       kImpedanceMessage},
};
// clang-format on

}  // namespace

// The span views a static array, so callers may keep it for the whole run of the program.
std::span<const LadderPlan> ConstantKPlans() { return kPlans; }

}  // namespace vornel
