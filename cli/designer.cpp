// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/designer.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <vector>

#include "base/number_format.h"
#include "base/quoted_text.h"
#include "io/touchstone.h"
#include "calc/number_text.h"
#include "calc/plans.h"
#include "cli/coupled_report.h"
#include "cli/figure_of_response.h"
#include "cli/response_analysis.h"
#include "cli/response_formats.h"
#include "cli/spice_netlist.h"
#include "design/design.h"
#include "design/synthesised_design.h"

namespace vornel::cli {
namespace {

constexpr std::string_view kProgram = "vornel-ladder";
// The usage line opens --help, and it is repeated after every usage error by the failure path in
// RunDesigner. Changing it changes both outputs.
constexpr std::string_view kUsageLine =
    "Usage: vornel-ladder [options] FAMILY ORDER FREQ_MHZ IMPEDANCE_OHMS\n";

// A usage error saying `message`.
tl::unexpected<Error> UsageError(std::string message) { return Fail(std::move(message), ErrorKind::Usage); }

// Only the bytes 'A' to 'Z' are folded, by adding 32 ('B' 66 becomes 'b' 98). Every other byte
// must match exactly, so UTF-8 names still compare byte for byte. A length mismatch returns false
// before any byte is looked at.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// std::from_chars takes no leading '+' or whitespace, and the whole text must be consumed. So "7",
// "5x", " 5" and "" give 7, nothing, nothing and nothing. The result must also lie within
// kMinDesignOrder to kMaxDesignOrder inclusive.
std::optional<int> OrderFromText(std::string_view text) {
  int order = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), order);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (order < kMinDesignOrder || order > kMaxDesignOrder) return std::nullopt;
  return order;
}

// Matching is exact and case-sensitive: "CSV" is refused. The names are the ones listed in the
// --format row of kOptionRows.
std::optional<Format> FormatFromName(std::string_view name) {
  if (name == "table") return Format::Table;
  if (name == "csv") return Format::Csv;
  if (name == "json") return Format::Json;
  return std::nullopt;
}

// The accepted spellings are exactly what LadderName returns for the two ladders. A new Ladder
// value is only accepted once it is added to this list.
std::optional<Ladder> LadderFromName(std::string_view name) {
  for (const Ladder l : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
    if (name == LadderName(l)) return l;
  }
  return std::nullopt;
}

// Each option's effect on the options, or a usage error saying what is
// wrong with its value.
Status SetHelp(Options& options, std::string_view) {
  // Setting a non-Design action makes ParseArguments return right after this option is applied.
  // Later arguments are then never read.
  options.action = Action::Help;
  return {};
}

Status SetVersion(Options& options, std::string_view) {
  options.action = Action::Version;
  return {};
}

// This is only a flag here. Its conflicts with --format and --response are checked after every
// argument is read, so the order of options does not matter.
Status SetSpice(Options& options, std::string_view) {
  options.spice = true;
  return {};
}

// format_given records an explicit --format apart from the value. This lets "--spice --format
// table" be refused even though table is the default.
Status SetFormat(Options& options, std::string_view value) {
  const auto format = FormatFromName(value);
  if (!format) return UsageError("unknown format " + QuotedText(value));
  options.format = *format;
  options.format_given = true;
  return {};
}

Status SetLadder(Options& options, std::string_view value) {
  // The optional is assigned directly, so an unknown name leaves it empty. The error then aborts
  // the parse, and a later valid --ladder replaces an earlier one.
  options.ladder = LadderFromName(value);
  if (!options.ladder) return UsageError("unknown ladder " + QuotedText(value));
  return {};
}

Status SetStandard(Options& options, std::string_view value) {
  // The same pattern fills options.series, which later decides whether standard values are added
  // and whether the Touchstone set "standard" is allowed.
  options.series = SeriesFromName(value);
  if (!options.series) return UsageError("unknown series " + QuotedText(value));
  return {};
}

// The load is read as the window reads the impedance; the ratio to the
// source bounds it.
Status SetLoad(Options& options, std::string_view value) {
  // Only "above 0 and finite" is checked here. The bounds quoted in --help (at least 1, RL/RS from
  // 0.1 to 10) are left to the design step.
  const std::optional<double> ohms = NumericValue(value);
  // Writing !(x > 0) instead of x <= 0 also rejects NaN, because every comparison with NaN is
  // false.
  if (!ohms || !(*ohms > 0) || !std::isfinite(*ohms)) {
    return UsageError("--load needs a resistance above 0 ohms, not " + QuotedText(value));
  }
  options.load = *ohms;
  return {};
}

Status SetBandEdge(Options& options, std::string_view value) {
  // Only the exact lowercase words are accepted. The value stays an optional so that
  // ParseArguments can tell "given" from "defaulted": it refuses the option for non-Chebyshev
  // families and applies the Ripple default itself.
  if (value == "ripple") {
    options.band_edge = synthesis::BandEdge::Ripple;
  } else if (value == "half-power") {
    options.band_edge = synthesis::BandEdge::HalfPower;
  } else {
    return UsageError("unknown band edge " + QuotedText(value));
  }
  return {};
}

// A finite number written in full ("12", "0.5", "1e3"), read the same in
// every locale.
std::optional<double> NumberFromText(std::string_view text) {
  // std::from_chars for double ignores the locale, so "0,5" is refused everywhere. It accepts
  // forms like "1e3" (1000) and also "inf" and "nan", which the isfinite test then rejects. A
  // leading '+' or a space fails the parse.
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// A whole number from `lo` to `hi`.
template <class Int>
std::optional<Int> WholeFromText(std::string_view text, Int lo, Int hi) {
  // For an unsigned Int a leading '-' is not a valid parse, so "-1" fails. A number too large for
  // Int gives result_out_of_range and is refused, as is anything outside lo..hi.
  Int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || value < lo || value > hi) {
    return std::nullopt;
  }
  return value;
}

// Reads `text` into `target` when `valid` holds for its number; otherwise
// says that `what` must be `rule`.
template <class Valid>
Status SetNumber(std::optional<double>& target, std::string_view text, std::string_view what,
                      std::string_view rule, Valid valid) {
  // `target` is written only on success, so a rejected value leaves any earlier setting in place.
  // A repeated option keeps its last valid value.
  const std::optional<double> value = NumberFromText(text);
  if (!value || !valid(*value)) {
    // The message quotes the option name and the rule given by the caller. For example,
    // "--bandwidth x" reads "--bandwidth must be a width above 0 MHz, not" followed by the quoted
    // text.
    return UsageError(std::string(what) + " must be " + std::string(rule) + ", not " + QuotedText(text));
  }
  target = value;
  return {};
}

// Neither predicate needs to handle NaN or infinity, since NumberFromText has already refused
// them.
bool Positive(double v) { return v > 0; }
bool NotNegative(double v) { return v >= 0; }
// A tolerance: a part is never made 0 or negative.
bool Tolerance(double v) { return v >= 0 && v < 100; }

// The ripple's range is the synthesis's, which says so when it is left.
Status SetRipple(Options& options, std::string_view value) {
  // The bounds are the synthesis constants, both inclusive. The message's wording is a fixed
  // string beside them.
  return SetNumber(options.ripple_db, value, "--ripple", "a ripple from 0.01 to 3 dB", [](double v) {
    return v >= synthesis::kMinRippleDb && v <= synthesis::kMaxRippleDb;
  });
}

