// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A ladder of two-terminal branches, for prototypes with finite transmission
// zeros: each branch a series or shunt arm holding an inductor, a capacitor,
// or an inductor and a capacitor together. A series arm's parallel LC blocks
// at its resonance, a shunt arm's series LC shorts there: either way the
// ladder's transmission has a zero at 1 ÷ √(L·C).

#include <vector>

namespace vornel::synthesis {

enum class Arm { Series, Shunt };

enum class BranchKind {
  Inductor,
  Capacitor,
  ParallelLC,  // an inductor and a capacitor in parallel: a series arm's notch
  SeriesLC,    // an inductor and a capacitor in series: a shunt arm's notch
};

struct Branch {
  Arm arm = Arm::Series;
  BranchKind kind = BranchKind::Inductor;
  double inductance = 0;   // henries; 0 for a capacitor alone
  double capacitance = 0;  // farads; 0 for an inductor alone
};

// The same ladder seen from its load of `load` ohms, scaled to a 1-ohm
// source: the branches in reverse order, inductances × 1/load, capacitances
// × load. Its load is 1/load ohms.
[[nodiscard]] std::vector<Branch> Reversed(const std::vector<Branch>& ladder, double load);

// The dual ladder: series arms become shunt arms and the other way round,
// inductors capacitors of the same value (henries become farads), parallel
// LC series LC. Between 1-ohm sources it has the same |S21|, with the load
// 1/load ohms for `load`.
[[nodiscard]] std::vector<Branch> Dual(const std::vector<Branch>& ladder);

}  // namespace vornel::synthesis
