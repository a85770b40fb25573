// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One ladder as the analysis sees it: a source resistance, a chain of
// two-terminal arms from the source end (each in series with the line or
// shunted to ground: an R, L or C, or an L and C in series or in parallel),
// and a load resistance. Values are in µH, pF, ohms and MHz throughout.

#include <optional>
#include <span>
#include <vector>

#include "base/expected.h"

namespace vornel::analysis {

// An inductor's quality factor Q measured at `mhz`: a series resistance
// ωL/Q with ω = 2π·mhz, the same at every frequency.
struct InductorQ {
  double q;
  double mhz;

  friend bool operator==(const InductorQ&, const InductorQ&) = default;
};

// Where an element sits and what it holds. A series arm lies in the signal
// path, a shunt arm from the line to ground. The low-pass ladder uses the
// first two only; high-pass, band-pass, band-stop and elliptic ladders the rest.
enum class ElementType {
  SeriesInductor,    // value in µH
  ShuntCapacitor,    // value in pF
  SeriesCapacitor,   // value in pF
  ShuntInductor,     // value in µH
  SeriesResistor,    // value in ohms
  ShuntResistor,     // value in ohms
  SeriesParallelLC,  // series arm, L ‖ C: value in µH, capacitance_pf; blocks at 1/√(LC)
  SeriesSeriesLC,    // series arm, L then C: value in µH, capacitance_pf; passes at 1/√(LC)
  ShuntSeriesLC,     // shunt arm, L then C: value in µH, capacitance_pf; shorts at 1/√(LC)
  ShuntParallelLC,   // shunt arm, L ‖ C: value in µH, capacitance_pf; open at 1/√(LC)
};

// One element of the chain with its optional loss.
struct Element {
  ElementType type;
  double value;                  // µH, pF or ohms as its type says; an LC pair's inductance
  std::optional<InductorQ> q;    // elements holding an inductor only; none means lossless
  double esr_ohms = 0.0;         // elements holding a capacitor only; in series with it
  double capacitance_pf = 0.0;   // an LC pair's capacitor; 0 otherwise

  friend bool operator==(const Element&, const Element&) = default;
};

[[nodiscard]] constexpr bool IsSeriesArm(ElementType type) {
  return type == ElementType::SeriesInductor || type == ElementType::SeriesCapacitor ||
         type == ElementType::SeriesResistor || type == ElementType::SeriesParallelLC ||
         type == ElementType::SeriesSeriesLC;
}
[[nodiscard]] constexpr bool HoldsInductor(ElementType type) {
  return type != ElementType::ShuntCapacitor && type != ElementType::SeriesCapacitor &&
         type != ElementType::SeriesResistor && type != ElementType::ShuntResistor;
}
[[nodiscard]] constexpr bool HoldsCapacitor(ElementType type) {
  return type != ElementType::SeriesInductor && type != ElementType::ShuntInductor &&
         type != ElementType::SeriesResistor && type != ElementType::ShuntResistor;
}

// The whole ladder between its terminations.
struct LadderCircuit {
  double source_ohms;
  double load_ohms;
  std::vector<Element> elements;  // from the source end

  friend bool operator==(const LadderCircuit&, const LadderCircuit&) = default;
};

// Series loss resistance of `element` in ohms: ωL/Q of its inductor when it
// holds one with a Q (an LC pair's inductor), else the ESR of a lone
// capacitor, else 0. An LC pair's ESR is its esr_ohms.
[[nodiscard]] double LossOhms(const Element& element);

// Success when `ladder` can be analysed; otherwise the first problem found:
// terminations not positive and finite, no elements, a value not positive and
// finite, an LC pair without a positive finite capacitance_pf or another
// element with one, a Q or its frequency not positive and finite, a negative
// or non-finite ESR, or a loss given to an element without that part.
[[nodiscard]] Status Validate(const LadderCircuit& ladder);

// A low-pass ladder whose elements alternate, starting with `first` at the
// source end (a series inductor or a shunt capacitor): `values` are in µH for
// inductors and pF for capacitors. Lossless; validated.
[[nodiscard]] Expected<LadderCircuit> AlternatingLadder(ElementType first,
                                                      std::span<const double> values,
                                                      double source_ohms, double load_ohms);

// `ladder` with every inductor (LC pairs' too) given quality factor `q` at `mhz`.
[[nodiscard]] LadderCircuit WithInductorQ(LadderCircuit ladder, double q, double mhz);

// `ladder` with every capacitor (LC pairs' too) given the series resistance `esr_ohms`.
[[nodiscard]] LadderCircuit WithCapacitorEsr(LadderCircuit ladder, double esr_ohms);

}  // namespace vornel::analysis