Status SetStopbandDb(Options& options, std::string_view value) {
  // Only the range from above 0 to kMaxStopbandDb is checked here. Being above the ripple is not
  // compared at this point.
  return SetNumber(options.stopband_db, value, "--stopband-db", "an attenuation above the ripple, up to 200 dB",
                   [](double v) { return v > 0 && v <= synthesis::kMaxStopbandDb; });
}

Status SetStopbandEdge(Options& options, std::string_view value) {
  // Only positivity is checked here. ParseArguments later turns the edge into a multiple of
  // FREQ_MHZ and allows it for lowpass only.
  return SetNumber(options.stopband_edge_mhz, value, "--stopband-edge", "a frequency above FREQ_MHZ in MHz",
                   Positive);
}

Status SetEvenType(Options& options, std::string_view value) {
  // Only lowercase "b" and "c" are accepted. Whether the family is elliptic is checked after the
  // operands are read.
  if (value == "b") {
    options.even_type = synthesis::EvenType::B;
  } else if (value == "c") {
    options.even_type = synthesis::EvenType::C;
  } else {
    return UsageError("unknown even-order type " + QuotedText(value) + ": b or c");
  }
  return {};
}

Status SetBand(Options& options, std::string_view value) {
  // BandFromName decides the accepted spellings. The message lists the four names given in --help.
  const std::optional<Band> band = BandFromName(value);
  if (!band) return UsageError("unknown band " + QuotedText(value) + ": lowpass, highpass, bandpass or bandstop");
  options.band = *band;
  return {};
}

Status SetUpperEdge(Options& options, std::string_view value) {
  // Whether this option fits the band, and its exclusion of --bandwidth, are checked in
  // CheckBandOptions.
  return SetNumber(options.upper_edge_mhz, value, "--upper-edge", "a frequency above FREQ_MHZ in MHz", Positive);
}

Status SetBandwidth(Options& options, std::string_view value) {
  // This is FREQ_MHZ read as the centre, an alternative to --upper-edge; CheckBandOptions refuses
  // the two together.
  return SetNumber(options.bandwidth_mhz, value, "--bandwidth", "a width above 0 MHz", Positive);
}

Status SetCoupledResonator(Options& options, std::string_view value) {
  // Setting `coupled` is what later permits --resonator-inductance and forbids --ladder and the
  // elliptic family.
  if (value == "series") {
    options.coupled = synthesis::EndCoupling::SeriesCapacitor;
  } else if (value == "tapped") {
    options.coupled = synthesis::EndCoupling::TappedCapacitor;
  } else {
    return UsageError("unknown coupled resonator ends " + QuotedText(value) + ": series or tapped");
  }
  return {};
}

// An inductance in µH, or a series to pick one from.
Status SetResonatorInductance(Options& options, std::string_view value) {
  // A series name is tried first, so a text that names a series is never read as a number. Each
  // branch clears the other field, which leaves only one of the two set after the last
  // --resonator-inductance.
  if (const std::optional<Series> series = SeriesFromName(value)) {
    options.resonator_series = series;
    options.resonator_uh.reset();
    return {};
  }
  options.resonator_series.reset();
  // The series branch already returned, so resonator_series is empty here whether or not the
  // number reads.
  return SetNumber(options.resonator_uh, value, "--resonator-inductance", "an inductance above 0 µH, or E12, E24 or E96",
                   Positive);
}

Status SetResponseTable(Options& options, std::string_view) {
  // This asks for the response table, which replaces the design table in the output and cannot go
  // with --spice.
  options.response.table = true;
  return {};
}

Status SetStart(Options& options, std::string_view value) {
  // Each sweep option sets sweep_given before its value is checked. CheckResponseOptions uses the
  // flag to refuse sweep settings when no response output is asked for.
  options.response.sweep_given = true;
  return SetNumber(options.response.start_mhz, value, "--start", "a frequency of 0 MHz or more",
                   NotNegative);
}

Status SetStop(Options& options, std::string_view value) {
  options.response.sweep_given = true;
  return SetNumber(options.response.stop_mhz, value, "--stop", "a frequency above 0 MHz", Positive);
}

Status SetPoints(Options& options, std::string_view value) {
  options.response.sweep_given = true;
  // Int is deduced from the two bounds, so both must have the same type. "2.5" and "1e3" fail
  // because integer from_chars stops at '.' or 'e'.
  const auto points = WholeFromText(value, 2, kMaxCliPoints);
  if (!points) {
    return UsageError("--points must be a whole number from 2 to " + std::to_string(kMaxCliPoints) +
                      ", not " + QuotedText(value));
  }
  options.response.points = *points;
  return {};
}

Status SetLinear(Options& options, std::string_view) {
  // --linear and --log write the same field, so the later of the two wins. Either one counts as a
  // sweep setting.
  options.response.sweep_given = true;
  options.response.linear = true;
  return {};
}

Status SetLog(Options& options, std::string_view) {
  options.response.sweep_given = true;
  options.response.linear = false;
  return {};
}

Status SetPlot(Options& options, std::string_view value) {
  // The path is kept as given. CheckResponseOptions checks its extension, and RunDesigner checks
  // its folder before any design work.
  options.response.plot_path = value;
  return {};
}

Status SetTouchstone(Options& options, std::string_view value) {
  // The same handling as --plot applies: the extension is checked in CheckResponseOptions and the
  // folder in CheckWritable.
  options.response.touchstone_path = value;
  return {};
}

Status SetTouchstoneSet(Options& options, std::string_view value) {
  // The set is kept as an optional so that "given without --touchstone" can be refused. When it is
  // absent, RunDesigner uses Ideal.
  options.response.touchstone_set = ValueSetFromName(value);
  if (!options.response.touchstone_set) return UsageError("unknown value set " + QuotedText(value));
  return {};
}

Status SetInductorQ(Options& options, std::string_view value) {
  // Giving a Q makes the analysis lossy, and it also permits --q-frequency.
  return SetNumber(options.response.inductor_q, value, "--inductor-q", "a number above 0", Positive);
}

Status SetQFrequency(Options& options, std::string_view value) {
  return SetNumber(options.response.q_mhz, value, "--q-frequency", "a frequency above 0 MHz",
                   Positive);
}

Status SetEsr(Options& options, std::string_view value) {
  // Zero is allowed, but any value at all counts as a response setting and needs a response
  // output.
  return SetNumber(options.response.esr_ohms, value, "--capacitor-esr", "0 ohms or more",
                   NotNegative);
}

Status SetTolerance(Options& options, std::string_view value) {
  // The capacitor tolerance is copied from the inductor one after the parse, so order matters.
  // "--tolerance 5 --capacitor-tolerance 1" gives L 5 % and C 1 %, while the reverse order gives 5
  // % to both.
  Status set = SetNumber(options.response.inductor_tolerance_percent, value, "--tolerance",
                         "at least 0 and below 100 (%)", Tolerance);
  options.response.capacitor_tolerance_percent = options.response.inductor_tolerance_percent;
  return set;
}

