// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/response_formats.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <vector>

#include "base/number_format.h"
#include "design/plan_ladder.h"
#include "io/text_columns.h"

namespace vornel::cli {
namespace {

using Row = std::vector<std::string>;
using Json = nlohmann::ordered_json;
// A number of a table, or none for a figure that does not exist.
using Cell = std::optional<double>;

// Any distribution other than Uniform is named "normal"; the table heading and the JSON both take
// the name from here, so the two always agree.
std::string_view DistributionName(analysis::Distribution d) {
  return d == analysis::Distribution::Uniform ? "uniform" : "normal";
}

// Only a planned or synthesised design counts as constant-K: a plain ladder is never treated as
// one, whatever its family field holds.
bool ConstantK(const Design& design) {
  return (design.plan || design.synthesised) && design.family.kind == FamilyKind::ConstantK;
}

// What the table calls a cut-off: a constant-K design's is its half-power
// point, named apart from its image cut-off.
std::string CutoffName(const Design& design) { return ConstantK(design) ? "half-power" : "cut-off"; }

// A high-pass, band-pass or band-stop design: its figures are its
// half-power edges, not a low-pass cut-off.
bool BandDesign(const Design& design) { return design.band != Band::LowPass; }

// A set with no edges (a low-pass design's, or one whose edges were not found) gives an empty
// cell, which Table shows as "-".
Cell LowerEdge(const analysis::Figures& f) { return f.edges ? f.edges->lower_mhz : std::nullopt; }
Cell UpperEdge(const analysis::Figures& f) { return f.edges ? f.edges->upper_mhz : std::nullopt; }

// The quantities of one set's sweep, point by point.
struct SweepColumns {
  // One entry per sweep point, at the same index as the sweep's mhz and group delay lists.
  std::vector<double> s21_db, s21_deg, s11_db, s11_deg;
};
// Derived afresh from the complex S21 and S11 each time a formatter walks a set; each formatter
// calls it once per set.
SweepColumns Columns(const SetResponse& set) {
  const analysis::Response& r = set.result.sweep;
  return {analysis::Db(r.s21), analysis::PhaseDegrees(r.s21), analysis::Db(r.s11),
          analysis::PhaseDegrees(r.s11)};
}

// A level within this of 0 dB (|S|² within 2.3e-10 of 1) is the rounding
// of the chain product's doubles, not a loss or a gain: the table shows it
// as 0, which also keeps the column out of exponent notation. The CSV and
// JSON keep every digit.
constexpr double kLeastShownDb = 1e-9;

// For example, −3e-10 dB becomes 0, while −2e-9 dB stays as it is.
double ShownDb(double db) { return std::abs(db) < kLeastShownDb ? 0.0 : db; }

// `header` and `rows` of labels and numbers as aligned columns, each
// column of numbers in one notation.
std::string Table(Row header, const std::vector<std::pair<std::string, std::vector<Cell>>>& rows) {
  // Row 0 of `texts` is the header and row r + 1 belongs to rows[r]; each row starts with its
  // label, and the cells are appended column by column.
  std::vector<Row> texts = {std::move(header)};
  for (const auto& [label, cells] : rows) texts.push_back({label});
  // The column count comes from the first row, so every row must carry as many cells as the first;
  // an empty `rows` gives a table of the header alone.
  const std::size_t columns = rows.empty() ? 0 : rows.front().second.size();
  for (std::size_t c = 0; c < columns; ++c) {
    // Only the present numbers reach ColumnTexts, so a column's notation is chosen from real
    // values; `next` then walks those texts in row order. For example, cells {1.5, none, 2.25}
    // give two texts, and the middle row gets "-".
    std::vector<double> present;
    for (const auto& row : rows) {
      if (row.second[c]) present.push_back(*row.second[c]);
    }
    const std::vector<std::string> column = ColumnTexts(present);
    std::size_t next = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      texts[r + 1].push_back(rows[r].second[c] ? column[next++] : "-");
    }
  }
  return io::AlignedColumns(texts);
}

// The figures of every set: cut-off, overshoot, rise, settling and delay variation.
std::string SetFigures(const Design& design, const ResponseAnalysis& analysis) {
  // Each row's cells are pushed in the same order as the header built below: ripple edges, then
  // edges or the cut-off, then the four step and delay figures. Change both together, or the
  // columns shift under the wrong titles.
  std::vector<std::pair<std::string, std::vector<Cell>>> rows;
  for (const SetResponse& s : analysis.sets) {
    const analysis::Figures& f = s.result.figures;
    // The member pointer picks one StepMetrics field; a set without a step response gets an empty
    // cell for every step figure.
    const auto step = [&](double analysis::StepMetrics::*field) -> Cell {
      return f.step ? Cell((*f.step).*field) : std::nullopt;
    };
    std::vector<Cell> cells;
    // A low-pass has only an upper ripple edge and a high-pass only a lower one, so each gets one
    // column; band-pass and band-stop get two.
    if (RippleEdgeDb(design)) {
      const Cell lower = s.ripple_edges ? s.ripple_edges->lower_mhz : std::nullopt;
      const Cell upper = s.ripple_edges ? s.ripple_edges->upper_mhz : std::nullopt;
      switch (design.band) {
        case Band::LowPass: cells = {upper}; break;
        case Band::HighPass: cells = {lower}; break;
        case Band::BandPass:
        case Band::BandStop: cells = {lower, upper}; break;
      }
    }
    // Band designs report two half-power edges in place of the low-pass cut-off column.
    if (BandDesign(design)) {
      cells.insert(cells.end(), {LowerEdge(f), UpperEdge(f)});
    } else {
      cells.push_back(f.cutoff_mhz);
    }
    for (const Cell c : {step(&analysis::StepMetrics::overshoot_percent), step(&analysis::StepMetrics::rise_ns),
                         step(&analysis::StepMetrics::settling_ns), Cell(f.delay_variation_ns)}) {
      cells.push_back(c);
    }
    rows.push_back({s.name, std::move(cells)});
  }
  Row header = {"set"};
  // Mirrors the cell cases above. A low-pass and a high-pass share one title because each has only
  // one ripple edge.
  if (RippleEdgeDb(design)) {
    switch (design.band) {
      case Band::LowPass:
      case Band::HighPass: header.emplace_back("ripple edge MHz"); break;
      case Band::BandPass:
      case Band::BandStop: header.insert(header.end(), {"lower ripple edge MHz", "upper ripple edge MHz"}); break;
    }
  }
  if (BandDesign(design)) {
    header.insert(header.end(), {"lower edge MHz", "upper edge MHz"});
  } else {
    header.push_back(CutoffName(design) + " MHz");
  }
  for (const char* name : {"overshoot %", "rise ns", "settling ns", "passband delay variation ns"}) {
    header.emplace_back(name);
  }
  return Table(header, rows);
}

// "Monte Carlo around the ideal values: 1000 uniform trials, inductors ±5 %,
// capacitors ±5 %, random state 1".
std::string MonteCarloHeading(const MonteCarloResult& mc) {
  // Trials and random state are integers, printed with to_string; the tolerances go through
  // ShortText.
  return "Monte Carlo around the " + mc.around + " values: " + std::to_string(mc.options.trials) +
         " " + std::string(DistributionName(mc.options.distribution)) + " trials, inductors ±" +
         ShortText(mc.options.inductor_tolerance_percent) + " %, capacitors ±" +
         ShortText(mc.options.capacitor_tolerance_percent) + " %, random state " +
         std::to_string(mc.options.random_state);
}

Json SpreadJson(const analysis::Spread& s) {
  // The five quantiles always appear in this order, so every spread object has the same keys.
  return {{"min", s.min}, {"p5", s.p5}, {"median", s.median}, {"p95", s.p95}, {"max", s.max}};
}

// An absent value becomes a JSON null, so the key stays present.
Json OrNull(const std::optional<double>& value) { return value ? Json(*value) : Json(nullptr); }

}  // namespace

