// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/response_formats.h"

#include <array>
#include <charconv>
#include <vector>

namespace vornel::cli {
namespace {

using Row = std::vector<std::string>;

std::string ShortOrDash(const std::optional<double>& value) {
  return value ? ShortText(*value) : "-";
}

std::string JsonNumber(const std::optional<double>& value) {
  return value ? RoundTripText(*value) : "null";
}

std::string_view DistributionName(analysis::Distribution d) {
  return d == analysis::Distribution::Uniform ? "uniform" : "normal";
}

// The quantities of one set's sweep, point by point.
struct SweepColumns {
  std::vector<double> s21_db, s21_deg, s11_db, s11_deg;
};
SweepColumns Columns(const SetResponse& set) {
  return {analysis::Db(set.response.s21), analysis::PhaseDegrees(set.response.s21),
          analysis::Db(set.response.s11), analysis::PhaseDegrees(set.response.s11)};
}

// The "set figures" lines of the table.
std::vector<Row> SetFigureRows(const ResponseAnalysis& analysis) {
  std::vector<Row> rows = {{"set", "cut-off MHz", "overshoot %", "rise ns", "settling ns",
                            "passband delay variation ns"}};
  for (const SetResponse& s : analysis.sets) {
    const auto step = [&](double analysis::StepMetrics::*field) -> std::optional<double> {
      return s.step ? std::optional<double>((*s.step).*field) : std::nullopt;
    };
    rows.push_back({s.name, ShortOrDash(s.cutoff_mhz),
                    ShortOrDash(step(&analysis::StepMetrics::overshoot_percent)),
                    ShortOrDash(step(&analysis::StepMetrics::rise_ns)),
                    ShortOrDash(step(&analysis::StepMetrics::settling_ns)),
                    ShortOrDash(s.delay_variation_ns)});
  }
  return rows;
}

// "Monte Carlo around the ideal values: 1000 uniform trials, inductors ±5 %,
// capacitors ±5 %, random state 1".
std::string MonteCarloHeading(const MonteCarloResult& mc) {
  return "Monte Carlo around the " + mc.around + " values: " + std::to_string(mc.options.trials) +
         " " + std::string(DistributionName(mc.options.distribution)) + " trials, inductors ±" +
         ShortText(mc.options.inductor_tolerance_percent) + " %, capacitors ±" +
         ShortText(mc.options.capacitor_tolerance_percent) + " %, random state " +
         std::to_string(mc.options.random_state);
}

std::string SpreadJson(const analysis::Spread& s) {
  return "{\"min\": " + RoundTripText(s.min) + ", \"p5\": " + RoundTripText(s.p5) +
         ", \"median\": " + RoundTripText(s.median) + ", \"p95\": " + RoundTripText(s.p95) +
         ", \"max\": " + RoundTripText(s.max) + "}";
}

}  // namespace

std::string DesignName(const Design& design, Ladder ladder) {
  if (design.plan) {
    return std::string(FamilyName(design.plan->family)) + " order " +
           std::to_string(design.plan->order) + " (" + CommandName(design.plan->button) + ")";
  }
  if (design.synthesised) {
    return std::string(FamilyName(design.family)) + " order " + std::to_string(design.order) +
           ", synthesised";
  }
  return "a ladder of " + std::to_string(LadderElements(design, ladder).size()) + " elements";
}

std::string TerminationText(double source_ohms, double load_ohms) {
  if (source_ohms == load_ohms) return RoundTripText(source_ohms) + " Ω";
  return "source " + RoundTripText(source_ohms) + " Ω, load " + RoundTripText(load_ohms) + " Ω";
}

std::string LossText(const ResponseAnalysis& analysis) {
  std::string text;
  if (analysis.inductor_q) {
    text = "inductor Q " + ShortText(analysis.inductor_q->q) + " at " +
           ShortText(analysis.inductor_q->mhz) + " MHz";
  }
  if (analysis.esr_ohms > 0) {
    if (!text.empty()) text += ", ";
    text += "capacitor ESR " + ShortText(analysis.esr_ohms) + " Ω";
  }
  return text.empty() ? "lossless" : text;
}

std::string ShortText(double value) {
  if (value == 0) return "0";  // never "-0"
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::general, 6);
  return std::string(buffer.data(), result.ptr);
}

