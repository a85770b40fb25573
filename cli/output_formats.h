// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The design as text: an aligned table, CSV or JSON.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "design/design.h"
#include "parts/standard_values.h"

namespace vornel::cli {

enum class Format { Table, Csv, Json };

// Every element of `design` in aligned columns, widths counted in characters
// (not bytes) so that "µH" lines up. A last column gives the standard value
// when `series` is set.
[[nodiscard]] std::string FormatTable(const Design& design, std::optional<Series> series);

// A header line, then one line per element.
[[nodiscard]] std::string FormatCsv(const Design& design, std::optional<Series> series);

// One JSON object: the inputs and an "elements" array.
[[nodiscard]] std::string FormatJson(const Design& design, std::optional<Series> series);

[[nodiscard]] std::string FormatDesign(const Design& design, Format format,
                                       std::optional<Series> series);

}  // namespace vornel::cli
