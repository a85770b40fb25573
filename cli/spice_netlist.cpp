// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/spice_netlist.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "base/number_format.h"
#include "base/units.h"

namespace vornel::cli {
namespace {

// `text` with its Greek and mathematical signs spelt out, as a netlist keeps
// to ASCII: "ω = 2π × f" becomes "omega = 2 pi x f".
std::string AsciiText(std::string text) {
  for (const auto& [sign, ascii] : {std::pair<std::string_view, std::string_view>{"ω", "omega"},
                                    {"2π", "2 pi"}, {"×", "x"}}) {
    for (std::size_t at = text.find(sign); at != std::string::npos; at = text.find(sign, at + ascii.size())) {
      text.replace(at, sign.size(), ascii);
    }
  }
  return text;
}

// A value a simulator can take as it is: finite, positive and not subnormal.
bool IsUsable(double value) {
  return std::isfinite(value) && value >= std::numeric_limits<double>::min();
}

// The element's value in henries or farads.
double SiValue(const DesignedElement& e) {
  if (e.standard) return Scaled(*e.standard, SiExponent(e.kind));
  return e.value * (e.kind == ElementKind::Inductor ? 1e-6 : 1e-12);
}

// `value` rounded to `decimals` digits after the point, trailing zeros
// dropped, whatever the C locale: "0.4", "-7.9588".
std::string Fixed(double value, int decimals) {
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, decimals);
  std::string text(buffer.data(), result.ptr);
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text == "-0" ? "0" : text;
}

// The comment on the level the 2 V source gives at the load in the passband.
// With unequal ends the load sees 2·RL ÷ (RS + RL) volts, and the ladder's
// power gain falls short of the source's available power by the mismatch
// loss 10·log10((RS + RL)² ÷ (4·RS·RL)).
std::string PassbandComment(const Design& design) {
  const double rs = design.impedance;
  const double rl = LoadOhms(design);
  if (rl == rs) {
    return "* AC 2 V behind RS gives 1 V (0 dB) on the matched load RL in the passband\n";
  }
  // Written with the ratio alone, so that no product of two large
  // resistances can overflow.
  const double ratio = rl / rs;
  const double volts = 2 * ratio / (1 + ratio);
  const double mismatch_db = 10 * std::log10((1 + ratio) * (1 + ratio) / (4 * ratio));
  return "* AC 2 V behind RS gives " + Fixed(volts, 6) + " V (" + Fixed(20 * std::log10(volts), 4) +
         " dB) on the load RL in the passband,\n* a mismatch loss of " + Fixed(mismatch_db, 4) +
         " dB below the power available from the source\n";
}

tl::unexpected<Error> Refuse(std::string reason) {
  return Fail("cannot write this design as a netlist: " + std::move(reason));
}

}  // namespace

Expected<std::string> SpiceNetlist(const Design& design, Ladder ladder) {
  const std::vector<DesignedElement> elements = LadderElements(design, ladder);
  const std::string r = RoundTripText(design.impedance);
  const double hertz = design.frequency * kHertzPerMegahertz;
  const double sweep_start = hertz / 100;
  const double sweep_stop = hertz * 100;
  if (!IsUsable(sweep_start) || !IsUsable(sweep_stop) ||
      !std::isfinite(kTwoPi * sweep_stop)) {
    return Refuse("its sweep up to 100 × " + RoundTripText(design.frequency) +
                  " MHz lies beyond the double range");
  }
  std::vector<double> si;
  for (const DesignedElement& e : elements) {
    si.push_back(SiValue(e));
    if (!IsUsable(si.back())) {
      return Refuse(ElementDescription(e) + " lies outside the double range in " +
                    (e.kind == ElementKind::Inductor ? "henries" : "farads"));
    }
  }

  std::string out = "* vornel-ladder: ";
  if (design.synthesised) {
    out += FamilyTitle(design.family, design.order) + " (synthesised), ";
  } else if (design.plan) {
    out += std::string(FamilyName(design.plan->family)) + " order " +
           std::to_string(design.plan->order) + ", ";
  }
  out += std::string(LadderName(ladder)) + " ladder, " + RoundTripText(design.frequency) +
         " MHz, " + r + " ohms";
  if (design.load_ohms) out += " into " + RoundTripText(*design.load_ohms) + " ohms";
  out += "\n";
  if (design.synthesised || design.plan) out += "* " + AsciiText(ScalingStatement(design)) + "\n";
  if (!elements.empty() && elements.front().standard) {
    out += "* element values rounded to the nearest standard value\n";
  }
  out += PassbandComment(design);
  out += "V1 in 0 DC 0 AC 2\n";
  out += "RS in n1 " + r + "\n";

  // Every series element moves to a new node; the last node is "out".
  int series_count = 0;
  for (const DesignedElement& e : elements) series_count += e.kind == ElementKind::Inductor;
  int node = 1;
  const auto node_name = [&](int n) {
    if (n == series_count + 1) return std::string("out");
    std::string name = "n";
    name += std::to_string(n);
    return name;
  };
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const DesignedElement& e = elements[i];
    const std::string name = std::string(ElementLetter(e.kind)) + std::to_string(e.position);
    const std::string value = RoundTripText(si[i]);
    if (e.kind == ElementKind::Inductor) {
      out += name + " " + node_name(node) + " " + node_name(node + 1) + " " + value + "\n";
      ++node;
    } else {
      out += name + " " + node_name(node) + " 0 " + value + "\n";
    }
  }
  out += "RL out 0 " + RoundTripText(LoadOhms(design)) + "\n";
  out += ".ac dec 200 " + RoundTripText(sweep_start) + " " + RoundTripText(sweep_stop) + "\n";
  out += ".end\n";
  return out;
}

