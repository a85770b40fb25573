// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A design's response as text: an aligned table, CSV or JSON.

#include <string>

#include "cli/output_formats.h"
#include "cli/response_analysis.h"
#include "design/design.h"

namespace vornel::cli {

// "bessel order 5 (Command6)": the design's button, or "a ladder of N
// elements" for a design without one.
[[nodiscard]] std::string DesignName(const Design& design, Ladder ladder);

// The terminations: "50 Ω", or "source 50 Ω, load 75 Ω" when they differ.
[[nodiscard]] std::string TerminationText(double source_ohms, double load_ohms);

// The losses asked for: "inductor Q 50 at 9.99493 MHz, capacitor ESR 0.1 Ω",
// "lossless" when there are none.
[[nodiscard]] std::string LossText(const ResponseAnalysis& analysis);

// What the design's f means, ending in "; ", or "" for a design that says
// nothing of it: "normalised to cut-off = f × 6.28 ÷ 2π = 9.99493 MHz; ", and
// for constant-K, whose f × 6.28 ÷ 2π is an image cut-off, that and the
// ideal values' half-power point.
[[nodiscard]] std::string NormalisationText(const Design& design, const ResponseAnalysis& analysis);

// A header, each set's cut-off and step figures, the Monte Carlo spread and
// yield, then one line per set and frequency: |S21| and |S11| in dB and
// degrees, and the group delay in ns. Figures that do not exist show as "-";
// each column keeps to one notation.
[[nodiscard]] std::string FormatResponseTable(const Design& design, const ResponseAnalysis& analysis);

// One line per set and frequency, as the table's last part, every number in
// full ("set,mhz,s21_db,s21_deg,s11_db,s11_deg,group_delay_ns").
[[nodiscard]] std::string FormatResponseCsv(const ResponseAnalysis& analysis);

// Everything of the table as one JSON object, every number in full, a figure
// that does not exist as null.
[[nodiscard]] std::string FormatResponseJson(const Design& design, const ResponseAnalysis& analysis);

[[nodiscard]] std::string FormatResponse(const Design& design, const ResponseAnalysis& analysis,
                                         Format format);

}  // namespace vornel::cli