std::string DesignName(const Design& design, Ladder ladder) {
  // A plan takes precedence over synthesis; a design with neither is named by the number of
  // elements in the ladder being analysed.
  if (design.plan) {
    return std::string(FamilyName(design.plan->family)) + " order " +
           std::to_string(design.plan->order) + " (" + CommandName(design.plan->button) + ")";
  }
  if (design.synthesised) {
    std::string band = design.band == Band::LowPass ? "" : ", " + std::string(BandName(design.band));
    // A coupled design's suffix replaces the plain band name.
    if (design.coupled) band = ", top-C coupled resonator band-pass";
    return FamilyTitle(design.family, design.order) + ", synthesised" + band;
  }
  return "a ladder of " + std::to_string(LadderElements(design, ladder).size()) + " elements";
}

std::string TerminationText(double source_ohms, double load_ohms) {
  // Equal terminations collapse into one value, e.g. "50 Ω"; otherwise both are named.
  if (source_ohms == load_ohms) return RoundTripText(source_ohms) + " Ω";
  return "source " + RoundTripText(source_ohms) + " Ω, load " + RoundTripText(load_ohms) + " Ω";
}

// Joins the inductor Q and the capacitor ESR with ", ", leaving out an ESR of 0; with neither loss
// it reads "lossless".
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

