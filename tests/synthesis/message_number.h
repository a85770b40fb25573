// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading back the figures a refusal's message names.

#include <cstdlib>
#include <limits>
#include <string>

namespace vornel::synthesis {

// The number `message` names right after `words`; NaN when the words are not
// there.
inline double NamedNumber(const std::string& message, const std::string& words) {
  const std::size_t at = message.find(words);
  if (at == std::string::npos) return std::numeric_limits<double>::quiet_NaN();
  return std::strtod(message.c_str() + at + words.size(), nullptr);
}

}  // namespace vornel::synthesis
