// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Everything the program does before Qt starts: its arguments and the display.

#include <optional>

namespace vornel::app {

// Handles --help, --version and usage errors, and a display that cannot be
// opened, writing the text they call for; returns the exit status then, and
// nothing when the window is to be opened.
[[nodiscard]] std::optional<int> ExitBeforeTheWindow(int argc, const char* const* argv);

}  // namespace vornel::app
