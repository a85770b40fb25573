// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/chain.h"

#include "base/units.h"

namespace vornel::analysis::detail {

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
