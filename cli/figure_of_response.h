// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The plot of a design's response, as a figure for the plot library.

#include "analysis/result.h"
#include "cli/design.h"
#include "cli/response_analysis.h"
#include "plot/response_figure.h"

namespace vornel::cli {

// The step response's time span, ns: twice the longest settling time of the
// sets (else ten times their largest group delay), rounded up to 1, 2, 2.5
// or 5 times a power of ten.
[[nodiscard]] double StepSpanNs(const ResponseAnalysis& analysis);

// The figure of `analysis`: every set's |S21|, |S11| and group delay over the
// sweep and its step response at kStepSamples times over StepSpanNs, the
// Monte Carlo 5–95 % band of all four when Monte Carlo ran, and English
// texts; the title names the design, the ladder, f and R, the losses, and
// for a window design its normalisation (cut-off = f × 6.28 ÷ 2π). Fails
// when a step response or the band cannot be worked out.
[[nodiscard]] analysis::Result<plot::ResponseFigure> FigureOfResponse(const Design& design,
                                                                      const ResponseAnalysis& analysis);

}  // namespace vornel::cli
