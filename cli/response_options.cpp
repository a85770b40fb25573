// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/response_options.h"

namespace vornel::cli {

// Each name is the text ValueSetFromName accepts, so every set comes back unchanged from its own
// name.
std::string_view ValueSetName(ValueSet set) {
  switch (set) {
    case ValueSet::Ideal: return "ideal";
    case ValueSet::Shown: return "shown";
    case ValueSet::Standard: return "standard";
  }
  // Reached only for a value that is none of the three enumerators, which gets an empty view.
  return {};
}

// Compares exactly and case-sensitively, so "Ideal" or any unknown text gives nullopt.
std::optional<ValueSet> ValueSetFromName(std::string_view name) {
  for (const ValueSet s : {ValueSet::Ideal, ValueSet::Shown, ValueSet::Standard}) {
    if (name == ValueSetName(s)) return s;
  }
  return std::nullopt;
}

}  // namespace vornel::cli