Status SetInductorTolerance(Options& options, std::string_view value) {
  return SetNumber(options.response.inductor_tolerance_percent, value, "--inductor-tolerance",
                   "at least 0 and below 100 (%)", Tolerance);
}

Status SetCapacitorTolerance(Options& options, std::string_view value) {
  return SetNumber(options.response.capacitor_tolerance_percent, value, "--capacitor-tolerance",
                   "at least 0 and below 100 (%)", Tolerance);
}

Status SetDistribution(Options& options, std::string_view value) {
  // Every Monte Carlo setting marks monte_carlo_settings_given, which CheckResponseOptions refuses
  // unless a tolerance is also given.
  options.response.monte_carlo_settings_given = true;
  if (value == "uniform") {
    options.response.distribution = analysis::Distribution::Uniform;
  } else if (value == "normal") {
    options.response.distribution = analysis::Distribution::Normal;
  } else {
    return UsageError("unknown distribution " + QuotedText(value));
  }
  return {};
}

Status SetTrials(Options& options, std::string_view value) {
  options.response.monte_carlo_settings_given = true;
  // The bounds 1 and kMaxCliTrials deduce the Int type, as for --points.
  const auto trials = WholeFromText(value, 1, kMaxCliTrials);
  if (!trials) {
    return UsageError("--trials must be a whole number from 1 to " + std::to_string(kMaxCliTrials) +
                      ", not " + QuotedText(value));
  }
  options.response.trials = *trials;
  return {};
}

Status SetRandomState(Options& options, std::string_view value) {
  options.response.monte_carlo_settings_given = true;
  // The type is given explicitly because the int 0 and UINT64_MAX would deduce two different
  // types. With these bounds the range test can never fail, so only the parse limits the value.
  const auto state = WholeFromText<std::uint64_t>(value, 0, UINT64_MAX);
  if (!state) {
    return UsageError("--random-state must be a whole number from 0 to " +
                      std::to_string(UINT64_MAX) + ", not " + QuotedText(value));
  }
  options.response.random_state = *state;
  return {};
}

Status SetYieldLimit(Options& options, std::string_view value) {
  options.response.monte_carlo_settings_given = true;
  std::optional<double> limit;
  // The value is parsed into a local optional and copied only on success. This is because the
  // stored limit is assigned as a plain value, not through SetNumber's optional target.
  Status set = SetNumber(limit, value, "--yield-limit", "above 0 (%)", Positive);
  if (limit) options.response.yield_limit_percent = *limit;
  return set;
}

// One row drives both parsing (FindOption, then apply) and --help (OptionColumn and the help
// lines). An empty value_name marks a flag, which takes no separate value and refuses "=value".
struct OptionRow {
  std::string_view name;        // "--format"
  char letter;                  // the short form "-h", or '\0'
  std::string_view value_name;  // "table|csv|json"; empty for an option without a value
  std::string_view help;        // lines for --help, '\n' between them
  // The setter receives the raw value text, which is empty for a flag. It returns a usage error
  // when that text is refused.
  Status (*apply)(Options& options, std::string_view value);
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
  {"--ripple",   '\0', "DB",
   "passband ripple in dB, from 0.01 to 3 (needed\nfor chebyshev and elliptic, refused for the\nother families)",
   SetRipple},
  {"--band-edge", '\0', "ripple|half-power",
   "which point of a chebyshev response lies at\nFREQ_MHZ: the ripple edge, where the loss last\n"
   "equals the ripple, as the classic tables have\nit (default), or the half-power point, the\n"
   "-3.0103 dB point", SetBandEdge},
  {"--stopband-db", '\0', "DB",
   "elliptic: the least stop-band attenuation in\ndB, above the ripple, up to 200 (or give\n--stopband-edge)",
   SetStopbandDb},
  {"--stopband-edge", '\0', "MHZ",
   "elliptic: the stop-band edge in MHz, above\nFREQ_MHZ, up to 100 × it; the attenuation\nfollows from it",
   SetStopbandEdge},
  {"--even-type", '\0', "b|c",
   "elliptic at even orders: type c (default),\nlossless at DC with equal ends, or type b, the\n"
   "ripple's loss at DC, for unequal ends",
   SetEvenType},
  {"--band",     '\0', "lowpass|highpass|bandpass|bandstop",
   "the band (default lowpass): highpass has its\nedge at FREQ_MHZ; bandpass and bandstop their\n"
   "lower edge at FREQ_MHZ and the upper one at\n--upper-edge, or their centre f0 at FREQ_MHZ\n"
   "and the width f2 − f1 = --bandwidth, with\nf1·f2 = f0²; every family, scaled by ω = 2π × f\n"
   "so that the prototype's edge lies exactly on\nthe band's edges", SetBand},
  {"--upper-edge", '\0', "MHZ", "bandpass and bandstop: the upper edge in MHz,\nabove FREQ_MHZ", SetUpperEdge},
  {"--bandwidth", '\0', "MHZ", "bandpass and bandstop: the width in MHz, with\nFREQ_MHZ the centre", SetBandwidth},
  {"--coupled-resonator", '\0', "series|tapped",
   "bandpass, all-pole families: the top-C coupled\nresonator filter instead, parallel LC\n"
   "resonators coupled by series capacitors, its\nends matched by a series capacitor or a\n"
   "tapped capacitor divider; good for narrow\nbands (its couplings hold at the centre only)", SetCoupledResonator},
  {"--resonator-inductance", '\0', "UH|E12|E24|E96",
   "the inductance of every resonator in µH, or\nthe series value nearest to RS ÷ ω0, whose\n"
   "reactance at the centre equals the source:\neach end then steps RS up by its Qe alone,\n"
   "possible for any band narrower than g1 × f0\n(default E12)", SetResonatorInductance},
  {"--standard", '\0', "E12|E24|E96", "add each element's nearest standard value", SetStandard},
  {"--spice",    '\0', "",
   "print a SPICE netlist of one ladder instead (the\n"
   "--ladder one, else the first one printed), using\n"
   "the standard values when --standard is given;\n"
   "its source is AC 2 V behind the source resistor,\n"
   "so the passband reads 0 dB at a load equal to\n"
   "the source (else the netlist gives the level)",
   SetSpice},
  {"--response", '\0', "",
   "print the response of one ladder (the --ladder\none, else the first one printed) instead: each\n"
   "value set's cut-off (a band's half-power edges,\nand ripple edges, see above), step overshoot,\n"
   "rise and settling time and passband delay\nvariation, the Monte Carlo spread when a\n"
   "tolerance is given, and |S21|, |S11| (dB,\ndegrees) and the group delay (ns) at each\n"
   "frequency; the sets are the ideal values, the\nshown texts read back, and with --standard the\n"
   "standard values", SetResponseTable},
  {"--start",    '\0', "MHZ",
   "lowest frequency of the response (default f/100,\na band's lower edge/100, a narrow band's\n"
   "centre less 3 bandwidths)", SetStart},
  {"--stop",     '\0', "MHZ",
   "highest frequency (default 10 × f, 10 × a band's\nupper edge, a narrow band's centre plus 3\n"
   "bandwidths)", SetStop},
  {"--points",   '\0', "N", "number of frequencies (default 201)", SetPoints},
  {"--linear",   '\0', "",
   "space them evenly, and plot them on a linear\naxis (default for a narrow band-pass or\n"
   "band-stop, one no wider than 25 % of its centre)", SetLinear},
  {"--log",      '\0', "",
   "space them evenly in log scale, and plot them on\na log axis (default for every other design)", SetLog},
  {"--plot",     '\0', "FILE.svg|FILE.png",
   "write a plot of the response: |S21| and |S11|,\ngroup delay and step response of each value\n"
   "set, and with a tolerance the Monte Carlo\n5–95 % band", SetPlot},
  {"--touchstone", '\0', "FILE.s2p",
   "write the response as a Touchstone file: version\n1 (# MHZ S RI R RS) with equal ends, else 2.0\nwith [Reference] RS RL, each port referred to\nits own end, so S21 is the one printed", SetTouchstone},
  {"--touchstone-set", '\0', "ideal|shown|standard",
   "the values of the Touchstone file\n(default ideal)", SetTouchstoneSet},
  {"--inductor-q", '\0', "Q", "give every inductor this Q (series resistance\nωL/Q, fixed at the Q's frequency)", SetInductorQ},
  {"--q-frequency", '\0', "MHZ",
   "the Q's frequency (default: the cut-off of the\nideal values, a band's centre, a high-pass's\nedge)",
   SetQFrequency},
  {"--capacitor-esr", '\0', "OHMS", "give every capacitor this series resistance", SetEsr},
  {"--tolerance", '\0', "PERCENT", "tolerance of every part, from 0 to below 100:\nruns Monte Carlo around the standard values\n"
   "with --standard, else around the ideal ones", SetTolerance},
  {"--inductor-tolerance", '\0', "PERCENT", "tolerance of the inductors only", SetInductorTolerance},
  {"--capacitor-tolerance", '\0', "PERCENT", "tolerance of the capacitors only", SetCapacitorTolerance},
  {"--distribution", '\0', "uniform|normal",
   "spread of the parts within their tolerance\n(default uniform; normal: the tolerance is 3σ)", SetDistribution},
  {"--trials",   '\0', "N", "Monte Carlo trials (default 1000)", SetTrials},
  {"--random-state", '\0', "N",
   "start of the random numbers: the same number\ngives the same trials (default 1)", SetRandomState},
  {"--yield-limit", '\0', "PERCENT",
   "a trial passes when its cut-off (a band design:\nevery edge) is within this of the nominal one\n"
   "(default 5)", SetYieldLimit},
  {"--help",     'h',  "", "print this help", SetHelp},
  {"--version",  '\0', "", "print the version", SetVersion},
};
// clang-format on