namespace {

// One part on a path of an arm: its letter, its value in SI units and the
// resistance in series with it (its Q or ESR), 0 for none.
struct Part {
  char letter;
  double si;
  double loss_ohms;
};

// The parts of `e` as one or two paths between the arm's ends: two for an LC
// pair side by side, one otherwise (an LC pair in series is one path of two).
std::vector<std::vector<Part>> Paths(const analysis::Element& e) {
  using enum analysis::ElementType;
  const Part inductor{'L', e.value * 1e-6, analysis::LossOhms(e)};
  const Part capacitor{'C', (HoldsInductor(e.type) ? e.capacitance_pf : e.value) * 1e-12, e.esr_ohms};
  switch (e.type) {
    case SeriesInductor:
    case ShuntInductor: return {{inductor}};
    case SeriesCapacitor:
    case ShuntCapacitor: return {{capacitor}};
    case SeriesResistor:
    case ShuntResistor: return {{Part{'R', e.value, 0.0}}};
    case SeriesSeriesLC:
    case ShuntSeriesLC: return {{inductor, capacitor}};
    case SeriesParallelLC:
    case ShuntParallelLC: return {{inductor}, {capacitor}};
  }
  return {};
}

}  // namespace

Expected<std::string> SpiceNetlist(const analysis::LadderCircuit& ladder, double from_mhz,
                                   double to_mhz, std::string_view title, int linear_points) {
  if (Status valid = analysis::Validate(ladder); !valid) {
    return Refuse(valid.error().message);
  }
  const double start = from_mhz * kHertzPerMegahertz;
  const double stop = to_mhz * kHertzPerMegahertz;
  if (!IsUsable(start) || !IsUsable(stop) || !(start < stop) || !std::isfinite(kTwoPi * stop)) {
    return Refuse("its sweep from " + RoundTripText(from_mhz) + " to " + RoundTripText(to_mhz) +
                  " MHz is not an increasing range of positive numbers");
  }
  int series_count = 0;
  for (const analysis::Element& e : ladder.elements) series_count += IsSeriesArm(e.type);
  const auto node_name = [&](int n) { return n == series_count + 1 ? std::string("out") : "n" + std::to_string(n); };

  std::string out = "* " + (title.empty() ? std::string("vornel ladder") : AsciiText(std::string(title))) + "\n";
  out += "V1 in 0 DC 0 AC 2\n";
  out += "RS in n1 " + RoundTripText(ladder.source_ohms) + "\n";
  int node = 1;
  for (std::size_t k = 0; k < ladder.elements.size(); ++k) {
    const analysis::Element& e = ladder.elements[k];
    const std::string index = std::to_string(k + 1);
    const bool series = IsSeriesArm(e.type);
    const std::string from = node_name(node);
    const std::string to = series ? node_name(node + 1) : "0";
    int inner = 0;
    for (const std::vector<Part>& path : Paths(e)) {
      // Along the path: each part, then its loss, through inner nodes.
      std::string at = from;
      for (std::size_t p = 0; p < path.size(); ++p) {
        const Part& part = path[p];
        if (!IsUsable(part.si)) {
          return Refuse("element " + index + " lies outside the double range in " +
                        (part.letter == 'L' ? "henries" : part.letter == 'C' ? "farads" : "ohms"));
        }
        const bool last = p + 1 == path.size();
        const std::string next_inner = "i" + index + "_" + std::to_string(++inner);
        const std::string after = last && part.loss_ohms == 0 ? to : next_inner;
        out += std::string(1, part.letter) + index + " " + at + " " + after + " " + RoundTripText(part.si) + "\n";
        at = after;
        if (part.loss_ohms > 0) {
          const std::string loss_end = last ? to : "i" + index + "_" + std::to_string(++inner);
          out += std::string(part.letter == 'L' ? "RQ" : "RE") + index + (path.size() > 1 ? std::string(1, part.letter) : "") +
                 " " + at + " " + loss_end + " " + RoundTripText(part.loss_ohms) + "\n";
          at = loss_end;
        }
      }
    }
    if (series) ++node;
  }
  out += "RL out 0 " + RoundTripText(ladder.load_ohms) + "\n";
  out += (linear_points > 1 ? ".ac lin " + std::to_string(linear_points) : std::string(".ac dec 200")) + " " +
         RoundTripText(start) + " " + RoundTripText(stop) + "\n";
  out += ".end\n";
  return out;
}

}  // namespace vornel::cli
