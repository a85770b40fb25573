// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Touchstone version 1 two-port files (.s2p).

#include <string>
#include <string_view>

#include "analysis/response.h"
#include "analysis/result.h"

namespace vornel::analysis {

// The text of a .s2p file of `response`: `comment` as "!" lines (one per line
// of it), the option line "# MHZ S RI R <ohms>", then one line per frequency
// with S11, S21, S12, S22 as real and imaginary parts. Every number is written
// in the shortest form that reads back to the same double. Fails when the two
// ports have different reference impedances (version 1 has one; sweep with
// SweepOptions::reference_ohms), or the frequencies are empty or not strictly
// increasing.
[[nodiscard]] Result<std::string> TouchstoneText(const Response& response,
                                                 std::string_view comment = {});

}  // namespace vornel::analysis
