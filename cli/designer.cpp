#include "cli/designer.h"

#include <charconv>
#include <vector>

#include "calc/plans.h"
#include "cli/design.h"
#include "cli/spice_netlist.h"

namespace vornel::cli {
namespace {

constexpr std::string_view kProgram = "vornel-ladder";
constexpr std::string_view kUsageLine =
    "usage: vornel-ladder [options] FAMILY ORDER FREQ_MHZ IMPEDANCE_OHMS\n";

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::optional<int> OrderFromText(std::string_view text) {
  int order = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), order);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (order < kMinOrder || order > kMaxOrder) return std::nullopt;
  return order;
}

std::optional<Format> FormatFromName(std::string_view name) {
  if (name == "table") return Format::Table;
  if (name == "csv") return Format::Csv;
  if (name == "json") return Format::Json;
  return std::nullopt;
}

std::optional<Ladder> LadderFromName(std::string_view name) {
  for (const Ladder l : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
    if (name == LadderName(l)) return l;
  }
  return std::nullopt;
}

ParsedArguments Fail(std::string message) { return {Options{}, std::move(message)}; }

ParsedArguments Only(Action action) {
  Options options;
  options.action = action;
  return {options, {}};
}

}  // namespace

std::optional<Family> FamilyFromName(std::string_view name) {
  if (EqualsIgnoringAsciiCase(name, "bessel") || name == "ベッセル") return Family::Bessel;
  if (EqualsIgnoringAsciiCase(name, "gaussian") || name == "ガウシャン") return Family::Gaussian;
  // "定ｋ" is the caption of the order-4 button.
  if (EqualsIgnoringAsciiCase(name, "constant-k") || name == "定Ｋ" || name == "定ｋ") {
    return Family::ConstantK;
  }
  return std::nullopt;
}

ParsedArguments ParseArguments(std::span<const std::string_view> args) {
  Options options;
  bool format_given = false;
  std::vector<std::string_view> operands;
  bool options_ended = false;

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (options_ended || !arg.starts_with("--")) {
      if (arg == "-h" && !options_ended) return Only(Action::Help);
      operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    // "--name value" or "--name=value".
    std::string_view name = arg;
    std::optional<std::string_view> inline_value;
    if (const auto eq = arg.find('='); eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      inline_value = arg.substr(eq + 1);
    }
    const auto take_value = [&]() -> std::optional<std::string_view> {
      if (inline_value) return inline_value;
      if (i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };

    if (name == "--help" && !inline_value) return Only(Action::Help);
    if (name == "--version" && !inline_value) return Only(Action::Version);
    if (name == "--spice" && !inline_value) {
      options.spice = true;
    } else if (name == "--format") {
      const auto value = take_value();
      if (!value) return Fail("--format needs a value: table, csv or json");
      const auto format = FormatFromName(*value);
      if (!format) return Fail("unknown format '" + std::string(*value) + "'");
      options.format = *format;
      format_given = true;
    } else if (name == "--ladder") {
      const auto value = take_value();
      if (!value) return Fail("--ladder needs a value: series-first or shunt-first");
      options.ladder = LadderFromName(*value);
      if (!options.ladder) return Fail("unknown ladder '" + std::string(*value) + "'");
    } else if (name == "--standard") {
      const auto value = take_value();
      if (!value) return Fail("--standard needs a value: E12, E24 or E96");
      options.series = SeriesFromName(*value);
      if (!options.series) return Fail("unknown series '" + std::string(*value) + "'");
    } else {
      return Fail("unknown option '" + std::string(arg) + "'");
    }
  }

  if (options.spice && format_given) return Fail("--spice and --format exclude each other");
  if (operands.size() < 4) return Fail("missing argument");
  if (operands.size() > 4) return Fail("too many arguments");

  const auto family = FamilyFromName(operands[0]);
  if (!family) return Fail("unknown family '" + std::string(operands[0]) + "'");
  const auto order = OrderFromText(operands[1]);
  if (!order) return Fail("order must be a whole number from 2 to 9");
  options.plan = FindPlan(*family, *order);
  if (options.plan == nullptr) return Fail("no such button");
  if (options.ladder && !Fills(options.plan->ladders, *options.ladder)) {
    return Fail("this button does not fill the " + std::string(LadderName(*options.ladder)) +
                " ladder");
  }
  options.frequency = operands[2];
  options.impedance = operands[3];
  return {options, {}};
}

std::string HelpText() {
  return std::string(kUsageLine) +
         R"(
Designs the LC low-pass ladder of one of the window's buttons and prints, for
each ladder that button fills, every element: L or C, the box that shows it in
the window, the text the window shows, and the exact value in µH or pF.

  FAMILY          bessel, gaussian or constant-k (or ベッセル, ガウシャン, 定Ｋ)
  ORDER           2 to 9
  FREQ_MHZ        cut-off frequency in MHz, read as the window reads it
  IMPEDANCE_OHMS  source and load impedance in ohms, read likewise

Options:
  --format table|csv|json   output format (default: table)
  --ladder series-first|shunt-first
                            print that ladder only (it must be one the button
                            fills)
  --standard E12|E24|E96    add each element's nearest standard value
  --spice                   print a SPICE netlist of one ladder instead (the
                            --ladder one, else the first the button fills),
                            using the standard values when --standard is
                            given; its source is AC 2 V behind the source
                            resistor, so the passband reads 0 dB at the load
  --help                    print this help
  --version                 print the version

Exit status: 0 done; 1 input out of range (the window's two warnings go to
standard error), a design whose values lie beyond the double range in the
asked form, or output not writable; 2 usage error.
)";
}

RunResult RunDesigner(std::span<const std::string_view> args) {
  const ParsedArguments parsed = ParseArguments(args);
  if (!parsed.error.empty()) {
    const std::string usage = std::string(kProgram) + ": " + parsed.error + "\n" +
                              std::string(kUsageLine) + "Try 'vornel-ladder --help' for more.\n";
    return {kExitUsage, {}, usage};
  }
  const Options& options = parsed.options;
  if (options.action == Action::Help) return {kExitDone, HelpText(), {}};
  if (options.action == Action::Version) {
    return {kExitDone, std::string(kProgram) + " " VORNEL_VERSION "\n", {}};
  }

  DesignOutcome outcome = DesignLadder(*options.plan, options.frequency, options.impedance);
  if (!outcome.warnings.empty()) {
    RunResult result{kExitOutOfRange, {}, {}};
    for (const std::string& warning : outcome.warnings) result.err += warning + "\n";
    return result;
  }
  Design& design = outcome.design;
  if (options.series) AddStandardValues(design, *options.series);

  const auto refuse = [](std::string_view reason) {
    return RunResult{kExitUnwritable, {}, std::string(kProgram) + ": " + std::string(reason) + "\n"};
  };
  std::optional<Ladder> ladder = options.ladder;
  if (options.spice && !ladder) {
    // The netlist holds one ladder: the first the button fills.
    ladder = Fills(options.plan->ladders, Ladder::SeriesFirst) ? Ladder::SeriesFirst
                                                                : Ladder::ShuntFirst;
  }
  if (ladder) design.elements = LadderElements(design, *ladder);
  if (const auto reason = UnprintableValue(design, options.series)) {
    return refuse("cannot write this design: " + *reason);
  }
  if (options.spice) {
    NetlistOutcome netlist = SpiceNetlist(design, *ladder);
    if (!netlist.error.empty()) return refuse(netlist.error);
    return {kExitDone, std::move(netlist.netlist), {}};
  }
  return {kExitDone, FormatDesign(design, options.format, options.series), {}};
}

}  // namespace vornel::cli
