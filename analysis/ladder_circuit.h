// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One LC low-pass ladder as the analysis sees it: a source resistance, a chain
// of series inductors and shunt capacitors from the source end, and a load
// resistance. Values are in µH, pF, ohms and MHz throughout.

#include <optional>
#include <span>
#include <vector>

#include "base/expected.h"

namespace vornel::analysis {

enum class ElementType {
  SeriesInductor,  // value in µH, in the signal path
  ShuntCapacitor,  // value in pF, from the line to ground
};

// An inductor's quality factor Q measured at `mhz`: a series resistance
// ωL/Q with ω = 2π·mhz, the same at every frequency.
struct InductorQ {
  double q;
  double mhz;

  friend bool operator==(const InductorQ&, const InductorQ&) = default;
};

// One element of the chain with its optional loss.
struct Element {
  ElementType type;
  double value;                  // µH for an inductor, pF for a capacitor
  std::optional<InductorQ> q;    // inductors only; none means lossless
  double esr_ohms = 0.0;         // capacitors only; series resistance

  friend bool operator==(const Element&, const Element&) = default;
};

// The whole ladder between its terminations.
struct LadderCircuit {
  double source_ohms;
  double load_ohms;
  std::vector<Element> elements;  // from the source end

  friend bool operator==(const LadderCircuit&, const LadderCircuit&) = default;
};

// Series loss resistance of `element` in ohms: ωL/Q for an inductor with a Q,
// the ESR for a capacitor, 0 otherwise.
[[nodiscard]] double LossOhms(const Element& element);

// Success when `ladder` can be analysed; otherwise the first problem found:
// terminations not positive and finite, no elements, a value not positive and
// finite, a Q or its frequency not positive and finite, a negative or
// non-finite ESR, or a loss given to the wrong kind of element.
[[nodiscard]] Status Validate(const LadderCircuit& ladder);

// A ladder whose elements alternate, starting with `first` at the source end:
// `values` are in µH for inductors and pF for capacitors. Lossless; validated.
[[nodiscard]] Expected<LadderCircuit> AlternatingLadder(ElementType first,
                                                      std::span<const double> values,
                                                      double source_ohms, double load_ohms);

// `ladder` with every inductor given quality factor `q` at `mhz`.
[[nodiscard]] LadderCircuit WithInductorQ(LadderCircuit ladder, double q, double mhz);

// `ladder` with every capacitor given the series resistance `esr_ohms`.
[[nodiscard]] LadderCircuit WithCapacitorEsr(LadderCircuit ladder, double esr_ohms);

}  // namespace vornel::analysis
