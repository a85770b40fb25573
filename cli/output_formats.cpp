// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output_formats.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

#include "base/number_format.h"
#include "design/synthesised_design.h"
#include "io/text_columns.h"

namespace vornel::cli {
namespace {

using Row = std::vector<std::string>;
using Json = nlohmann::ordered_json;

// The value at round-trip precision, then the unit name of its kind.
std::string WithUnit(double value, ElementKind kind) {
  return RoundTripText(value) + " " + std::string(UnitName(kind));
}

// An element with no standard value shows "-"; one with a standard value shows it scaled before
// printing.
std::string StandardText(const DesignedElement& e) {
  return e.standard ? WithUnit(Scaled(*e.standard), e.kind) : "-";
}

// Whether some element sits in an arm other than the low-pass ladder's lone
// series L or shunt C: the outputs then name each element's arm.
bool HasArms(const Design& design) {
  // One element with a branch is enough to give every row an arm cell, so all rows keep the same
  // column count.
  return std::any_of(design.elements.begin(), design.elements.end(),
                     [](const DesignedElement& e) { return e.branch.has_value(); });
}

std::string_view PrototypeKindName(synthesis::BranchKind kind) {
  switch (kind) {
    case synthesis::BranchKind::Inductor: return "L";
    case synthesis::BranchKind::Capacitor: return "C";
    case synthesis::BranchKind::ParallelLC: return "parallel-LC";
    case synthesis::BranchKind::SeriesLC: return "series-LC";
  }
  // Reached only for a kind outside the four cases, giving an empty name.
  return {};
}

std::string CommandText(const Design& design) {
  // Empty for a design without a plan, such as a synthesised one.
  return design.plan ? CommandName(design.plan->button) : "";
}

// "10 MHz, " for a low-pass, "high-pass 10 MHz, ", "band-pass 7 to 7.2 MHz
// (centre 7.09965 MHz, bandwidth 0.2 MHz), ", "top-C coupled resonator
// band-pass …".
std::string BandText(const Design& design) {
  // Low-pass and high-pass return a single frequency here; band-pass and band-stop fall through to
  // the shared text below.
  switch (design.band) {
    case Band::LowPass: return RoundTripText(design.frequency) + " MHz, ";
    case Band::HighPass: return "high-pass " + RoundTripText(design.lower_mhz) + " MHz, ";
    case Band::BandPass:
    case Band::BandStop: break;
  }
  // The edges are printed to their last digit, while the centre and bandwidth, derived from them,
  // use the shorter form.
  return std::string(design.coupled ? "top-C coupled resonator " : "") +
         (design.band == Band::BandPass ? "band-pass " : "band-stop ") + RoundTripText(design.lower_mhz) +
         " to " + RoundTripText(design.upper_mhz) + " MHz (centre " + ShortText(CentreMhz(design)) +
         " MHz, bandwidth " + ShortText(BandwidthMhz(design)) + " MHz), ";
}

// The coupled resonators' design quantities, one line each.
std::string CoupledLines(const CoupledResonatorFigures& c) {
  // Any end coupling other than a series capacitor is named tapped-capacitor.
  std::string out = std::string(c.ends == synthesis::EndCoupling::SeriesCapacitor ? "series-capacitor" : "tapped-capacitor") +
                    " ends; L = " + ShortText(c.inductance_uh) + " µH every resonator, C0 = 1/(ω0²·L) = " +
                    ShortText(c.resonator_capacitance_pf) + " pF, fractional bandwidth " +
                    ShortText(c.fractional_bandwidth) + "\n";
  out += "couplings k:";
  for (std::size_t i = 0; i < c.couplings.size(); ++i) {
    // Names come from the index: i = 0 gives " k12", i = 1 gives ", k23". With no couplings the
    // line holds only "couplings k:" before the Q figures.
    out += (i ? ", k" : " k") + std::to_string(i + 1) + std::to_string(i + 2) + " = " + ShortText(c.couplings[i]);
  }
  out += "; external Q: source " + ShortText(c.source_q) + ", load " + ShortText(c.load_q) + "\n";
  if (c.check) {
    // Zero and positive errors get an explicit "+", so the sign of every percentage is shown.
    const auto percent = [](double p) { return (p >= 0 ? "+" : "") + ShortText(p) + " %"; };
    out += "against the ideal band-pass: edges at " + ShortText(c.check->lower_mhz) + " and " +
           ShortText(c.check->upper_mhz) + " MHz (" + percent(c.check->lower_error_percent) + " and " +
           percent(c.check->upper_error_percent) + " of the bandwidth), centre " +
           percent(c.check->centre_error_percent) + ", |S21| within " + ShortText(c.check->largest_difference_db) +
           " dB of it between the edges\n";
  }
  return out;
}

// "stop band from 14.1 MHz, at least 40 dB; notches at 14.7 and 21.7 MHz"
// (a high-pass's "stop band below …", a band-pass's "stop bands below … and
// above …", a band-stop's "stop band from … to …"), every figure to its last
// digit.
std::string EllipticLine(const EllipticFigures& e, Band band) {
  // The upper stop-band edge is read only by the band-pass and band-stop cases.
  const std::string edge = RoundTripText(e.stopband_edge_mhz), upper = RoundTripText(e.upper_stopband_edge_mhz);
  std::string out;
  switch (band) {
    case Band::LowPass: out = "stop band from " + edge; break;
    case Band::HighPass: out = "stop band below " + edge; break;
    case Band::BandPass: out = "stop bands below " + edge + " and above " + upper; break;
    case Band::BandStop: out = "stop band from " + edge + " to " + upper; break;
  }
  out += " MHz, at least " + RoundTripText(e.stopband_db) + " dB";
  // An order-2 design has its one zero at infinity (DC for a high-pass).
  if (e.notches_mhz.empty()) return out + "\n";
  // One notch takes the singular wording; the loop then joins three notches as "a, b and c" and
  // two as "a and b".
  out += e.notches_mhz.size() == 1 ? "; notch at " : "; notches at ";
  for (std::size_t i = 0; i < e.notches_mhz.size(); ++i) {
    out += (i == 0 ? "" : i + 1 == e.notches_mhz.size() ? " and " : ", ") + RoundTripText(e.notches_mhz[i]);
  }
  return out + " MHz\n";
}

// "gaussian order 12, synthesised, 10 MHz, 200 Ω into 50 Ω; scaled by …":
// the ends are named apart only when they differ.
std::string SynthesisedTitle(const Design& design) {
  // The load is named only when load_ohms is set, so equal ends read as one impedance.
  std::string title = FamilyTitle(design.family, design.order) + ", synthesised, " + BandText(design) +
                      RoundTripText(design.impedance) + " Ω";
  if (design.load_ohms) title += " into " + RoundTripText(*design.load_ohms) + " Ω";
  // The coupled-resonator lines and the elliptic line follow the title line, each ending in its
  // own newline.
  return title + "; " + ScalingStatement(design) + "\n" + (design.coupled ? CoupledLines(*design.coupled) : "") +
         (design.elliptic ? EllipticLine(*design.elliptic, design.band) : "");
}

}  // namespace

std::string FormatTable(const Design& design, std::optional<Series> series) {
  // A synthesised design has no boxes and no shown texts, so no such columns.
  const bool window = design.Shown();
  const bool arms = HasArms(design);
  std::vector<Row> rows;
  Row header = window ? Row{"ladder", "pos", "element", "box", "shown", "value"}
                      : Row{"ladder", "pos", "element", "value"};
  // The arm column goes at index 2, after ladder and pos and before element, matching where each
  // row adds its arm cell.
  if (arms) header.insert(header.begin() + 2, "arm");
  // The standard-value column is always last, as StandardText is the last cell of each row.
  if (series) header.emplace_back(SeriesName(*series));
  rows.push_back(header);
  for (const DesignedElement& e : design.elements) {
    Row row{std::string(LadderName(e.ladder)), std::to_string(e.position)};
    if (arms) row.emplace_back(BranchName(BranchOf(e)));
    row.emplace_back(ElementLetter(e.kind));
    if (window) {
      // An element with no box gets an empty cell so the columns still line up.
      row.push_back(e.box ? BoxName(*e.box) : "");
      row.push_back(e.shown);
    }
    row.push_back(WithUnit(e.value, e.kind));
    if (series) row.push_back(StandardText(e));
    rows.push_back(row);
  }

  std::string out;
  // A design that is neither synthesised nor planned gets no title line, only the table.
  if (design.synthesised) {
    out += SynthesisedTitle(design);
  } else if (design.plan) {
    out += std::string(FamilyName(design.plan->family)) + " order " +
           std::to_string(design.plan->order) + " (" + CommandText(design) + "), " +
           RoundTripText(design.frequency) + " MHz, " + RoundTripText(design.impedance) + " Ω; " +
           ScalingStatement(design) + "\n";
  }
  return out + io::AlignedColumns(rows);
}

std::string FormatCsv(const Design& design, std::optional<Series> series) {
  // A synthesised design has no box and shown columns: that, and not a
  // comment line a CSV reader would trip on, is how its CSV says what it is.
  const bool window = design.Shown();
  const bool arms = HasArms(design);
  // Unlike the table, the CSV puts the unit in its own column so the value field stays a plain
  // number.
  std::string out = window ? "ladder,position,element,box,shown,value,unit"
                           : arms ? "ladder,position,arm,element,value,unit"
                                  : "ladder,position,element,value,unit";
  if (series) {
    out += ',';
    out += SeriesName(*series);
  }
  out += '\n';
  for (const DesignedElement& e : design.elements) {
    out += std::string(LadderName(e.ladder)) + ',' + std::to_string(e.position) + ',';
    if (arms) out += std::string(BranchName(BranchOf(e))) + ',';
    out += std::string(ElementLetter(e.kind)) + ',';
    // The shown text goes through io::CsvField before it is written; the box name and the other
    // cells are written as they are.
    if (window) out += (e.box ? BoxName(*e.box) : "") + ',' + io::CsvField(e.shown) + ',';
    out += RoundTripText(e.value) + ',' + std::string(UnitName(e.kind));
    // A missing standard value leaves an empty field here, where the table writes "-".
    if (series) out += ',' + (e.standard ? RoundTripText(Scaled(*e.standard)) : "");
    out += '\n';
  }
  return out;
}

std::string FormatJson(const Design& design, std::optional<Series> series) {
  // ordered_json keeps keys in insertion order, so the sequence of assignments below is the key
  // order of the output.
  Json json = Json::object();
  if (design.synthesised) {
    json["family"] = FamilyName(design.family.kind);
    // Chebyshev records its ripple and which band edge was used; the elliptic case below records
    // either a stop-band attenuation or an edge ratio, both taken from family.stopband.
    if (design.family.kind == FamilyKind::Chebyshev) {
      json["ripple_db"] = design.family.ripple_db;
      json["band_edge"] = design.family.edge == synthesis::BandEdge::Ripple ? "ripple" : "half-power";
    }
    if (design.family.kind == FamilyKind::Elliptic) {
      json["ripple_db"] = design.family.ripple_db;
      if (design.family.stopband_given == synthesis::StopbandGiven::Attenuation) {
        json["stopband_db"] = design.family.stopband;
      } else {
        json["stopband_edge_ratio"] = design.family.stopband;
      }
      // even_type is written only for even orders; any type other than B is written as "c".
      if (design.order % 2 == 0) json["even_type"] = design.family.even_type == synthesis::EvenType::B ? "b" : "c";
    }
    json["order"] = design.order;
    json["synthesised"] = true;
    json["response"] = ResponseDefinition(design.family, design.order);
    json["band_edge_definition"] = BandEdgeDefinition(design.family);
    json["normalisation"] = Normalisation(design.family);
  } else if (design.plan) {
    json["family"] = FamilyName(design.plan->family);
    json["order"] = design.plan->order;
    json["button"] = CommandText(design);
  }
  json["frequency_mhz"] = design.frequency;
  json["band"] = BandName(design.band);
  // Only the two-edge bands get explicit edges, centre and bandwidth.
  if (design.band == Band::BandPass || design.band == Band::BandStop) {
    json["lower_edge_mhz"] = design.lower_mhz;
    json["upper_edge_mhz"] = design.upper_mhz;
    json["centre_mhz"] = CentreMhz(design);
    json["bandwidth_mhz"] = BandwidthMhz(design);
  }
  if (design.coupled) {
    const CoupledResonatorFigures& c = *design.coupled;
    json["coupled_resonator"] = {
        {"ends", c.ends == synthesis::EndCoupling::SeriesCapacitor ? "series" : "tapped"},
        {"inductance_uh", c.inductance_uh},
        {"resonator_capacitance_pf", c.resonator_capacitance_pf},
        {"fractional_bandwidth", c.fractional_bandwidth},
        {"couplings", c.couplings},
        {"source_q", c.source_q},
        {"load_q", c.load_q}};
    if (c.check) {
      json["coupled_resonator"]["against_ideal"] = {
          {"lower_edge_mhz", c.check->lower_mhz},
          {"upper_edge_mhz", c.check->upper_mhz},
          {"lower_edge_error_percent", c.check->lower_error_percent},
          {"upper_edge_error_percent", c.check->upper_error_percent},
          {"centre_error_percent", c.check->centre_error_percent},
          {"largest_s21_difference_db", c.check->largest_difference_db}};
    }
  }
  json["scaling"] = ScalingStatement(design);
  json["band_edge_mhz"] = ScaledEdgeMhz(design);
  // Band-pass and band-stop elliptic designs have two stop-band edges; low-pass and high-pass have
  // one, under a different key.
  if (design.elliptic && (design.band == Band::BandPass || design.band == Band::BandStop)) {
    json["lower_stopband_edge_mhz"] = design.elliptic->stopband_edge_mhz;
    json["upper_stopband_edge_mhz"] = design.elliptic->upper_stopband_edge_mhz;
  } else if (design.elliptic) {
    json["stopband_edge_mhz"] = design.elliptic->stopband_edge_mhz;
  }
  if (design.elliptic) {
    json["least_stopband_db"] = design.elliptic->stopband_db;
    json["notches_mhz"] = design.elliptic->notches_mhz;
  }
  json["impedance_ohms"] = design.impedance;
  if (design.synthesised) {
    // Only synthesised designs carry load_ohms and the prototypes with their g-values.
    json["load_ohms"] = LoadOhms(design);
    Json prototypes = Json::array();
    for (const LadderPrototype& p : design.prototypes) {
      Json prototype = {{"ladder", LadderName(p.ladder)}, {"g", p.g}, {"load", p.load}};
      if (!p.branches.empty()) {
        // Arms in henries and farads, as g-values are.
        Json arms = Json::array();
        for (const synthesis::Branch& b : p.branches) {
          arms.push_back({{"arm", b.arm == synthesis::Arm::Series ? "series" : "shunt"},
                          {"kind", PrototypeKindName(b.kind)},
                          {"inductance", b.inductance},
                          {"capacitance", b.capacitance}});
        }
        prototype["arms"] = std::move(arms);
      }
      prototypes.push_back(std::move(prototype));
    }
    json["prototypes"] = std::move(prototypes);
  }
  if (series) json["series"] = SeriesName(*series);
  Json elements = Json::array();
  for (const DesignedElement& e : design.elements) {
    Json element = {{"ladder", LadderName(e.ladder)}, {"position", e.position}};
    if (HasArms(design)) element["arm"] = BranchName(BranchOf(e));
    element["element"] = ElementLetter(e.kind);
    if (design.Shown()) {
      element["box"] = e.box ? BoxName(*e.box) : "";
      element["shown"] = e.shown;
    }
    element["value"] = e.value;
    element["unit"] = UnitName(e.kind);
    // A missing standard value is written as null, so every element has the same keys once a
    // series is chosen.
    if (series) element["standard"] = e.standard ? Json(Scaled(*e.standard)) : Json(nullptr);
    elements.push_back(std::move(element));
  }
  json["elements"] = std::move(elements);
  // Indented by two spaces; ensure_ascii is off so µ and Ω stay UTF-8, and invalid UTF-8 is
  // replaced instead of throwing.
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string FormatDesign(const Design& design, Format format, std::optional<Series> series) {
  switch (format) {
    case Format::Table: return FormatTable(design, series);
    case Format::Csv: return FormatCsv(design, series);
    case Format::Json: return FormatJson(design, series);
  }
  // Reached only for a format outside the three cases, giving empty output.
  return {};
}

}  // namespace vornel::cli
