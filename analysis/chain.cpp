// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/chain.h"

namespace vornel::analysis::detail {
namespace {

// pF to µF, so that ω in rad/µs times the value gives siemens.
constexpr double kMicrofaradsPerPicofarad = 1e-6;

}  // namespace

std::vector<ChainElement> ChainElements(const LadderCircuit& ladder) {
  std::vector<ChainElement> chain;
  chain.reserve(ladder.elements.size());
  for (const Element& e : ladder.elements) {
    const bool series = e.type == ElementType::SeriesInductor;
    chain.push_back({series, series ? e.value : e.value * kMicrofaradsPerPicofarad, LossOhms(e)});
  }
  return chain;
}

}  // namespace vornel::analysis::detail
