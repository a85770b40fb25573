// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output_formats.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

#include "cli/synthesised_design.h"

namespace vornel::cli {
namespace {

using Row = std::vector<std::string>;

// Characters, not bytes: UTF-8 continuation bytes do not count. Every text
// here is ASCII apart from "µ", "Ω", "±" and "−", each one column wide.
std::size_t DisplayWidth(std::string_view text) {
  std::size_t width = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
  }
  return width;
}

std::string WithUnit(double value, ElementKind kind) {
  return RoundTripText(value) + " " + std::string(UnitName(kind));
}

std::string StandardText(const DesignedElement& e) {
  return e.standard ? WithUnit(Scaled(*e.standard), e.kind) : "-";
}

std::string CommandText(const Design& design) {
  return design.plan ? CommandName(design.plan->button) : "";
}

}  // namespace

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          std::array<char, 8> escaped{};
          std::snprintf(escaped.data(), escaped.size(), "\\u%04x", static_cast<unsigned>(c));
          out += escaped.data();
        } else {
          out += c;
        }
    }
  }
  return out + '"';
}

namespace {

// "gaussian order 12, synthesised, 10 MHz, 200 Ω into 50 Ω": the ends are
// named apart only when they differ.
std::string SynthesisedTitle(const Design& design) {
  std::string title = std::string(FamilyName(design.family)) + " order " +
                      std::to_string(design.order) + ", synthesised, " +
                      RoundTripText(design.frequency) + " MHz, " +
                      RoundTripText(design.impedance) + " Ω";
  if (design.load_ohms) title += " into " + RoundTripText(*design.load_ohms) + " Ω";
  return title + "\n";
}

}  // namespace

std::string JsonNumbers(std::span<const double> values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ", ";
    out += RoundTripText(values[i]);
  }
  return out + "]";
}

std::string AlignedColumns(const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::size_t> widths;
  for (const Row& row : rows) {
    widths.resize(std::max(widths.size(), row.size()), 0);
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], DisplayWidth(row[i]));
  }
  std::string out;
  for (const Row& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      out += row[i];
      if (i + 1 < row.size()) out.append(widths[i] - DisplayWidth(row[i]) + 2, ' ');
    }
    out += '\n';
  }
  return out;
}

std::string RoundTripText(double value) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

std::string FormatTable(const Design& design, std::optional<Series> series) {
  // A synthesised design has no boxes and no shown texts, so no such columns.
  const bool window = !design.synthesised;
  std::vector<Row> rows;
  Row header = window ? Row{"ladder", "pos", "element", "box", "shown", "value"}
                      : Row{"ladder", "pos", "element", "value"};
  if (series) header.emplace_back(SeriesName(*series));
  rows.push_back(header);
  for (const DesignedElement& e : design.elements) {
    Row row{std::string(LadderName(e.ladder)), std::to_string(e.position),
            std::string(ElementLetter(e.kind))};
    if (window) {
      row.push_back(e.box ? BoxName(*e.box) : "");
      row.push_back(e.shown);
    }
    row.push_back(WithUnit(e.value, e.kind));
    if (series) row.push_back(StandardText(e));
    rows.push_back(row);
  }

  std::string out;
  if (design.synthesised) {
    out += SynthesisedTitle(design);
  } else if (design.plan) {
    out += std::string(FamilyName(design.plan->family)) + " order " +
           std::to_string(design.plan->order) + " (" + CommandText(design) + "), " +
           RoundTripText(design.frequency) + " MHz, " + RoundTripText(design.impedance) + " Ω\n";
  }
  return out + AlignedColumns(rows);
}

std::string FormatCsv(const Design& design, std::optional<Series> series) {
  // A synthesised design has no box and shown columns: that, and not a
  // comment line a CSV reader would trip on, is how its CSV says what it is.
  const bool window = !design.synthesised;
  std::string out = window ? "ladder,position,element,box,shown,value,unit"
                           : "ladder,position,element,value,unit";
  if (series) {
    out += ',';
    out += SeriesName(*series);
  }
  out += '\n';
  for (const DesignedElement& e : design.elements) {
    out += std::string(LadderName(e.ladder)) + ',' + std::to_string(e.position) + ',' +
           std::string(ElementLetter(e.kind)) + ',';
    if (window) out += (e.box ? BoxName(*e.box) : "") + ',' + CsvField(e.shown) + ',';
    out += RoundTripText(e.value) + ',' + std::string(UnitName(e.kind));
    if (series) out += ',' + (e.standard ? RoundTripText(Scaled(*e.standard)) : "");
    out += '\n';
  }
  return out;
}

std::string FormatJson(const Design& design, std::optional<Series> series) {
  std::string out = "{\n";
  if (design.synthesised) {
    out += "  \"family\": " + JsonString(FamilyName(design.family)) + ",\n";
    out += "  \"order\": " + std::to_string(design.order) + ",\n";
    out += "  \"synthesised\": true,\n";
    out += "  \"response\": " + JsonString(ResponseDefinition(design.family)) + ",\n";
    out += "  \"normalisation\": " + JsonString(Normalisation(design.family)) + ",\n";
  } else if (design.plan) {
    out += "  \"family\": " + JsonString(FamilyName(design.plan->family)) + ",\n";
    out += "  \"order\": " + std::to_string(design.plan->order) + ",\n";
    out += "  \"button\": " + JsonString(CommandText(design)) + ",\n";
  }
  out += "  \"frequency_mhz\": " + RoundTripText(design.frequency) + ",\n";
  out += "  \"impedance_ohms\": " + RoundTripText(design.impedance) + ",\n";
  if (design.synthesised) {
    out += "  \"load_ohms\": " + RoundTripText(LoadOhms(design)) + ",\n";
    out += "  \"prototypes\": [";
    const char* separator = "\n";
    for (const LadderPrototype& p : design.prototypes) {
      out += separator;
      separator = ",\n";
      out += "    {\"ladder\": " + JsonString(LadderName(p.ladder)) + ", \"g\": " +
             JsonNumbers(p.g) + ", \"load\": " + RoundTripText(p.load) + "}";
    }
    out += "\n  ],\n";
  }
  if (series) out += "  \"series\": " + JsonString(SeriesName(*series)) + ",\n";
  out += "  \"elements\": [";
  const char* separator = "\n";
  for (const DesignedElement& e : design.elements) {
    out += separator;
    separator = ",\n";
    out += "    {\"ladder\": " + JsonString(LadderName(e.ladder)) +
           ", \"position\": " + std::to_string(e.position) +
           ", \"element\": " + JsonString(ElementLetter(e.kind));
    if (!design.synthesised) {
      out += ", \"box\": " + JsonString(e.box ? BoxName(*e.box) : "") +
             ", \"shown\": " + JsonString(e.shown);
    }
    out += ", \"value\": " + RoundTripText(e.value) + ", \"unit\": " + JsonString(UnitName(e.kind));
    if (series) {
      out += ", \"standard\": " + (e.standard ? RoundTripText(Scaled(*e.standard)) : "null");
    }
    out += "}";
  }
  out += design.elements.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

std::string FormatDesign(const Design& design, Format format, std::optional<Series> series) {
  switch (format) {
    case Format::Table: return FormatTable(design, series);
    case Format::Csv: return FormatCsv(design, series);
    case Format::Json: return FormatJson(design, series);
  }
  return {};
}

}  // namespace vornel::cli
