// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A ladder's response worked out anew in the tests, from its branches alone:
// each branch's immittance and the chain (ABCD) matrix of the whole, in long
// double.

#include <complex>
#include <vector>

#include "synthesis/branches.h"

namespace vornel::synthesis {

using ComplexLd = std::complex<long double>;

// A branch's impedance at `s` for a series arm, its admittance for a shunt arm.
inline ComplexLd Immittance(const Branch& branch, ComplexLd s) {
  const long double l = branch.inductance, c = branch.capacitance;
  const bool series = branch.arm == Arm::Series;
  switch (branch.kind) {
    case BranchKind::Inductor: return series ? s * l : 1.0L / (s * l);
    case BranchKind::Capacitor: return series ? 1.0L / (s * c) : s * c;
    case BranchKind::ParallelLC: return series ? 1.0L / (1.0L / (s * l) + s * c) : 1.0L / (s * l) + s * c;
    case BranchKind::SeriesLC: return series ? s * l + 1.0L / (s * c) : 1.0L / (s * l + 1.0L / (s * c));
  }
  return 0;
}

// |S21(jω)|² of `ladder` between a source of `source` ohms and a load of
// `load` ohms: 4·RS·RL ÷ |A·RL + B + C·RS·RL + D·RS|².
inline long double TransmissionSquared(const std::vector<Branch>& ladder, long double source, long double load,
                                       long double omega) {
  const ComplexLd s(0, omega);
  ComplexLd a = 1, b = 0, c = 0, d = 1;
  for (const Branch& branch : ladder) {
    const ComplexLd x = Immittance(branch, s);
    if (branch.arm == Arm::Series) {
      b += a * x;
      d += c * x;
    } else {
      a += b * x;
      c += d * x;
    }
  }
  return 4 * source * load / std::norm(a * load + b + c * source * load + d * source);
}

}  // namespace vornel::synthesis
