#include "cli/spice_netlist.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "cli/output_formats.h"

namespace vornel::cli {
namespace {

// A value a simulator can take as it is: finite, positive and not subnormal.
bool IsUsable(double value) {
  return std::isfinite(value) && value >= std::numeric_limits<double>::min();
}

// The element's value in henries or farads.
double SiValue(const DesignedElement& e) {
  if (e.standard) return Scaled(*e.standard, SiExponent(e.kind));
  return e.value * (e.kind == ElementKind::Inductor ? 1e-6 : 1e-12);
}

NetlistOutcome Refuse(std::string reason) {
  return {{}, "cannot write this design as a netlist: " + std::move(reason)};
}

}  // namespace

NetlistOutcome SpiceNetlist(const Design& design, Ladder ladder) {
  const std::vector<DesignedElement> elements = LadderElements(design, ladder);
  const std::string r = RoundTripText(design.impedance);
  const double hertz = design.frequency * 1e6;
  const double sweep_start = hertz / 100;
  const double sweep_stop = hertz * 100;
  if (!IsUsable(sweep_start) || !IsUsable(sweep_stop) ||
      !std::isfinite(2 * std::numbers::pi * sweep_stop)) {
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
  if (design.plan) {
    out += std::string(FamilyName(design.plan->family)) + " order " +
           std::to_string(design.plan->order) + ", ";
  }
  out += std::string(LadderName(ladder)) + " ladder, " + RoundTripText(design.frequency) +
         " MHz, " + r + " ohms\n";
  if (!elements.empty() && elements.front().standard) {
    out += "* element values rounded to the nearest standard value\n";
  }
  out += "* AC 2 V behind RS gives 1 V (0 dB) on the matched load RL in the passband\n";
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
  out += "RL out 0 " + r + "\n";
  out += ".ac dec 200 " + RoundTripText(sweep_start) + " " + RoundTripText(sweep_stop) + "\n";
  out += ".end\n";
  return {out, {}};
}

}  // namespace vornel::cli