std::string FormatResponseTable(const Design& design, const ResponseAnalysis& analysis) {
  std::string out = DesignName(design, analysis.ladder) + ", " +
                    std::string(LadderName(analysis.ladder)) + " ladder, " +
                    RoundTripText(design.frequency) + " MHz, " +
                    TerminationText(analysis.source_ohms, analysis.load_ohms) + ", " +
                    LossText(analysis) + "\n\n";
  out += AlignedColumns(SetFigureRows(analysis));
  for (const OmittedSet& o : analysis.omitted) out += o.name + ": not analysed, " + o.reason + "\n";

  if (const auto& mc = analysis.monte_carlo) {
    out += "\n" + MonteCarloHeading(*mc) + "\n";
    std::vector<Row> rows = {{"", "min", "5 %", "median", "95 %", "max"}};
    const auto spread_row = [](std::string name, const analysis::Spread& s) {
      return Row{std::move(name), ShortText(s.min),   ShortText(s.p5),
                 ShortText(s.median), ShortText(s.p95), ShortText(s.max)};
    };
    rows.push_back(spread_row("cut-off MHz", mc->report.cutoff_mhz));
    rows.push_back(spread_row("passband delay variation ns", mc->report.delay_variation_ns));
    rows.push_back(spread_row("overshoot %", mc->report.overshoot_percent));
    out += AlignedColumns(rows);
    out += "yield " + ShortText(mc->report.yield_percent) + " %: trials with a cut-off within ±" +
           ShortText(mc->options.cutoff_limit_percent) + " % of " +
           ShortText(mc->report.nominal.cutoff_mhz) + " MHz\n";
  }

  std::vector<Row> rows = {{"set", "MHz", "|S21| dB", "S21 deg", "|S11| dB", "S11 deg", "delay ns"}};
  for (const SetResponse& s : analysis.sets) {
    const SweepColumns c = Columns(s);
    for (std::size_t i = 0; i < s.response.size(); ++i) {
      rows.push_back({s.name, ShortText(s.response.mhz[i]), ShortText(c.s21_db[i]),
                      ShortText(c.s21_deg[i]), ShortText(c.s11_db[i]), ShortText(c.s11_deg[i]),
                      ShortText(s.response.group_delay_ns[i])});
    }
  }
  return out + "\n" + AlignedColumns(rows);
}

std::string FormatResponseCsv(const ResponseAnalysis& analysis) {
  std::string out = "set,mhz,s21_db,s21_deg,s11_db,s11_deg,group_delay_ns\n";
  for (const SetResponse& s : analysis.sets) {
    const SweepColumns c = Columns(s);
    const std::string name = CsvField(s.name);
    for (std::size_t i = 0; i < s.response.size(); ++i) {
      out += name + ',' + RoundTripText(s.response.mhz[i]) + ',' + RoundTripText(c.s21_db[i]) +
             ',' + RoundTripText(c.s21_deg[i]) + ',' + RoundTripText(c.s11_db[i]) + ',' +
             RoundTripText(c.s11_deg[i]) + ',' + RoundTripText(s.response.group_delay_ns[i]) + '\n';
    }
  }
  return out;
}

