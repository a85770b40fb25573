// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/plans.h"

namespace vornel {
namespace {

using enum Box;
using enum Command;

// clang-format off
// Gaussian prototype values g1..gn: equal 1-ohm terminations, 3.01 dB at 1 rad/s.
constexpr double kG2[] = {2.185008, 0.473809};
constexpr double kG3[] = {2.226246, 0.816652, 0.262394};
constexpr double kG4[] = {2.245041, 0.932083, 0.530225, 0.177167};
constexpr double kG5[] = {2.253333, 0.978203, 0.648536, 0.389617, 0.131163};
constexpr double kG6[] = {2.256841, 0.998197, 0.705001, 0.500402, 0.304463, 0.102588};
constexpr double kG7[] = {2.258328, 1.007317, 0.733263, 0.560604, 0.405505, 0.247345, 0.083279};
constexpr double kG8[] = {2.258972, 1.011623, 0.747858, 0.594243, 0.465836, 0.338762, 0.206533, 0.069461};
constexpr double kG9[] = {2.259258, 1.013706, 0.755551, 0.613391, 0.502474, 0.397332, 0.289176, 0.176085, 0.059133};

// Text80 (order 9, shunt-first position 6) carries one more digit than its
// series-first twin Text84.
constexpr Override kOrder9Overrides[] = {{Text80, 0.3973321, std::nullopt}};

// Only the order-8 plan words its impedance warning differently.
constexpr std::string_view kOrder8ImpedanceMessage = "１Ω以上を再入力";

constexpr LadderPlan kPlans[] = {
  // button   family             order  g    ladders           whole box  overrides         warnings
  {Command2,  Family::Gaussian,  2,     kG2, LadderFill::Both, Text6,     {},               kFrequencyMessage, kImpedanceMessage},
  {Command5,  Family::Gaussian,  3,     kG3, LadderFill::Both, Text12,    {},               kFrequencyMessage, kImpedanceMessage},
  {Command7,  Family::Gaussian,  4,     kG4, LadderFill::Both, Text18,    {},               kFrequencyMessage, kImpedanceMessage},
  {Command8,  Family::Gaussian,  5,     kG5, LadderFill::Both, Text30,    {},               kFrequencyMessage, kImpedanceMessage},
  {Command11, Family::Gaussian,  6,     kG6, LadderFill::Both, Text42,    {},               kFrequencyMessage, kImpedanceMessage},
  {Command13, Family::Gaussian,  7,     kG7, LadderFill::Both, Text56,    {},               kFrequencyMessage, kImpedanceMessage},
  {Command15, Family::Gaussian,  8,     kG8, LadderFill::Both, Text72,    {},               kFrequencyMessage, kOrder8ImpedanceMessage},
  {Command17, Family::Gaussian,  9,     kG9, LadderFill::Both, {},        kOrder9Overrides, kFrequencyMessage, kImpedanceMessage},
};
// clang-format on

}  // namespace

std::span<const LadderPlan> GaussianPlans() { return kPlans; }

}  // namespace vornel