// The row of a long option name ("--format") or a short one ("-h").
const OptionRow* FindOption(std::string_view name) {
  // This is a linear scan in table order, and the first match wins. Long names must match exactly,
  // with no abbreviation ("--form" is unknown). A short form must be exactly '-' plus the letter,
  // and only --help has one, so "-h" is the only short option.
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
  // Examples: "-5" and "-" are operands, "-x" is an option (and then unknown), and "--" is
  // option-shaped so ParseArguments can treat it as the end of options. A non-ASCII byte after '-'
  // makes an operand.
  return arg.size() >= 2 && arg[0] == '-' && (arg[1] == '-' || IsAsciiLetter(arg[1]));
}

// Success when the response options go together, else what is wrong.
Status CheckResponseOptions(const Options& options) {
  // This runs after every option is read and before the operands are checked. Its refusals
  // therefore do not depend on argument order, and they come before "missing argument".
  const ResponseOptions& r = options.response;
  if (r.table && options.spice) return UsageError("--spice and --response exclude each other");
  if (r.touchstone_set && !r.touchstone_path) return UsageError("--touchstone-set needs --touchstone");
  if (r.touchstone_set == ValueSet::Standard && !options.series) {
    return UsageError("--touchstone-set standard needs --standard");
  }
  // Sweep settings, Q, ESR and tolerances only affect an analysis. Without one of the outputs
  // named in the message they are refused rather than silently ignored.
  if (!r.Wanted() && (r.sweep_given || r.inductor_q || r.esr_ohms || r.MonteCarlo())) {
    return UsageError("the response options need --response, --plot or --touchstone");
  }
  if (r.q_mhz && !r.inductor_q) return UsageError("--q-frequency needs --inductor-q");
  // A Touchstone file alone holds one value set, so a tolerance also needs the table or the plot,
  // where the Monte Carlo spread is shown.
  if (r.MonteCarlo() && !r.table && !r.plot_path) return UsageError("a tolerance needs --response or --plot");
  if (r.monte_carlo_settings_given && !r.MonteCarlo()) {
    return UsageError("--distribution, --trials, --random-state and --yield-limit need a tolerance");
  }
  // RunDesigner later dereferences ImageFormatOf for the same path without checking it, which
  // relies on this refusal.
  if (r.plot_path && !plot::ImageFormatOf(std::string(*r.plot_path))) {
    return UsageError("the plot file " + QuotedText(*r.plot_path) + " must end in .png or .svg");
  }
  if (r.touchstone_path) {
    // path::extension takes the part from the last dot. The lowercasing makes "F.S2P" pass, while
    // "f.txt" fails. So does a bare ".s2p", whose extension is empty by the filesystem rule for
    // names that start with a dot.
    std::string extension = std::filesystem::path(std::string(*r.touchstone_path)).extension().string();
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (extension != ".s2p") {
      return UsageError("the Touchstone file " + QuotedText(*r.touchstone_path) + " must end in .s2p");
    }
  }
  return {};
}

// Success when the band options go together and with `family`, else what
// is wrong.
Status CheckBandOptions(const Options& options, FamilyKind family) {
  // This needs the family, so ParseArguments calls it only after FAMILY is read.
  const bool two_edges = options.band == Band::BandPass || options.band == Band::BandStop;
  if (!two_edges && (options.upper_edge_mhz || options.bandwidth_mhz)) {
    // When both edge options are given to a one-edge band, --upper-edge is the one named.
    return UsageError(std::string(options.upper_edge_mhz ? "--upper-edge" : "--bandwidth") +
                      " is for --band bandpass and bandstop only");
  }
  if (options.upper_edge_mhz && options.bandwidth_mhz) {
    return UsageError("--upper-edge and --bandwidth exclude each other");
  }
  // A two-edge band needs exactly one of the two; the case with both was refused just above.
  if (two_edges && !options.upper_edge_mhz && !options.bandwidth_mhz) {
    return UsageError("--band " + std::string(BandName(options.band)) + " needs --upper-edge MHZ or --bandwidth MHZ");
  }
  if (options.coupled && options.band != Band::BandPass) {
    return UsageError("--coupled-resonator is for --band bandpass only");
  }
  if ((options.resonator_uh || options.resonator_series) && !options.coupled) {
    return UsageError("--resonator-inductance needs --coupled-resonator");
  }
  // Coupled resonators are built from all-pole prototypes, and elliptic has finite zeros, so it is
  // refused here.
  if (options.coupled && family == FamilyKind::Elliptic) {
    return UsageError("--coupled-resonator needs an all-pole family, not elliptic");
  }
  // A coupled design has a single form, so choosing a ladder makes no sense and is refused.
  if (options.coupled && options.ladder) {
    return UsageError("--coupled-resonator makes one form: leave out --ladder");
  }
  return {};
}