std::string FormatResponseJson(const Design& design, const ResponseAnalysis& analysis) {
  std::string out = "{\n";
  if (design.plan) {
    out += "  \"family\": " + JsonString(FamilyName(design.plan->family)) + ",\n";
    out += "  \"order\": " + std::to_string(design.plan->order) + ",\n";
    out += "  \"button\": " + JsonString(CommandName(design.plan->button)) + ",\n";
  }
  out += "  \"frequency_mhz\": " + RoundTripText(design.frequency) + ",\n";
  out += "  \"ladder\": " + JsonString(LadderName(analysis.ladder)) + ",\n";
  out += "  \"source_ohms\": " + RoundTripText(analysis.source_ohms) + ",\n";
  out += "  \"load_ohms\": " + RoundTripText(analysis.load_ohms) + ",\n";
  out += "  \"inductor_q\": " +
         (analysis.inductor_q ? "{\"q\": " + RoundTripText(analysis.inductor_q->q) +
                                    ", \"mhz\": " + RoundTripText(analysis.inductor_q->mhz) + "}"
                              : std::string("null")) +
         ",\n";
  out += "  \"capacitor_esr_ohms\": " + RoundTripText(analysis.esr_ohms) + ",\n";
  out += "  \"sets\": [";
  const char* separator = "\n";
  for (const SetResponse& s : analysis.sets) {
    const SweepColumns c = Columns(s);
    const auto step = [&](double analysis::StepMetrics::*field) {
      return JsonNumber(s.step ? std::optional<double>((*s.step).*field) : std::nullopt);
    };
    out += separator;
    separator = ",\n";
    out += "    {\"name\": " + JsonString(s.name) + ", \"cutoff_mhz\": " + JsonNumber(s.cutoff_mhz) +
           ", \"overshoot_percent\": " + step(&analysis::StepMetrics::overshoot_percent) +
           ", \"rise_ns\": " + step(&analysis::StepMetrics::rise_ns) +
           ", \"settling_ns\": " + step(&analysis::StepMetrics::settling_ns) +
           ", \"delay_variation_ns\": " + JsonNumber(s.delay_variation_ns) + ",\n";
    out += "     \"mhz\": " + JsonNumbers(s.response.mhz) + ",\n";
    out += "     \"s21_db\": " + JsonNumbers(c.s21_db) + ",\n";
    out += "     \"s21_deg\": " + JsonNumbers(c.s21_deg) + ",\n";
    out += "     \"s11_db\": " + JsonNumbers(c.s11_db) + ",\n";
    out += "     \"s11_deg\": " + JsonNumbers(c.s11_deg) + ",\n";
    out += "     \"group_delay_ns\": " + JsonNumbers(s.response.group_delay_ns) + "}";
  }
  out += "\n  ],\n  \"omitted\": [";
  separator = "";
  for (const OmittedSet& o : analysis.omitted) {
    out += separator;
    separator = ", ";
    out += "{\"name\": " + JsonString(o.name) + ", \"reason\": " + JsonString(o.reason) + "}";
  }
  out += "]";
  if (const auto& mc = analysis.monte_carlo) {
    out += ",\n  \"monte_carlo\": {\n";
    out += "    \"around\": " + JsonString(mc->around) + ",\n";
    out += "    \"trials\": " + std::to_string(mc->options.trials) + ",\n";
    out += "    \"distribution\": " + JsonString(DistributionName(mc->options.distribution)) + ",\n";
    out += "    \"inductor_tolerance_percent\": " + RoundTripText(mc->options.inductor_tolerance_percent) + ",\n";
    out += "    \"capacitor_tolerance_percent\": " + RoundTripText(mc->options.capacitor_tolerance_percent) + ",\n";
    out += "    \"random_state\": " + std::to_string(mc->options.random_state) + ",\n";
    out += "    \"cutoff_mhz\": " + SpreadJson(mc->report.cutoff_mhz) + ",\n";
    out += "    \"delay_variation_ns\": " + SpreadJson(mc->report.delay_variation_ns) + ",\n";
    out += "    \"overshoot_percent\": " + SpreadJson(mc->report.overshoot_percent) + ",\n";
    out += "    \"yield_limit_percent\": " + RoundTripText(mc->options.cutoff_limit_percent) + ",\n";
    out += "    \"yield_percent\": " + RoundTripText(mc->report.yield_percent) + "\n  }";
  }
  return out + "\n}\n";
}

std::string FormatResponse(const Design& design, const ResponseAnalysis& analysis, Format format) {
  switch (format) {
    case Format::Table: return FormatResponseTable(design, analysis);
    case Format::Csv: return FormatResponseCsv(analysis);
    case Format::Json: return FormatResponseJson(design, analysis);
  }
  return {};
}

}  // namespace vornel::cli
