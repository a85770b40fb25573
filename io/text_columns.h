// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Text laid out for people and for spreadsheets: aligned columns and CSV.

#include <string>
#include <string_view>
#include <vector>

namespace vornel::io {

// `text` as one CSV field: quoted, with quotes doubled, when it holds a
// comma, a quote or a line break; as it is otherwise.
[[nodiscard]] std::string CsvField(std::string_view text);

// `rows` as lines of columns two spaces apart, each as wide as its widest
// cell, counted in characters (not bytes) so that "µH" and "Ω" line up.
[[nodiscard]] std::string AlignedColumns(const std::vector<std::vector<std::string>>& rows);

}  // namespace vornel::io
