// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/chain.h"

#include <algorithm>

#include "base/units.h"

namespace vornel::analysis::detail {

namespace {

// `next` folded into `last` when both are arms of one side that block DC
// together, so that the walk never meets two blocked arms in a row there
// (their product would lose the direction of the column): capacitors in
// series, or lossless inductors in parallel, make one arm of the same kind.
// False, leaving both, when they are not such a pair.
bool Fold(ChainElement& last, const ChainElement& next) {
  using enum ElementType;
  const auto series_capacitance = [](double a, double b) { return a * b / (a + b); };
  const bool last_series_c = last.type == SeriesCapacitor || last.type == SeriesSeriesLC;
  const bool next_series_c = next.type == SeriesCapacitor || next.type == SeriesSeriesLC;
  if (last_series_c && next_series_c) {
    // Z = Σ(r + jωL) + 1/(jω·C_series): one series LC, or one capacitor.
    const double c_last = last.type == SeriesCapacitor ? last.reactive : last.capacitance;
    const double c_next = next.type == SeriesCapacitor ? next.reactive : next.capacitance;
    const double l = (last.type == SeriesSeriesLC ? last.reactive : 0.0) +
                     (next.type == SeriesSeriesLC ? next.reactive : 0.0);
    const double r = last.loss + last.capacitor_loss + next.loss + next.capacitor_loss;
    const double c = series_capacitance(c_last, c_next);
    last = l > 0 ? ChainElement{SeriesSeriesLC, true, l, 0.0, c, r} : ChainElement{SeriesCapacitor, true, c, r};
    return true;
  }
  const auto lossless_shunt_l = [](const ChainElement& e) {
    return (e.type == ShuntInductor || e.type == ShuntParallelLC) && e.loss == 0.0;
  };
  // Two capacitors in parallel are one capacitor only without ESR.
  const bool one_capacitor = last.capacitance == 0.0 || next.capacitance == 0.0 ||
                             (last.capacitor_loss == 0.0 && next.capacitor_loss == 0.0);
  if (lossless_shunt_l(last) && lossless_shunt_l(next) && one_capacitor) {
    // Y = 1/(jω·L_parallel) + the capacitor's: one parallel LC, or one inductor.
    const double l = series_capacitance(last.reactive, next.reactive);  // inductors in parallel
    const double c = last.capacitance + next.capacitance;
    const double esr = last.capacitor_loss + next.capacitor_loss;
    last = c > 0 ? ChainElement{ShuntParallelLC, false, l, 0.0, c, esr} : ChainElement{ShuntInductor, false, l, 0.0};
    return true;
  }
  return false;
}

}  // namespace

std::vector<ChainElement> ChainElements(const LadderCircuit& ladder) {
  std::vector<ChainElement> chain;
  chain.reserve(ladder.elements.size());
  for (const Element& e : ladder.elements) {
    const bool series = IsSeriesArm(e.type);
    const bool lone_capacitor = e.type == ElementType::ShuntCapacitor || e.type == ElementType::SeriesCapacitor;
    const double reactive = lone_capacitor ? e.value * kMicrofaradsPerPicofarad : e.value;
    const bool pair = HoldsInductor(e.type) && HoldsCapacitor(e.type);
    const ChainElement next{e.type, series, reactive, LossOhms(e),
                            pair ? e.capacitance_pf * kMicrofaradsPerPicofarad : 0.0, pair ? e.esr_ohms : 0.0};
    if (chain.empty() || !Fold(chain.back(), next)) chain.push_back(next);
  }
  return chain;
}

bool IsLowPassChain(const std::vector<ChainElement>& chain) {
  return std::all_of(chain.begin(), chain.end(), [](const ChainElement& e) {
    return e.type == ElementType::SeriesInductor || e.type == ElementType::ShuntCapacitor;
  });
}

void GeneralArm(const ChainElement& e, double omega, Walk& w, bool slope, bool reflection) {
  const Ratio a = ArmRatio(e, omega);
  w.scale = Mul(w.scale, a.d);
  w.scale_slope += ArgSlope(a.d, a.dd);
  const bool blocked = a.d == 0.0;
  if (e.series) {
    if (!(blocked && w.i == 0.0)) {
      if (slope) {
        w.dv = Mul(a.dd, w.v) + Mul(a.d, w.dv) + Mul(a.dn, w.i) + Mul(a.n, w.di);
        w.di = Mul(a.dd, w.i) + Mul(a.d, w.di);
      }
      w.v = Mul(a.d, w.v) + Mul(a.n, w.i);
      w.i = Mul(a.d, w.i);
    }
    if (reflection && !(blocked && w.qi == 0.0)) {
      w.qv = Mul(a.d, w.qv) + Mul(a.n, w.qi);
      w.qi = Mul(a.d, w.qi);
    }
  } else {
    if (!(blocked && w.v == 0.0)) {
      if (slope) {
        w.di = Mul(a.dd, w.i) + Mul(a.d, w.di) + Mul(a.dn, w.v) + Mul(a.n, w.dv);
        w.dv = Mul(a.dd, w.v) + Mul(a.d, w.dv);
      }
      w.i = Mul(a.d, w.i) + Mul(a.n, w.v);
      w.v = Mul(a.d, w.v);
    }
    if (reflection && !(blocked && w.qv == 0.0)) {
      w.qi = Mul(a.d, w.qi) + Mul(a.n, w.qv);
      w.qv = Mul(a.d, w.qv);
    }
  }
}

}  // namespace vornel::analysis::detail
