#include "cli/designer.h"

#include <charconv>
#include <vector>

#include "calc/number_text.h"
#include "calc/plans.h"
#include "cli/design.h"
#include "cli/quoted_text.h"
#include "cli/spice_netlist.h"
#include "cli/synthesised_design.h"

namespace vornel::cli {
namespace {

constexpr std::string_view kProgram = "vornel-ladder";
constexpr std::string_view kUsageLine =
    "Usage: vornel-ladder [options] FAMILY ORDER FREQ_MHZ IMPEDANCE_OHMS\n";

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
  if (order < kMinDesignOrder || order > kMaxDesignOrder) return std::nullopt;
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

// Each option's effect on the options; the text says what is wrong with the
// value, empty when it is fine.
std::string SetHelp(Options& options, std::string_view) {
  options.action = Action::Help;
  return {};
}

std::string SetVersion(Options& options, std::string_view) {
  options.action = Action::Version;
  return {};
}

std::string SetSpice(Options& options, std::string_view) {
  options.spice = true;
  return {};
}

std::string SetFormat(Options& options, std::string_view value) {
  const auto format = FormatFromName(value);
  if (!format) return "unknown format " + QuotedText(value);
  options.format = *format;
  options.format_given = true;
  return {};
}

std::string SetLadder(Options& options, std::string_view value) {
  options.ladder = LadderFromName(value);
  return options.ladder ? std::string() : "unknown ladder " + QuotedText(value);
}

std::string SetStandard(Options& options, std::string_view value) {
  options.series = SeriesFromName(value);
  return options.series ? std::string() : "unknown series " + QuotedText(value);
}

// The load is read as the window reads the impedance.
std::string SetLoad(Options& options, std::string_view value) {
  const std::optional<double> ohms = NumericValue(value);
  if (!ohms || !(*ohms >= 1)) {
    return "--load needs a finite resistance of at least 1 ohm, not " + QuotedText(value);
  }
  options.load = *ohms;
  return {};
}

struct OptionRow {
  std::string_view name;        // "--format"
  char letter;                  // the short form "-h", or '\0'
  std::string_view value_name;  // "table|csv|json"; empty for an option without a value
  std::string_view help;        // lines for --help, '\n' between them
  std::string (*apply)(Options& options, std::string_view value);
};

// clang-format off
// Every option, in the order --help lists them.
constexpr OptionRow kOptionRows[] = {
  {"--format",   '\0', "table|csv|json", "output format (default: table)", SetFormat},
  {"--ladder",   '\0', "series-first|shunt-first",
   "print only that ladder (one the button fills, or\none that realises the synthesised design)",
   SetLadder},
  {"--load",     '\0', "OHMS",
   "load resistance RL in ohms, read as the window\nreads it: at least 1, RL/RS from 0.1 to 10\n"
   "(default: RL = RS = IMPEDANCE_OHMS); a design\nwith RL other than RS is synthesised, and\n"
   "constant-k has none", SetLoad},
  {"--standard", '\0', "E12|E24|E96", "add each element's nearest standard value", SetStandard},
  {"--spice",    '\0', "",
   "print a SPICE netlist of one ladder instead (the\n"
   "--ladder one, else the first one printed), using\n"
   "the standard values when --standard is given;\n"
   "its source is AC 2 V behind the source resistor,\n"
   "so the passband reads 0 dB at a load equal to\n"
   "the source (else the netlist gives the level)",
   SetSpice},
  {"--help",     'h',  "", "print this help", SetHelp},
  {"--version",  '\0', "", "print the version", SetVersion},
};
// clang-format on

// The row of a long option name ("--format") or a short one ("-h").
const OptionRow* FindOption(std::string_view name) {
  for (const OptionRow& row : kOptionRows) {
    if (name == row.name) return &row;
    if (row.letter != '\0' && name.size() == 2 && name[0] == '-' && name[1] == row.letter) {
      return &row;
    }
  }
  return nullptr;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// An option is "--" and a name, or "-" and a letter; anything else,
// "-5" and "-" included, is an operand.
bool LooksLikeOption(std::string_view arg) {
  return arg.size() >= 2 && arg[0] == '-' && (arg[1] == '-' || IsAsciiLetter(arg[1]));
}

ParsedArguments Fail(std::string message) { return {Options{}, std::move(message)}; }

// The "--name ..." column of one option in --help.
std::string OptionColumn(const OptionRow& row) {
  std::string column = row.letter != '\0' ? std::string("-") + row.letter + ", " : "";
  column += row.name;
  if (!row.value_name.empty()) column += " " + std::string(row.value_name);
  return column;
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
  std::vector<std::string_view> operands;
  bool options_ended = false;

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (options_ended || !LooksLikeOption(arg)) {
      operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    // "--name value", "--name=value" or "-h".
    const std::size_t eq = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
    const std::string_view name = arg.substr(0, eq);
    const OptionRow* row = FindOption(name);
    if (row == nullptr) return Fail("unknown option " + QuotedText(name));
    std::string_view value;
    if (row->value_name.empty()) {
      if (eq != std::string_view::npos) return Fail(std::string(row->name) + " takes no value");
    } else if (eq != std::string_view::npos) {
      value = arg.substr(eq + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      return Fail(std::string(row->name) + " needs a value: " + std::string(row->value_name));
    }
    if (std::string error = row->apply(options, value); !error.empty()) return Fail(error);
    // GNU style: --help and --version win wherever they stand, once the
    // arguments before them were usable.
    if (options.action != Action::Design) return {options, {}};
  }

  if (options.spice && options.format_given) return Fail("--spice and --format exclude each other");
  if (operands.size() < 4) return Fail("missing argument");
  if (operands.size() > 4) return Fail("too many arguments");

  const auto family = FamilyFromName(operands[0]);
  if (!family) return Fail("unknown family " + QuotedText(operands[0]));
  const auto order = OrderFromText(operands[1]);
  if (!order) return Fail("order must be a whole number from 2 to 20");
  options.family = *family;
  options.order = *order;
  // A window button makes the design when its ends are equal; any other
  // design is synthesised, and what it can realise is known once it is made.
  const std::optional<double> source = NumericValue(operands[3]);
  const bool equal_ends = !options.load || (source && *source == *options.load);
  options.plan = equal_ends ? FindPlan(*family, *order) : nullptr;
  if (options.plan && options.ladder && !Fills(options.plan->ladders, *options.ladder)) {
    return Fail("this button does not fill the " + std::string(LadderName(*options.ladder)) +
                " ladder");
  }
  options.frequency = operands[2];
  options.impedance = operands[3];
  return {options, {}};
}

std::string HelpText() {
  std::string text = std::string(kUsageLine) +
                     R"(
Designs an LC low-pass ladder and prints, for each ladder form, every element:
L or C and its exact value in µH or pF. Orders 2 to 9 with equal ends are the
window's buttons: their values come from the window's tables, and each element
also names the box that shows it in the window and the text shown there. Every
other design is synthesised, says so, and has neither boxes nor shown texts.

  FAMILY          bessel, gaussian or constant-k (or ベッセル, ガウシャン, 定Ｋ)
  ORDER           2 to 20
  FREQ_MHZ        cut-off frequency in MHz, read as the window reads it
  IMPEDANCE_OHMS  source impedance in ohms, and the load's unless --load is
                  given, read likewise

The families:
  bessel      the all-pole function with the reverse Bessel polynomial as
              denominator
  gaussian    1/|H(jω)|² = Σ_{k=0..n} ω^{2k}/k!, the maximally flat
              approximation of a Gaussian
  constant-k  half sections at both ends and full sections inside:
              g = 1, 2, …, 2, 1, equal ends only
Bessel and Gaussian prototypes are scaled so that |S21|² is half its DC value
at ω = 1 rad/s, as the window's tables are; unequal ends are realised by
Darlington synthesis. Every design is scaled as the window scales it, with
ω = FREQ_MHZ × 6.28 and the source resistance, so the half-power point lies at
FREQ_MHZ × 6.28 ÷ 2π, a little below FREQ_MHZ.

Which ladder realises which load: the series-first ladder any RL ≥ RS, the
shunt-first one any RL ≤ RS, and at odd orders each also the other side (as
the mirror image of the other's design). Both are printed when both realise it.

Options may stand before, between or after the operands. An option is "--"
and a name or "-" and a letter: "-5" is an operand, and so is all after "--".
)";
  // Descriptions start in one column; an option too wide for it puts its
  // description on the next line.
  constexpr std::size_t kDescriptionColumn = 32;
  for (const OptionRow& row : kOptionRows) {
    std::string line = "  " + (row.letter != '\0' ? "" : std::string(4, ' ')) + OptionColumn(row);
    if (line.size() + 2 > kDescriptionColumn) {
      text += line + "\n";
      line.clear();
    }
    // One output line per line of the row's help, all in the description column.
    for (std::string_view help = row.help;;) {
      const std::size_t end = help.find('\n');
      line.append(kDescriptionColumn - line.size(), ' ');
      text += line + std::string(help.substr(0, end)) + "\n";
      line.clear();
      if (end == std::string_view::npos) break;
      help.remove_prefix(end + 1);
    }
  }
  text += R"(
Exit status: 0 done; 1 input out of range (the window's two warnings go to
standard error), a design whose values lie beyond the double range in the
asked form, or output not writable; 2 usage error, including an order or a
ratio RL/RS out of range, a constant-k design with unequal ends, and a ladder
that cannot realise the ratio.
)";
  return text;
}

RunResult RunDesigner(std::span<const std::string_view> args) {
  const auto usage_error = [](std::string_view error) {
    const std::string usage = std::string(kProgram) + ": " + std::string(error) + "\n" +
                              std::string(kUsageLine) + "Try 'vornel-ladder --help' for more.\n";
    return RunResult{kExitUsage, {}, usage};
  };
  const ParsedArguments parsed = ParseArguments(args);
  if (!parsed.error.empty()) return usage_error(parsed.error);
  const Options& options = parsed.options;
  if (options.action == Action::Help) return {kExitDone, HelpText(), {}};
  if (options.action == Action::Version) {
    return {kExitDone, std::string(kProgram) + " " VORNEL_VERSION "\n", {}};
  }

  const auto refuse = [](std::string_view reason) {
    return RunResult{kExitUnwritable, {}, std::string(kProgram) + ": " + std::string(reason) + "\n"};
  };
  DesignOutcome outcome =
      options.plan ? DesignLadder(*options.plan, options.frequency, options.impedance)
                   : SynthesiseLadder(options.family, options.order, options.frequency,
                                      options.impedance, options.load, options.ladder);
  if (!outcome.usage_error.empty()) return usage_error(outcome.usage_error);
  if (!outcome.failure.empty()) return refuse(outcome.failure);
  if (!outcome.warnings.empty()) {
    RunResult result{kExitOutOfRange, {}, {}};
    for (const std::string& warning : outcome.warnings) result.err += warning + "\n";
    return result;
  }
  Design& design = outcome.design;
  if (options.series) AddStandardValues(design, *options.series);

  std::optional<Ladder> ladder = options.ladder;
  if (options.spice && !ladder) {
    // The netlist holds one ladder: the first the design holds, which for a
    // button is the first it fills.
    ladder = design.elements.front().ladder;
  }
  if (ladder) {
    design.elements = LadderElements(design, *ladder);
    std::erase_if(design.prototypes, [&](const LadderPrototype& p) { return p.ladder != *ladder; });
  }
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