// Success when a file can be written at `path`, else why not (its folder
// missing, not a folder or not writable, or `path` a folder itself).
Status CheckWritable(std::string_view text) {
  // A trailing slash gives an empty filename. A bare name such as "plot.svg" has no parent, so the
  // current folder "." is checked.
  const std::filesystem::path path{std::string(text)};
  const std::string quoted = QuotedText(text);
  if (path.filename().empty()) return UsageError("cannot write " + quoted + ": it ends in a slash");
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  std::error_code error;
  // The error_code overloads do not throw; an error makes them return false. exists() then decides
  // between the two messages.
  if (!std::filesystem::is_directory(folder, error)) {
    const bool exists = std::filesystem::exists(folder, error);
    return UsageError("cannot write " + quoted + ": " + QuotedText(folder.string()) +
           (exists ? " is not a folder" : " does not exist"));
  }
  // Creating an entry in a folder needs both write and search permission on it, hence W_OK | X_OK
  // on the folder. An existing file at `path` is not refused here.
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    return UsageError("cannot write " + quoted + ": the folder is not writable");
  }
  // A path naming an existing folder ("out/plots" when plots is a folder) cannot be replaced by a
  // file, so it is refused.
  if (std::filesystem::is_directory(path, error)) return UsageError("cannot write " + quoted + ": it is a folder");
  return {};
}

// The "--name ..." column of one option in --help.
std::string OptionColumn(const OptionRow& row) {
  // This gives "-h, --help" for the lettered row and "--format table|csv|json" for a row with a
  // value. A flag's column is its name alone.
  std::string column = row.letter != '\0' ? std::string("-") + row.letter + ", " : "";
  column += row.name;
  if (!row.value_name.empty()) column += " " + std::string(row.value_name);
  return column;
}

}  // namespace

std::optional<FamilyKind> FamilyFromName(std::string_view name) {
  // The ASCII names match in any case, while the Japanese names listed in --help must match byte
  // for byte. The names are disjoint, so the order of the tests does not change the result.
  if (EqualsIgnoringAsciiCase(name, "bessel") || name == "ベッセル") return FamilyKind::Bessel;
  if (EqualsIgnoringAsciiCase(name, "gaussian") || name == "ガウシャン") return FamilyKind::Gaussian;
  // "定ｋ" is the caption of the order-4 button.
  if (EqualsIgnoringAsciiCase(name, "constant-k") || name == "定Ｋ" || name == "定ｋ") {
    return FamilyKind::ConstantK;
  }
  if (EqualsIgnoringAsciiCase(name, "butterworth") || name == "バターワース") return FamilyKind::Butterworth;
  if (EqualsIgnoringAsciiCase(name, "chebyshev") || name == "チェビシェフ") return FamilyKind::Chebyshev;
  if (EqualsIgnoringAsciiCase(name, "legendre") || name == "ルジャンドル") return FamilyKind::Legendre;
  if (EqualsIgnoringAsciiCase(name, "elliptic") || name == "連立チェビシェフ") return FamilyKind::Elliptic;
  return std::nullopt;
}

// The first pass applies options in order and collects everything else as operands, so options may
// stand anywhere. The checks across options, the operand count, the family rules and the plan
// choice follow, in that order.
Expected<Options> ParseArguments(std::span<const std::string_view> args) {
  Options options;
  std::vector<std::string_view> operands;
  bool options_ended = false;

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // After "--" every argument is an operand, even "--help".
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
    if (row == nullptr) return UsageError("unknown option " + QuotedText(name));
    std::string_view value;
    if (row->value_name.empty()) {
      // "--spice=1" is refused. A flag never takes the next argument as its value.
      if (eq != std::string_view::npos) return UsageError(std::string(row->name) + " takes no value");
    } else if (eq != std::string_view::npos) {
      // "--format=" yields an empty value, which the setter then refuses.
      value = arg.substr(eq + 1);
    } else if (i + 1 < args.size()) {
      // The next argument is taken even when it looks like an option. "--plot --help" makes the
      // plot path "--help" and does not ask for help.
      value = args[++i];
    } else {
      return UsageError(std::string(row->name) + " needs a value: " + std::string(row->value_name));
    }
    if (Status set = row->apply(options, value); !set) return tl::unexpected(set.error());
    // GNU style: --help and --version win wherever they stand, once the
    // arguments before them were usable.
    if (options.action != Action::Design) return options;
  }

  // Checked only after every option is read, so "--format csv --spice" and "--spice --format csv"
  // are both refused.
  if (options.spice && options.format_given) return UsageError("--spice and --format exclude each other");
  if (Status together = CheckResponseOptions(options); !together) return tl::unexpected(together.error());
  // The operand count comes after the option checks, so an option conflict is reported even when
  // operands are also missing.
  if (operands.size() < 4) return UsageError("missing argument");
  if (operands.size() > 4) return UsageError("too many arguments");

  const auto family = FamilyFromName(operands[0]);
  // Unknown family names are quoted back as given.
  if (!family) return UsageError("unknown family " + QuotedText(operands[0]));
  const auto order = OrderFromText(operands[1]);
  // The message states a fixed range beside OrderFromText's bounds.
  if (!order) return UsageError("order must be a whole number from 2 to 20");
  // Only Chebyshev has a ripple and a choice of band edge, and only elliptic
  // a stop band and an even-order type; none has a ripple it was not given.
  const bool elliptic_options = options.stopband_db || options.stopband_edge_mhz || options.even_type;
  // When several elliptic-only options are given, the message names the first of --stopband-db,
  // --stopband-edge and --even-type.
  if (*family != FamilyKind::Elliptic && elliptic_options) {
    return UsageError(std::string(options.stopband_db ? "--stopband-db" : options.stopband_edge_mhz ? "--stopband-edge"
                                                                                                   : "--even-type") +
                      " is for elliptic only, not " + std::string(FamilyName(*family)));
  }
  if (*family == FamilyKind::Chebyshev) {
    if (!options.ripple_db) return UsageError("chebyshev needs --ripple DB, from 0.01 to 3");
    // The band edge defaults to the ripple edge when --band-edge is absent.
    options.family = DesignFamily(*family, *options.ripple_db, options.band_edge.value_or(synthesis::BandEdge::Ripple));
  } else if (*family == FamilyKind::Elliptic) {
    if (!options.ripple_db) return UsageError("elliptic needs --ripple DB, from 0.01 to 3");
    if (options.band_edge) return UsageError("--band-edge is for chebyshev only: an elliptic edge is its ripple edge");
    // The two optionals having equal presence means either both or neither were given. Both cases
    // are refused, so exactly one remains.
    if (options.stopband_db.has_value() == options.stopband_edge_mhz.has_value()) {
      return UsageError("elliptic needs one of --stopband-db DB and --stopband-edge MHZ");
    }
    DesignFamily elliptic(FamilyKind::Elliptic);
    elliptic.ripple_db = *options.ripple_db;
    if (options.stopband_db) {
      elliptic.stopband = *options.stopband_db;
    } else {
      // The stop-band edge as a multiple of the passband edge, read as the
      // window reads FREQ_MHZ; the synthesis bounds it.
      const Expected<PlanInputs> inputs = DesignInputs(operands[2], operands[3]);
      // A FREQ_MHZ or IMPEDANCE_OHMS that cannot be read fails here, before the band checks that
      // would otherwise come first.
      if (!inputs) return tl::unexpected(inputs.error());
      elliptic.stopband_given = synthesis::StopbandGiven::Edge;
      // For example, "--stopband-edge 15" with a FREQ_MHZ of 10 stores a stop band of 1.5, flagged
      // as an edge rather than an attenuation.
      elliptic.stopband = *options.stopband_edge_mhz / inputs->frequency;
    }
    // Type c is the default, matching the --even-type help.
    elliptic.even_type = options.even_type.value_or(synthesis::EvenType::C);
    options.family = elliptic;
  } else {
    // When both are given, --ripple is the one named.
    if (options.ripple_db || options.band_edge) {
      return UsageError(std::string(options.ripple_db ? "--ripple is for chebyshev and elliptic only"
                                                      : "--band-edge is for chebyshev only") +
                        ", not " + std::string(FamilyName(*family)));
    }
    // The family is stored without ripple or stop-band settings.
    options.family = *family;
  }
  if (Status band = CheckBandOptions(options, *family); !band) return tl::unexpected(band.error());
  // This is refused only after the family checks, so a non-elliptic family reports the
  // elliptic-only error first.
  if (options.band != Band::LowPass && options.stopband_edge_mhz) {
    return UsageError("--stopband-edge is for lowpass only: give --stopband-db");
  }
  options.order = *order;
  // A window button makes the design when its family has buttons and its
  // ends are equal; any other design is synthesised, and what it can realise
  // is known once it is made.
  const std::optional<double> source = NumericValue(operands[3]);
  // The ends are equal when there is no --load, or when the load equals the read source exactly.
  // So "50" with "--load 50" counts as equal, but "--load 50.0001" does not. An IMPEDANCE_OHMS
  // that cannot be read counts as unequal when a load is given.
  const bool equal_ends = !options.load || (source && *source == *options.load);
  const std::optional<Family> window = WindowFamily(*family);
  // A window plan is used only for a lowpass design with equal ends in a family that has buttons.
  // FindPlan may still return null, and then the design is synthesised.
  options.plan = equal_ends && window && options.band == Band::LowPass ? FindPlan(*window, *order) : nullptr;
  // A button fills a fixed set of ladders, so a --ladder it does not fill is a usage error here.
  // For a synthesised design the same question is left to the synthesis.
  if (options.plan && options.ladder && !Fills(options.plan->ladders, *options.ladder)) {
    return UsageError("this button does not fill the " + std::string(LadderName(*options.ladder)) +
                " ladder");
  }
  // FREQ_MHZ and IMPEDANCE_OHMS are kept as text, and DesignLadder or SynthesiseLadder reads them
  // later.
  options.frequency = operands[2];
  options.impedance = operands[3];
  return options;
}