std::string NormalisationText(const Design& design, const ResponseAnalysis& analysis) {
  // Gives an empty string for a plain ladder. Every other result ends in "; ", which
  // FormatResponseTable strips before printing.
  if (!design.plan && !design.synthesised) return {};
  const std::string design_cutoff = ShortText(ScaledEdgeMhz(design)) + " MHz";
  if (ConstantK(design)) {
    // The first set is the ideal one, because AnalyseResponse adds it first and fails without it,
    // so the half-power point is the ideal ladder's.
    const std::optional<double> half_power =
        analysis.sets.empty() ? std::nullopt : analysis.sets.front().result.figures.cutoff_mhz;
    return "image cut-off f × 6.28 ÷ 2π = " + design_cutoff + ", half-power point " +
           (half_power ? ShortText(*half_power) + " MHz" : std::string("none")) + "; ";
  }
  // Families scaled by angular frequency state their scaling in their own words, not by the
  // cut-off formula.
  if (ScalingOf(design.family) == synthesis::Scaling::Angular) return ScalingStatement(design) + "; ";
  return "normalised to cut-off = f × 6.28 ÷ 2π = " + design_cutoff + "; ";
}

std::string FormatResponseTable(const Design& design, const ResponseAnalysis& analysis) {
  // The table output is, in order: a one-line summary, an optional scaling line, the figures
  // table, any omitted sets, the Monte Carlo block and finally the sweep table.
  std::string out = DesignName(design, analysis.ladder) + ", " +
                    std::string(LadderName(analysis.ladder)) + " ladder, " +
                    RoundTripText(design.frequency) + " MHz, " +
                    TerminationText(analysis.source_ohms, analysis.load_ohms) + ", " +
                    LossText(analysis) + "\n";
  if (ConstantK(design)) {
    const std::string normalisation = NormalisationText(design, analysis);
    // Drops the trailing "; ", which the constant-K branch of NormalisationText always adds, so
    // the size is at least 2 here.
    out += normalisation.substr(0, normalisation.size() - 2) + "\n";
  } else if (design.plan || design.synthesised) {
    out += ScalingStatement(design) + "\n";
  }
  out += "\n" + SetFigures(design, analysis);
  for (const OmittedSet& o : analysis.omitted) out += o.name + ": not analysed, " + o.reason + "\n";

  if (const auto& mc = analysis.monte_carlo) {
    out += "\n" + MonteCarloHeading(*mc) + "\n";
    const auto spread_row = [](std::string name, const analysis::Spread& s) {
      return std::pair{std::move(name), std::vector<Cell>{s.min, s.p5, s.median, s.p95, s.max}};
    };
    std::vector<std::pair<std::string, std::vector<Cell>>> spreads;
    // A low-pass design gets a cut-off spread. A band design gets an edge spread only for each
    // edge the report has, and never a cut-off spread.
    if (!BandDesign(design)) spreads.push_back(spread_row(CutoffName(design) + " MHz", mc->report.cutoff_mhz));
    if (BandDesign(design) && mc->report.lower_edge_mhz) {
      spreads.push_back(spread_row("lower edge MHz", *mc->report.lower_edge_mhz));
    }
    if (BandDesign(design) && mc->report.upper_edge_mhz) {
      spreads.push_back(spread_row("upper edge MHz", *mc->report.upper_edge_mhz));
    }
    spreads.push_back(spread_row("passband delay variation ns", mc->report.delay_variation_ns));
    // The overshoot spread appears only when the report has one.
    if (mc->report.overshoot_percent) spreads.push_back(spread_row("overshoot %", *mc->report.overshoot_percent));
    out += Table({"", "min", "5 %", "median", "95 %", "max"}, spreads);
    // Band designs always print a yield line. A low-pass prints one only when the nominal ladder
    // has a cut-off to measure against.
    if (BandDesign(design)) {
      // The nominal edges are the ideal set's, printed above.
      out += "yield " + ShortText(mc->report.yield_percent) + " %: trials with every edge within ±" +
             ShortText(mc->options.cutoff_limit_percent) + " % of the nominal one\n";
    } else if (mc->report.nominal.cutoff_mhz) {
      out += "yield " + ShortText(mc->report.yield_percent) + " %: trials with a " +
             (ConstantK(design) ? "half-power point" : "cut-off") + " within ±" +
             ShortText(mc->options.cutoff_limit_percent) + " % of " +
             ShortText(*mc->report.nominal.cutoff_mhz) + " MHz\n";
    }
  }

  // The sets are stacked in one table, one row per set and sweep point, each row labelled with its
  // set's name.
  std::vector<std::pair<std::string, std::vector<Cell>>> rows;
  for (const SetResponse& s : analysis.sets) {
    const SweepColumns c = Columns(s);
    const analysis::Response& r = s.result.sweep;
    for (std::size_t i = 0; i < r.size(); ++i) {
      // Only the two level columns go through ShownDb; the phase and delay columns keep their
      // values.
      rows.push_back({s.name, {r.mhz[i], ShownDb(c.s21_db[i]), c.s21_deg[i], ShownDb(c.s11_db[i]), c.s11_deg[i],
                               r.group_delay_ns[i]}});
    }
  }
  return out + "\n" + Table({"set", "MHz", "|S21| dB", "S21 deg", "|S11| dB", "S11 deg", "delay ns"}, rows);
}

