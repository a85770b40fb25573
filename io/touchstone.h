// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Two-port Touchstone files (.s2p).

#include <string>
#include <string_view>

#include "analysis/response.h"
#include "base/expected.h"

namespace vornel::io {

// The text of a .s2p file of `response`: `comment` as "!" lines (one per line
// of it), the option line "# MHZ S RI R <ohms>", then one line per frequency
// with S11, S21, S12, S22 as real and imaginary parts. Every number is written
// in the shortest form that reads back to the same double. With one reference
// impedance at both ports this is a version 1 file; with two, a version 2.0
// file whose [Reference] keyword gives each port its own, so that a reader
// gets the S-parameters between the response's own terminations. Fails when
// the frequencies are empty or not strictly increasing.
[[nodiscard]] Expected<std::string> TouchstoneText(const analysis::Response& response,
                                                   std::string_view comment = {});

}  // namespace vornel::io