namespace {

// The Touchstone file of the `set` values of `analysis`: referred to the
// design's own ends, one reference (version 1) when they are equal, each
// port its own (version 2.0) when they are not.
Expected<std::string> TouchstoneFile(const Design& design, const ResponseAnalysis& analysis,
                                     ValueSet set) {
  // The analysis holds the value sets it could work out. A requested set missing from it, such as
  // one that could not be analysed, becomes an error rather than an empty file.
  const auto chosen = std::find_if(analysis.sets.begin(), analysis.sets.end(),
                                   [&](const SetResponse& s) { return s.set == set; });
  if (chosen == analysis.sets.end()) {
    return Fail("the " + std::string(ValueSetName(set)) + " values could not be analysed");
  }
  // The header names the design, ladder, value set, scaling and ends. The Q clause appears only
  // when a Q was given, and the reference line appears only when source and load differ as
  // doubles.
  const std::string comment =
      "vornel-ladder: " + DesignName(design, analysis.ladder) + ", " +
      std::string(LadderName(analysis.ladder)) + " ladder, " + chosen->name + " values\n" +
      RoundTripText(design.frequency) + " MHz, " + ScalingStatement(design) + "\nsource " +
      RoundTripText(analysis.source_ohms) + " ohms, load " + RoundTripText(analysis.load_ohms) + " ohms, " +
      (analysis.inductor_q ? "inductor Q " + RoundTripText(analysis.inductor_q->q) + " at " +
                                 RoundTripText(analysis.inductor_q->mhz) + " MHz, "
                           : std::string()) +
      "capacitor ESR " + RoundTripText(analysis.esr_ohms) + " ohms" +
      (analysis.source_ohms == analysis.load_ohms
           ? std::string()
           : "\nport 1 is referred to the source, port 2 to the load ([Reference])");
  // The file body comes from the chosen set's sweep, with `comment` as its header text.
  return io::TouchstoneText(chosen->result.sweep, comment);
}

// Points of a narrow band's netlist sweep: steps of a thousandth of its six
// bandwidths, fine enough for a simulator's measurements to read its edges.
constexpr int kNarrowNetlistPoints = 1201;

// The netlist of a ladder with arms other than lone series inductors and
// shunt capacitors (elliptic notches, band designs): the standard values
// when `standard`, swept two decades either side of the band, or evenly
// over the response's own range for a narrow band (LinearSweep).
Expected<std::string> ArmsNetlist(const Design& design, Ladder ladder, bool standard) {
  // The standard or ideal values are taken from the same value-set ladder that the response
  // analysis uses.
  const Expected<analysis::LadderCircuit> circuit =
      ValueSetLadder(design, ladder, standard ? ValueSet::Standard : ValueSet::Ideal);
  if (!circuit) return Fail("cannot write this design as a netlist: ", circuit.error());
  const std::string title = "vornel-ladder: " + FamilyTitle(design.family, design.order) + " (synthesised), " +
                            std::string(BandName(design.band)) + ", " + std::string(LadderName(ladder)) +
                            " ladder, " + RoundTripText(design.lower_mhz) +
                            (design.band == Band::BandPass || design.band == Band::BandStop
                                 ? " to " + RoundTripText(design.upper_mhz)
                                 : std::string()) +
                            " MHz" + (standard ? ", standard values" : "");
  // A default-constructed ResponseOptions makes the netlist's range depend on the design alone,
  // not on any --start, --stop or --points that a --plot in the same run uses.
  const ResponseOptions defaults;
  if (LinearSweep(design, defaults)) {
    const Expected<std::vector<double>> mhz = SweepMhz(design, defaults);
    if (!mhz) return Fail("cannot write this design as a netlist: ", mhz.error());
    // The centre ± 3 bandwidths range that SweepMhz gives a narrow band with default options is
    // kept, but it is resampled at kNarrowNetlistPoints.
    return SpiceNetlist(*circuit, mhz->front(), mhz->back(), title, kNarrowNetlistPoints);
  }
  // Two decades either side: a band from 10 to 20 MHz is swept from 0.1 to 2000 MHz.
  return SpiceNetlist(*circuit, design.lower_mhz / 100, design.upper_mhz * 100, title);
}

}  // namespace