std::string FormatResponseCsv(const ResponseAnalysis& analysis) {
  // Unlike the table, the CSV writes every value with round-trip digits and no zeroing near 0 dB.
  // Set names go through CsvField, since they are the only free text.
  std::string out = "set,mhz,s21_db,s21_deg,s11_db,s11_deg,group_delay_ns\n";
  for (const SetResponse& s : analysis.sets) {
    const SweepColumns c = Columns(s);
    const analysis::Response& r = s.result.sweep;
    const std::string name = io::CsvField(s.name);
    for (std::size_t i = 0; i < r.size(); ++i) {
      out += name + ',' + RoundTripText(r.mhz[i]) + ',' + RoundTripText(c.s21_db[i]) + ',' +
             RoundTripText(c.s21_deg[i]) + ',' + RoundTripText(c.s11_db[i]) + ',' +
             RoundTripText(c.s11_deg[i]) + ',' + RoundTripText(r.group_delay_ns[i]) + '\n';
    }
  }
  return out;
}

std::string FormatResponseJson(const Design& design, const ResponseAnalysis& analysis) {
  // ordered_json keeps insertion order, so the keys appear in the order they are written below.
  Json json = Json::object();
  if (design.plan) {
    json["family"] = FamilyName(design.plan->family);
    json["order"] = design.plan->order;
    json["button"] = CommandName(design.plan->button);
  } else if (design.synthesised) {
    json["family"] = FamilyName(design.family.kind);
    json["order"] = design.order;
    json["synthesised"] = true;
  }
  json["frequency_mhz"] = design.frequency;
  if (design.plan || design.synthesised) {
    json["scaling"] = ScalingStatement(design);
    json["band_edge_mhz"] = ScaledEdgeMhz(design);
  }
  if (ConstantK(design)) json["image_cutoff_mhz"] = DesignCutoffMhz(design.frequency);
  json["ladder"] = LadderName(analysis.ladder);
  json["source_ohms"] = analysis.source_ohms;
  json["load_ohms"] = analysis.load_ohms;
  json["inductor_q"] = analysis.inductor_q
                           ? Json{{"q", analysis.inductor_q->q}, {"mhz", analysis.inductor_q->mhz}}
                           : Json(nullptr);
  json["capacitor_esr_ohms"] = analysis.esr_ohms;
  Json sets = Json::array();
  for (const SetResponse& s : analysis.sets) {
    const SweepColumns c = Columns(s);
    const analysis::Figures& f = s.result.figures;
    const auto step = [&](double analysis::StepMetrics::*field) {
      return f.step ? Json((*f.step).*field) : Json(nullptr);
    };
    // The cut-off and edge keys are written for every set, as null where they are absent, so each
    // set object has the same shape whatever its band.
    Json set = {{"name", s.name},
                {"cutoff_mhz", OrNull(f.cutoff_mhz)},
                {"lower_edge_mhz", OrNull(LowerEdge(f))},
                {"upper_edge_mhz", OrNull(UpperEdge(f))}};
    if (RippleEdgeDb(design)) {
      const auto& r = s.ripple_edges;
      set["lower_ripple_edge_mhz"] = OrNull(r ? r->lower_mhz : std::nullopt);
      set["upper_ripple_edge_mhz"] = OrNull(r ? r->upper_mhz : std::nullopt);
    }
    // update appends the remaining keys after the optional ripple-edge keys, keeping that order in
    // the output.
    set.update(Json{
                    {"overshoot_percent", step(&analysis::StepMetrics::overshoot_percent)},
                    {"rise_ns", step(&analysis::StepMetrics::rise_ns)},
                    {"settling_ns", step(&analysis::StepMetrics::settling_ns)},
                    {"delay_variation_ns", OrNull(f.delay_variation_ns)},
                    {"mhz", s.result.sweep.mhz},
                    {"s21_db", c.s21_db},
                    {"s21_deg", c.s21_deg},
                    {"s11_db", c.s11_db},
                    {"s11_deg", c.s11_deg},
                    {"group_delay_ns", s.result.sweep.group_delay_ns}});
    sets.push_back(std::move(set));
  }
  json["sets"] = std::move(sets);
  Json omitted = Json::array();
  // Always written, as an empty array when every set was analysed.
  for (const OmittedSet& o : analysis.omitted) omitted.push_back({{"name", o.name}, {"reason", o.reason}});
  json["omitted"] = std::move(omitted);
  if (const auto& mc = analysis.monte_carlo) {
    json["monte_carlo"] = {
        {"around", mc->around},
        {"trials", mc->options.trials},
        {"distribution", DistributionName(mc->options.distribution)},
        {"inductor_tolerance_percent", mc->options.inductor_tolerance_percent},
        {"capacitor_tolerance_percent", mc->options.capacitor_tolerance_percent},
        {"random_state", mc->options.random_state},
        {"cutoff_mhz", SpreadJson(mc->report.cutoff_mhz)},
        {"delay_variation_ns", SpreadJson(mc->report.delay_variation_ns)},
        {"overshoot_percent", mc->report.overshoot_percent ? SpreadJson(*mc->report.overshoot_percent) : Json(nullptr)},
        {"yield_limit_percent", mc->options.cutoff_limit_percent},
        {"yield_percent", mc->report.yield_percent}};
    // Edge spreads are added after the fixed keys, and only when the report has them.
    if (mc->report.lower_edge_mhz) json["monte_carlo"]["lower_edge_mhz"] = SpreadJson(*mc->report.lower_edge_mhz);
    if (mc->report.upper_edge_mhz) json["monte_carlo"]["upper_edge_mhz"] = SpreadJson(*mc->report.upper_edge_mhz);
  }
  // Indented by two spaces. The replace handler substitutes invalid UTF-8 in the strings instead
  // of throwing from dump.
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string FormatResponse(const Design& design, const ResponseAnalysis& analysis, Format format) {
  // The CSV formatter needs nothing from the design, only the analysis.
  switch (format) {
    case Format::Table: return FormatResponseTable(design, analysis);
    case Format::Csv: return FormatResponseCsv(analysis);
    case Format::Json: return FormatResponseJson(design, analysis);
  }
  // Reached only for a value outside the enum, giving empty output.
  return {};
}

}  // namespace vornel::cli
