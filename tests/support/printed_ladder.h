// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A ladder as the designer printed it in JSON, built anew for the analysis
// library: the printed values, read back, between the given ends.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/ladder_circuit.h"
#include "base/expected.h"
#include "tests/support/json.h"

namespace vornel::testing {

// The `ladder` ("series-first" or "shunt-first") of the design printed as
// `json`, between `source` and `load` ohms; nullopt when the design holds no
// such ladder.
inline std::optional<Expected<analysis::LadderCircuit>> PrintedLadder(const Json& json, std::string_view ladder,
                                                                      double source, double load) {
  std::vector<double> values;
  for (const Json& e : Member(json, "elements")) {
    if (Member(e, "ladder").get<std::string>() == ladder) values.push_back(Member(e, "value").get<double>());
  }
  if (values.empty()) return std::nullopt;
  const auto first =
      ladder == "series-first" ? analysis::ElementType::SeriesInductor : analysis::ElementType::ShuntCapacitor;
  return analysis::AlternatingLadder(first, values, source, load);
}

}  // namespace vornel::testing
