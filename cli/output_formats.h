// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The design as text: an aligned table, CSV or JSON.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/design.h"
#include "parts/standard_values.h"

namespace vornel::cli {

enum class Format { Table, Csv, Json };

// The shortest decimal text that reads back as exactly `value` ("1.8",
// "1.7100358422939068e-06").
[[nodiscard]] std::string RoundTripText(double value);

// `text` as one CSV field: quoted, with quotes doubled, when it holds a
// comma, a quote or a line break; as it is otherwise.
[[nodiscard]] std::string CsvField(std::string_view text);

// `text` as a JSON string, quotes included.
[[nodiscard]] std::string JsonString(std::string_view text);

// "[1, 2.5]": a JSON array of numbers, each as RoundTripText writes it.
[[nodiscard]] std::string JsonNumbers(std::span<const double> values);

// `rows` as lines of columns two spaces apart, each as wide as its widest
// cell, counted in characters (not bytes) so that "µH" and "Ω" line up.
[[nodiscard]] std::string AlignedColumns(const std::vector<std::vector<std::string>>& rows);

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
