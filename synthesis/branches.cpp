// SPDX-License-Identifier: GPL-3.0-or-later
#include "synthesis/branches.h"

namespace vornel::synthesis {

std::vector<Branch> Reversed(const std::vector<Branch>& ladder, double load) {
  std::vector<Branch> reversed(ladder.rbegin(), ladder.rend());
  for (Branch& b : reversed) {
    // Reversing order puts the load-side branch first, next to the new 1-ohm source.
    b.inductance /= load;
    b.capacitance *= load;
  }
  return reversed;
}

std::vector<Branch> Dual(const std::vector<Branch>& ladder) {
  std::vector<Branch> dual;
  dual.reserve(ladder.size());
  for (const Branch& b : ladder) {
    Branch d;
    d.arm = b.arm == Arm::Series ? Arm::Shunt : Arm::Series;
    switch (b.kind) {
      case BranchKind::Inductor: d.kind = BranchKind::Capacitor; break;
      case BranchKind::Capacitor: d.kind = BranchKind::Inductor; break;
      case BranchKind::ParallelLC: d.kind = BranchKind::SeriesLC; break;
      case BranchKind::SeriesLC: d.kind = BranchKind::ParallelLC; break;
    }
    // Swapping the two fields keeps each notch's resonance 1 ÷ √(L·C) unchanged in the dual.
    d.inductance = b.capacitance;
    d.capacitance = b.inductance;
    dual.push_back(d);
  }
  return dual;
}

}  // namespace vornel::synthesis
