// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/plans.h"

namespace vornel {
namespace {

using enum Box;
using enum Command;

// clang-format off
// Bessel prototype values g1..gn: equal 1-ohm terminations, 3.01 dB at 1 rad/s.
constexpr double kG2[] = {2.147805, 0.575503};
// Each kGn holds exactly n values, one per ladder element, and its length must match the order
// column of its row in kPlans.
constexpr double kG3[] = {2.203411, 0.970512, 0.337422};
constexpr double kG4[] = {2.240379, 1.081516, 0.672525, 0.233416};
constexpr double kG5[] = {2.258217, 1.111033, 0.804011, 0.507241, 0.174319};
constexpr double kG6[] = {2.264524, 1.112643, 0.853786, 0.639155, 0.40019, 0.136492};
constexpr double kG7[] = {2.265901, 1.105164, 0.869027, 0.702009, 0.524893, 0.325888, 0.110562};
constexpr double kG8[] = {2.265607, 1.095559, 0.8695, 0.730257, 0.593573, 0.440922, 0.271911, 0.091905};
constexpr double kG9[] = {2.264878, 1.086284, 0.863874, 0.740733, 0.630595, 0.510778, 0.376984, 0.231285, 0.077968};

// Text61 (order 8, shunt-first position 2) shows one decimal only.
constexpr Override kOrder8Overrides[] = {{Text61, std::nullopt, "###.#"}};

// One row per button. The Bessel buttons are not consecutive; the Gaussian plans use the numbers
// in between. Every row fills both ladders. Only order 8 carries overrides, and order 9 has no
// whole box. All rows share the common warnings.
constexpr LadderPlan kPlans[] = {
  // button   family           order  g    ladders           whole box  overrides         warnings
  {Command1,  Family::Bessel,  2,     kG2, LadderFill::Both, Text6,     {},               kFrequencyMessage, kImpedanceMessage},
  {Command4,  Family::Bessel,  3,     kG3, LadderFill::Both, Text12,    {},               kFrequencyMessage, kImpedanceMessage},
  {Command6,  Family::Bessel,  4,     kG4, LadderFill::Both, Text17,    {},               kFrequencyMessage, kImpedanceMessage},
  {Command9,  Family::Bessel,  5,     kG5, LadderFill::Both, Text30,    {},               kFrequencyMessage, kImpedanceMessage},
  {Command10, Family::Bessel,  6,     kG6, LadderFill::Both, Text42,    {},               kFrequencyMessage, kImpedanceMessage},
  {Command12, Family::Bessel,  7,     kG7, LadderFill::Both, Text56,    {},               kFrequencyMessage, kImpedanceMessage},
  {Command14, Family::Bessel,  8,     kG8, LadderFill::Both, Text72,    kOrder8Overrides, kFrequencyMessage, kImpedanceMessage},
  {Command16, Family::Bessel,  9,     kG9, LadderFill::Both, {},        {},               kFrequencyMessage, kImpedanceMessage},
};
// clang-format on

}  // namespace

// The span views a static array, so it stays valid for the whole run of the program.
std::span<const LadderPlan> BesselPlans() { return kPlans; }

}  // namespace vornel
