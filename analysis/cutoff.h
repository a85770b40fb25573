// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The −3.0103 dB cut-off of a ladder.

#include "analysis/ladder_circuit.h"
#include "base/expected.h"

namespace vornel::analysis {

// The cut-off in MHz: the lowest frequency at which |S21|², between the
// ladder's own terminations, has fallen to half its DC value (10·log10 2 =
// 3.0103 dB below the DC level, so a lossy ladder is measured from its own DC
// loss). Found to better than 1e-12 relative. Fails on an invalid ladder, or
// when the level never falls that far (a capacitor ESR can hold it up).
[[nodiscard]] Expected<double> CutoffMhz(const LadderCircuit& ladder);

}  // namespace vornel::analysis
