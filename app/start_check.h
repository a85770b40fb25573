// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Everything the program does before Qt starts: its arguments and the display.

#include <optional>

#include "app/display_check.h"

namespace vornel::app {

struct StartCheck {
  // Set when the program ends before the window, with this status.
  std::optional<int> exit_status;
  // The display connection the check made, held for the program's life.
  DisplayCheck display;
};

// Handles --help, --version and usage errors, and a display that cannot be
// opened, writing the text they call for.
[[nodiscard]] StartCheck CheckStart(int argc, const char* const* argv);

}  // namespace vornel::app
