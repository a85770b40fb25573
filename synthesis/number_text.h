// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <charconv>
#include <string>

namespace vornel::synthesis {

// The shortest text that reads back as `x`, for messages and definitions.
[[nodiscard]] inline std::string NumberText(double x) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

}  // namespace vornel::synthesis