// The text is built in three parts: the usage line and fixed prose, one entry per kOptionRows row
// in table order, and the trailing notes on numbers and exit status.
std::string HelpText() {
  std::string text = std::string(kUsageLine) +
                     R"(
Designs an LC low-pass ladder (or with --band a high-pass, band-pass or
band-stop one) and prints, for each ladder form, every element: L or C and
its exact value in µH or pF. Bessel, Gaussian and constant-k orders 2 to 9
with equal ends are the window's buttons: their values come from the
window's tables, and each element also names the box that shows it in the
window and the text shown there. Every other design is synthesised, says
so, and has neither boxes nor shown texts.

  FAMILY          bessel, gaussian, constant-k, butterworth, chebyshev,
                  legendre or elliptic (or ベッセル, ガウシャン, 定Ｋ,
                  バターワース, チェビシェフ, ルジャンドル, 連立チェビシェフ)
  ORDER           2 to 20 (elliptic: 2 to 15)
  FREQ_MHZ        cut-off frequency in MHz (constant-k: its image cut-off),
                  read as the window reads it, from 0.000001 (1 Hz) up
  IMPEDANCE_OHMS  source impedance in ohms, and the load's unless --load is
                  given, read likewise, above 0; below the window's 1 MHz
                  or 1 ohm the buttons' values are given without boxes

The families:
  bessel       the all-pole function with the reverse Bessel polynomial as
               denominator
  gaussian     1/|H(jω)|² = Σ_{k=0..n} ω^{2k}/k!, the maximally flat
               approximation of a Gaussian
  constant-k   half sections at both ends and full sections inside:
               g = 1, 2, …, 2, 1, equal ends only
  butterworth  1/|H(jω)|² = 1 + ω^{2n}, maximally flat
  chebyshev    1/|H(jω)|² = 1 + ε²·T_n(ω)², equal ripple in the passband,
               ε² = 10^(ripple/10) − 1 (--ripple, --band-edge)
  legendre     1/|H(jω)|² = 1 + L_n(ω²), the optimum-L polynomial:
               monotonic, with the steepest fall at the band edge
  elliptic     1/|H(jω)|² = 1 + ε²·F(ω)², F an elliptic rational function:
               equal ripple in the passband (--ripple) and in the stop
               band (--stopband-db or --stopband-edge); its finite
               transmission zeros are notches, a parallel-LC series arm
               in the shunt-first (minimum-inductor) ladder, a series-LC
               shunt arm in the series-first (minimum-capacitor) one; at
               even orders the usual modified forms (--even-type)
Bessel and Gaussian prototypes are scaled so that |S21|² is half its DC value
at ω = 1 rad/s, as the window's tables are; unequal ends are realised by
Darlington synthesis. Bessel, Gaussian and constant-k designs are scaled as
the window scales them, with ω = FREQ_MHZ × 6.28 and the source resistance,
so the half-power point lies at FREQ_MHZ × 6.28 ÷ 2π, a little below
FREQ_MHZ. Butterworth, Chebyshev, Legendre and elliptic designs are scaled
with ω = 2π × FREQ_MHZ: their band edge lies exactly at FREQ_MHZ, the
half-power point (Butterworth, Legendre, Chebyshev with --band-edge
half-power) or the ripple edge (Chebyshev's default, and elliptic's).
Elements of an arm with two parts share their position; the outputs then
name each element's arm. The table, JSON, netlist, Touchstone file
and plot say which scaling they used; the CSV files hold the columns alone.
An elliptic design's table and JSON also give where its stop band starts
(both ends of a band-pass's two, of a band-stop's one), the least attenuation
in it and its notch frequencies, in MHz.
An even-order Chebyshev response peaks above its DC level, so it needs unequal
ends: the refusal names the ratios RL/RS that realise it.

With --band highpass, bandpass or bandstop the low-pass prototype of either
ladder is transformed: s → ωc/s for the high-pass, s → (s² + ω0²)/(B·s) for
the band-pass and s → B·s/(s² + ω0²) for the band-stop (ω0 = √(ω1·ω2),
B = ω2 − ω1), so that |S21| at each edge is the prototype's at its edge:
−3.0103 dB for the half-power families (Bessel and Gaussian too, whose
prototypes have their half-power point at 1 rad/s), the ripple for chebyshev
and elliptic, the image cut-off for constant-k. Every family is then scaled
with ω = 2π × f, the window's f × 6.28 being kept for low-pass designs only.
Inductors become series or parallel LC pairs, capacitors the other; an
elliptic notch arm becomes two notch arms. With --coupled-resonator a
band-pass is realised instead as top-C coupled resonators, from the
prototype's coupling coefficients k and external Q's; the table's header
names them, C0 and L, and how far the realised ladder's edges, centre and
level lie from the ideal band-pass's. The response of a band-pass or
band-stop no wider than 25 % of its centre is swept, and plotted, evenly
around its centre; every other one in decades.

Which ladder realises which load: the series-first ladder any RL ≥ RS, the
shunt-first one any RL ≤ RS, and at odd orders each also the other side (as
the mirror image of the other's design). Both are printed when both realise it.

With --response, --plot or --touchstone it works out what one ladder's values
do, by exact analysis (no simulator): the ideal values, the window's texts
read back, and with --standard the standard parts; with inductor Q and
capacitor ESR; and with a tolerance, Monte Carlo over many sets of parts. A
design with its ripple edge at FREQ_MHZ (chebyshev, elliptic) is given its
ripple edges too: where the loss leaves the ripple.

Options may stand before, between or after the operands. An option is "--"
and a name or "-" and a letter: "-5" is an operand, and so is all after "--".
)";
  // Descriptions start in one column; an option too wide for it puts its
  // description on the next line.
  constexpr std::size_t kDescriptionColumn = 32;
  // Rows without a letter get four spaces so that "--name" lines up under "-h, --name". For
  // "--format table|csv|json" the line is 2 + 4 + 23 = 29 characters, and 29 + 2 ≤ 32, so the
  // description follows on the same line.
  for (const OptionRow& row : kOptionRows) {
    std::string line = "  " + (row.letter != '\0' ? "" : std::string(4, ' ')) + OptionColumn(row);
    // The +2 keeps at least two spaces before the description. A wider entry, such as --ladder's,
    // is printed alone, and its description starts on the next line.
    if (line.size() + 2 > kDescriptionColumn) {
      text += line + "\n";
      line.clear();
    }
    // One output line per line of the row's help, all in the description column.
    for (std::string_view help = row.help;;) {
      const std::size_t end = help.find('\n');
      // The line is either empty or at most 30 characters here, so the padding count cannot
      // underflow.
      line.append(kDescriptionColumn - line.size(), ' ');
      text += line + std::string(help.substr(0, end)) + "\n";
      line.clear();
      if (end == std::string_view::npos) break;
      help.remove_prefix(end + 1);
    }
  }
  text += R"(
Numbers: values in full (the shortest text that reads back exactly); the
response table's figures to six digits, each column in one notation, a
level within 1e-9 dB of 0 dB as 0 (the CSV and JSON keep every digit); a
sweep's ends as given and the frequencies between to 12 digits.

Exit status: 0 done; 1 a design whose values lie beyond the double range in
the asked form or that cannot be analysed, or output not writable; 2 usage
error, including FREQ_MHZ or IMPEDANCE_OHMS out of range, an order, a
ratio RL/RS or a ripple out of range, a constant-k design with unequal ends,
an even-order chebyshev design whose ratio cannot carry its peak, a ladder
that cannot realise the ratio, band edges out of order, coupled resonators
that cannot be realised (the message names the resonator), and a plot or
Touchstone file in a folder that cannot take it. Nothing goes to standard
output unless the status is 0. Files
are written under temporary names and renamed only once standard output is
written too: a run that fails keeps none of them.
)";
  return text;
}

