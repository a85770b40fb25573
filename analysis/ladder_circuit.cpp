// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/ladder_circuit.h"

#include <cmath>
#include <string>

#include "base/units.h"

namespace vornel::analysis {
namespace {

// NaN, infinities, zero and negatives all fail.
[[nodiscard]] bool PositiveFinite(double x) { return std::isfinite(x) && x > 0; }

// "element 3" for messages; positions count from 1 at the source end.
[[nodiscard]] std::string Where(std::size_t index) {
  // Index 0 reads as "element 1".
  return "element " + std::to_string(index + 1);
}

}  // namespace

double LossOhms(const Element& element) {
  // An element without an inductor gives a capacitor's ESR, or 0 for a resistor. An element with
  // an inductor, an LC pair included, goes on to its Q, and its ESR is not counted here.
  if (!HoldsInductor(element.type)) return HoldsCapacitor(element.type) ? element.esr_ohms : 0.0;
  if (!element.q) return 0.0;
  // The value is in µH and the frequency in MHz, so ωL comes out in ohms.
  return kTwoPi * element.q->mhz * element.value / element.q->q;
}

// The checks run in order and return the first failure, the terminations before the elements and
// each element from the source end.
Status Validate(const LadderCircuit& ladder) {
  if (!PositiveFinite(ladder.source_ohms)) return Fail("the source resistance must be a positive number");
  if (!PositiveFinite(ladder.load_ohms)) return Fail("the load resistance must be a positive number");
  if (ladder.elements.empty()) return Fail("the ladder has no elements");
  for (std::size_t i = 0; i < ladder.elements.size(); ++i) {
    const Element& e = ladder.elements[i];
    const bool inductor = HoldsInductor(e.type);
    const bool capacitor = HoldsCapacitor(e.type);
    const bool pair = inductor && capacitor;
    // The message names the part by type; an LC pair's value is its inductance, so it is reported
    // as "inductance".
    if (!PositiveFinite(e.value)) {
      return Fail(Where(i) + ": the " + (inductor ? "inductance" : capacitor ? "capacitance" : "resistance") +
             " must be a positive number");
    }
    if (pair && !PositiveFinite(e.capacitance_pf)) {
      return Fail(Where(i) + ": the capacitance of the LC pair must be a positive number");
    }
    // Any other element must have a capacitance of exactly 0.0.
    if (!pair && e.capacitance_pf != 0.0) return Fail(Where(i) + ": only an LC pair has a second capacitance");
    if (e.q) {
      if (!inductor) return Fail(Where(i) + ": only an inductor has a Q");
      if (!PositiveFinite(e.q->q)) return Fail(Where(i) + ": the inductor Q must be a positive number");
      if (!PositiveFinite(e.q->mhz)) {
        return Fail(Where(i) + ": the frequency of the inductor Q must be a positive number");
      }
      // Finite, positive inputs can still overflow the product ωL/Q to infinity, so the loss
      // itself is checked.
      if (!std::isfinite(LossOhms(e))) return Fail(Where(i) + ": the inductor loss is out of range");
    }
    if (e.esr_ohms != 0.0) {
      if (!capacitor) return Fail(Where(i) + ": only a capacitor has an ESR");
      // A NaN ESR passes the != 0.0 test and is caught here, along with negative ones.
      if (!(std::isfinite(e.esr_ohms) && e.esr_ohms > 0)) {
        return Fail(Where(i) + ": the capacitor ESR must be zero or a positive number");
      }
    }
  }
  return {};
}

Expected<LadderCircuit> AlternatingLadder(ElementType first, std::span<const double> values,
                                        double source_ohms, double load_ohms) {
  if (first != ElementType::SeriesInductor && first != ElementType::ShuntCapacitor) {
    return Fail("an alternating ladder starts with a series inductor or a shunt capacitor");
  }
  LadderCircuit ladder{source_ohms, load_ohms, {}};
  ladder.elements.reserve(values.size());
  ElementType type = first;
  for (const double v : values) {
    // Each element is lossless, with no Q and zero ESR.
    ladder.elements.push_back({type, v, std::nullopt, 0.0});
    // The types alternate, so first = SeriesInductor with three values gives inductor, capacitor,
    // inductor.
    type = type == ElementType::SeriesInductor ? ElementType::ShuntCapacitor
                                               : ElementType::SeriesInductor;
  }
  // The values and terminations are checked only after the ladder is built, so a bad value is
  // reported by its position.
  if (Status valid = Validate(ladder); !valid) return tl::unexpected(valid.error());
  return ladder;
}

// The ladder is not validated here, so a bad q or mhz shows up only at a later Validate.
// Capacitors and resistors are left as they are.
LadderCircuit WithInductorQ(LadderCircuit ladder, double q, double mhz) {
  for (Element& e : ladder.elements) {
    if (HoldsInductor(e.type)) e.q = InductorQ{q, mhz};
  }
  return ladder;
}

// LC pairs get the ESR too. A negative value is not refused here, only by a later Validate.
LadderCircuit WithCapacitorEsr(LadderCircuit ladder, double esr_ohms) {
  for (Element& e : ladder.elements) {
    if (HoldsCapacitor(e.type)) e.esr_ohms = esr_ohms;
  }
  return ladder;
}

}  // namespace vornel::analysis
