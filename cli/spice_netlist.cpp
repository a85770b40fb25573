#include "cli/spice_netlist.h"

#include "cli/output_formats.h"

namespace vornel::cli {

std::string SpiceNetlist(const Design& design, Ladder ladder) {
  const std::vector<DesignedElement> elements = LadderElements(design, ladder);
  const std::string r = RoundTripText(design.impedance);
  const double hertz = design.frequency * 1e6;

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
  for (const DesignedElement& e : elements) {
    const double si = e.standard ? Scaled(*e.standard, SiExponent(e.kind))
                                 : e.value * (e.kind == ElementKind::Inductor ? 1e-6 : 1e-12);
    const std::string name = std::string(ElementLetter(e.kind)) + std::to_string(e.position);
    if (e.kind == ElementKind::Inductor) {
      out +=
          name + " " + node_name(node) + " " + node_name(node + 1) + " " + RoundTripText(si) + "\n";
      ++node;
    } else {
      out += name + " " + node_name(node) + " 0 " + RoundTripText(si) + "\n";
    }
  }
  out += "RL out 0 " + r + "\n";
  out += ".ac dec 200 " + RoundTripText(hertz / 100) + " " + RoundTripText(hertz * 100) + "\n";
  out += ".end\n";
  return out;
}

}  // namespace vornel::cli