// Nothing is printed or written here. The result carries the status, standard output, standard
// error and the files to write, and every failure leaves its output text empty.
RunResult RunDesigner(std::span<const std::string_view> args, const FigureRenderer& renderer) {
  // Every failure leaves by here: one line on standard error, a usage error
  // with the usage after it, and the status of its kind.
  const auto failed = [](const Error& error) {
    // Only usage errors get the usage line and the --help hint; ExitStatus maps the error's kind
    // to the status.
    std::string err = std::string(kProgram) + ": " + error.message + "\n";
    if (error.kind == ErrorKind::Usage) {
      err += std::string(kUsageLine) + "Try 'vornel-ladder --help' for more.\n";
    }
    return RunResult{ExitStatus(error.kind), {}, err, {}};
  };
  const Expected<Options> parsed = ParseArguments(args);
  if (!parsed) return failed(parsed.error());
  const Options& options = *parsed;
  if (options.action == Action::Help) return {kExitDone, HelpText(), {}, {}};
  if (options.action == Action::Version) {
    // VORNEL_VERSION is concatenated as a string literal, so it must expand to one.
    return {kExitDone, std::string(kProgram) + " " VORNEL_VERSION "\n", {}, {}};
  }
  // Files are checked before anything is worked out: a place that cannot
  // take them is a usage error, and nothing is written.
  for (const auto& path : {options.response.plot_path, options.response.touchstone_path}) {
    // Both output files are checked before any design work, so a bad folder is reported as a usage
    // error without spending time on synthesis.
    if (!path) continue;
    if (Status writable = CheckWritable(*path); !writable) return failed(writable.error());
  }

  // A window plan takes its values from the button tables; every other design goes through
  // synthesis with the band and coupled-resonator settings.
  Expected<Design> designed =
      options.plan ? DesignLadder(*options.plan, options.frequency, options.impedance)
                   : SynthesiseLadder(options.family, options.order, options.frequency,
                                      options.impedance, options.load, options.ladder,
                                      {options.band, options.upper_edge_mhz, options.bandwidth_mhz,
                                       options.coupled, options.resonator_uh, options.resonator_series});
  if (!designed) return failed(designed.error());
  Design& design = *designed;
  // The ideal band-pass uses the same family, order, ends and edges, with the coupled fields left
  // empty, and the first prototype's ladder. If it or the check fails, `check` stays unset and the
  // run continues.
  if (design.coupled) {
    // The ideal band-pass of the same prototype, which the coupled
    // resonators approach to first order in the bandwidth.
    const Expected<Design> ideal =
        SynthesiseLadder(options.family, options.order, options.frequency, options.impedance, options.load,
                         design.prototypes.front().ladder,
                         {options.band, options.upper_edge_mhz, options.bandwidth_mhz, {}, {}, {}});
    if (ideal) {
      if (Expected<CoupledResonatorFigures::Check> check = CheckCoupledResonators(design, *ideal)) {
        design.coupled->check = *check;
      }
    }
  }
  // Standard values are added before a ladder is chosen below, so they are filtered along with the
  // elements.
  if (options.series) AddStandardValues(design, *options.series);

  std::optional<Ladder> ladder = options.ladder;
  if (options.spice && !ladder) {
    // The netlist holds one ladder: the first the design holds, which for a
    // button is the first it fills.
    ladder = design.elements.front().ladder;
  }
  if (ladder) {
    // Filtering elements and prototypes to one ladder affects every output of the run, including
    // the table and JSON when --ladder is given.
    design.elements = LadderElements(design, *ladder);
    std::erase_if(design.prototypes, [&](const LadderPrototype& p) { return p.ladder != *ladder; });
  }
  // The error keeps its original kind and gets a prefix.
  if (Status printable = PrintableValues(design, options.series); !printable) {
    return failed(Error{printable.error().kind, "cannot write this design: " + printable.error().message});
  }

  RunResult result{kExitDone, {}, {}, {}};
  if (options.spice) {
    // An element with a branch belongs to a two-part arm (notch or band pair), so the arms writer
    // is needed. Otherwise the plain series-L and shunt-C writer is used. `ladder` is always set
    // here because --spice forced one above.
    Expected<std::string> netlist = std::any_of(design.elements.begin(), design.elements.end(),
                                                [](const DesignedElement& e) { return e.branch.has_value(); })
                                        ? ArmsNetlist(design, *ladder, options.series.has_value())
                                        : SpiceNetlist(design, *ladder);
    if (!netlist) return failed(netlist.error());
    result.out = std::move(*netlist);
  } else if (!options.response.table) {
    // Only --response replaces the design table. With just --plot or --touchstone the design is
    // still printed.
    result.out = FormatDesign(design, options.format, options.series);
  }
  if (!options.response.Wanted()) return result;

  const ResponseOptions& wanted = options.response;
  const auto mhz = SweepMhz(design, wanted);
  if (!mhz) return failed(mhz.error());
  // The analysed ladder comes from the user's --ladder, not from the one --spice chose, although
  // the design has already been filtered to a single ladder when either was set.
  auto analysed = AnalyseResponse(design, ResponseLadder(design, options.ladder), *mhz, wanted,
                                  options.series);
  if (!analysed) {
    return failed(Error{analysed.error().kind, "cannot analyse this design: " + analysed.error().message});
  }
  const ResponseAnalysis& analysis = *analysed;
  // The response table replaces standard output, in the same --format.
  if (wanted.table) result.out = FormatResponse(design, analysis, options.format);

  if (wanted.touchstone_path) {
    Expected<std::string> text = TouchstoneFile(design, analysis, wanted.touchstone_set.value_or(ValueSet::Ideal));
    if (!text) return failed(Error{text.error().kind, "cannot write the Touchstone file: " + text.error().message});
    result.files.push_back({std::string(*wanted.touchstone_path), std::move(*text)});
  }

  if (wanted.plot_path) {
    auto figure = FigureOfResponse(design, analysis);
    if (!figure) return failed(Error{figure.error().kind, "cannot plot this design: " + figure.error().message});
    // The renderer is checked only after the figure is built, so a figure error is reported even
    // in a build without plotting.
    if (!renderer) return failed(Error{ErrorKind::Range, "cannot plot: this build of vornel-ladder has no plotting"});
    // The dereference relies on CheckResponseOptions having refused any plot path without a .png
    // or .svg format.
    auto image = renderer(*figure, *plot::ImageFormatOf(std::string(*wanted.plot_path)));
    if (!image) return failed(Error{image.error().kind, "cannot plot: " + image.error().message});
    // Files are only listed here, in the order Touchstone then plot; writing them is left to
    // whoever takes the result.
    result.files.push_back({std::string(*wanted.plot_path), std::move(*image)});
  }
  return result;
}

}  // namespace vornel::cli
