// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The plot of a design's response, as a figure for the plot library.

#include "base/expected.h"
#include "cli/response_analysis.h"
#include "design/design.h"
#include "plot/response_figure.h"

namespace vornel::cli {

// The figure of `analysis`: every set's |S21|, |S11| and group delay over the
// sweep and its step response at the analysis's step times, the Monte Carlo
// 5–95 % band of all four when Monte Carlo ran, and English texts; the title
// names the design, the ladder, f and R, the losses, and for a window design
// its normalisation (a constant-K design's image cut-off beside its
// half-power point). Fails when a set has no step response.
[[nodiscard]] Expected<plot::ResponseFigure> FigureOfResponse(const Design& design,
                                                              const ResponseAnalysis& analysis);

}  // namespace vornel::cli
