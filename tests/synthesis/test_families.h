// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The families the synthesis tests run through, each named for the tests'
// output: every family, and Chebyshev at the ripples and band edges that
// span its range.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "synthesis/family.h"

namespace vornel::synthesis {

struct NamedSpec {
  const char* name;
  FamilySpec family_spec;
};

// clang-format off
inline const NamedSpec kTestFamilies[] = {
  {"Bessel",                   FamilySpec(Family::Bessel)},
  {"Gaussian",                 FamilySpec(Family::Gaussian)},
  {"Butterworth",              FamilySpec(Family::Butterworth)},
  {"Chebyshev001dB",           FamilySpec(Family::Chebyshev, 0.01, BandEdge::Ripple)},
  {"Chebyshev01dB",            FamilySpec(Family::Chebyshev, 0.1,  BandEdge::Ripple)},
  {"Chebyshev05dB",            FamilySpec(Family::Chebyshev, 0.5,  BandEdge::Ripple)},
  {"Chebyshev1dB",             FamilySpec(Family::Chebyshev, 1,    BandEdge::Ripple)},
  {"Chebyshev3dB",             FamilySpec(Family::Chebyshev, 3,    BandEdge::Ripple)},
  {"Chebyshev001dBHalfPower",  FamilySpec(Family::Chebyshev, 0.01, BandEdge::HalfPower)},
  {"Chebyshev05dBHalfPower",   FamilySpec(Family::Chebyshev, 0.5,  BandEdge::HalfPower)},
  {"Chebyshev3dBHalfPower",    FamilySpec(Family::Chebyshev, 3,    BandEdge::HalfPower)},
  {"Legendre",                 FamilySpec(Family::Legendre)},
};
// clang-format on

// The members of kTestFamilies whose family is one of `families`.
template <class... Families>
std::vector<NamedSpec> TestFamilies(Families... families) {
  std::vector<NamedSpec> chosen;
  for (const NamedSpec& f : kTestFamilies) {
    if (((f.family_spec.family == families) || ...)) chosen.push_back(f);
  }
  return chosen;
}

// A test's name for one of them.
inline std::string TestFamilyName(const testing::TestParamInfo<NamedSpec>& info) { return info.param.name; }

}  // namespace vornel::synthesis
