#include "cli/output_formats.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

namespace vornel::cli {
namespace {

using Row = std::vector<std::string>;

// Characters, not bytes: UTF-8 continuation bytes do not count. Every text
// here is ASCII apart from "µ" and "Ω", each one column wide.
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

std::string RoundTripText(double value) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

std::string FormatTable(const Design& design, std::optional<Series> series) {
  std::vector<Row> rows;
  Row header{"ladder", "pos", "element", "box", "shown", "value"};
  if (series) header.emplace_back(SeriesName(*series));
  rows.push_back(header);
  for (const DesignedElement& e : design.elements) {
    Row row{std::string(LadderName(e.ladder)),
            std::to_string(e.position),
            std::string(ElementLetter(e.kind)),
            BoxName(e.box),
            e.shown,
            WithUnit(e.value, e.kind)};
    if (series) row.push_back(StandardText(e));
    rows.push_back(row);
  }

  std::vector<std::size_t> widths(header.size(), 0);
  for (const Row& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      widths[i] = std::max(widths[i], DisplayWidth(row[i]));
    }
  }

  std::string out;
  if (design.plan) {
    out += std::string(FamilyName(design.plan->family)) + " order " +
           std::to_string(design.plan->order) + " (" + CommandText(design) + "), " +
           RoundTripText(design.frequency) + " MHz, " + RoundTripText(design.impedance) + " Ω\n";
  }
  for (const Row& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      out += row[i];
      if (i + 1 < row.size()) out.append(widths[i] - DisplayWidth(row[i]) + 2, ' ');
    }
    out += '\n';
  }
  return out;
}

std::string FormatCsv(const Design& design, std::optional<Series> series) {
  std::string out = "ladder,position,element,box,shown,value,unit";
  if (series) {
    out += ',';
    out += SeriesName(*series);
  }
  out += '\n';
  for (const DesignedElement& e : design.elements) {
    out += std::string(LadderName(e.ladder)) + ',' + std::to_string(e.position) + ',' +
           std::string(ElementLetter(e.kind)) + ',' + BoxName(e.box) + ',' + CsvField(e.shown) +
           ',' + RoundTripText(e.value) + ',' + std::string(UnitName(e.kind));
    if (series) out += ',' + (e.standard ? RoundTripText(Scaled(*e.standard)) : "");
    out += '\n';
  }
  return out;
}

std::string FormatJson(const Design& design, std::optional<Series> series) {
  std::string out = "{\n";
  if (design.plan) {
    out += "  \"family\": " + JsonString(FamilyName(design.plan->family)) + ",\n";
    out += "  \"order\": " + std::to_string(design.plan->order) + ",\n";
    out += "  \"button\": " + JsonString(CommandText(design)) + ",\n";
  }
  out += "  \"frequency_mhz\": " + RoundTripText(design.frequency) + ",\n";
  out += "  \"impedance_ohms\": " + RoundTripText(design.impedance) + ",\n";
  if (series) out += "  \"series\": " + JsonString(SeriesName(*series)) + ",\n";
  out += "  \"elements\": [";
  const char* separator = "\n";
  for (const DesignedElement& e : design.elements) {
    out += separator;
    separator = ",\n";
    out += "    {\"ladder\": " + JsonString(LadderName(e.ladder)) +
           ", \"position\": " + std::to_string(e.position) +
           ", \"element\": " + JsonString(ElementLetter(e.kind)) +
           ", \"box\": " + JsonString(BoxName(e.box)) + ", \"shown\": " + JsonString(e.shown) +
           ", \"value\": " + RoundTripText(e.value) + ", \"unit\": " + JsonString(UnitName(e.kind));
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
