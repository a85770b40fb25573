// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The command line of vornel-ladder: arguments in, exit status and the two
// output texts out. Nothing is printed here; main writes the texts once they
// are complete.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.h"
#include "calc/ladder_plan.h"
#include "cli/output_formats.h"
#include "design/design.h"
#include "cli/plot_loader.h"
#include "cli/response_options.h"
#include "parts/standard_values.h"

namespace vornel::cli {

// The exit statuses, one name each.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailure = 1;  // a design, analysis or output that could not be had
inline constexpr int kExitUsage = 2;    // arguments the program cannot take

// The exit status of a run that failed with `kind`: the one place where the
// kinds of failure meet the statuses.
[[nodiscard]] constexpr int ExitStatus(ErrorKind kind) {
  return kind == ErrorKind::Usage ? kExitUsage : kExitFailure;
}

enum class Action { Design, Help, Version };

struct Options {
  Action action = Action::Design;
  const LadderPlan* plan = nullptr;  // the button of FAMILY and ORDER; nullptr when synthesised
  std::string_view frequency;        // FREQ_MHZ, as typed
  std::string_view impedance;        // IMPEDANCE_OHMS, as typed
  DesignFamily family;               // FAMILY, with --ripple and --band-edge for Chebyshev
  int order = 0;                     // ORDER
  std::optional<double> load;        // --load, ohms: at least 1 and finite
  std::optional<double> ripple_db;   // --ripple, dB: Chebyshev and elliptic only
  std::optional<synthesis::BandEdge> band_edge;  // --band-edge: Chebyshev only
  std::optional<double> stopband_db;        // --stopband-db: elliptic only
  std::optional<double> stopband_edge_mhz;  // --stopband-edge: elliptic only
  std::optional<synthesis::EvenType> even_type;  // --even-type: elliptic only
  Band band = Band::LowPass;                   // --band
  std::optional<double> upper_edge_mhz;        // --upper-edge: band-pass and band-stop
  std::optional<double> bandwidth_mhz;         // --bandwidth: band-pass and band-stop
  std::optional<synthesis::EndCoupling> coupled;  // --coupled-resonator: band-pass only
  std::optional<double> resonator_uh;          // --resonator-inductance in µH
  std::optional<Series> resonator_series;      // --resonator-inductance E12|E24|E96
  Format format = Format::Table;
  bool format_given = false;  // --format was given, even as table
  bool spice = false;
  std::optional<Ladder> ladder;
  std::optional<Series> series;
  ResponseOptions response;
};

// The family of "bessel", "gaussian", "constant-k", "butterworth",
// "chebyshev", "legendre", "elliptic" (ASCII letters in either case), of the
// captions "ベッセル", "ガウシャン", "定Ｋ", "定ｋ", or of "バターワース",
// "チェビシェフ", "ルジャンドル", "連立チェビシェフ".
[[nodiscard]] std::optional<FamilyKind> FamilyFromName(std::string_view name);

// Reads the arguments after the program name. Options may stand before,
// between or after the four operands; "--" ends the options. An option is
// "--" and a name or "-" and a letter, so an argument such as "-5" is an
// operand. --help and -h win wherever they stand, unless an argument before
// them is already wrong. `plan` is the window's button when ORDER is 2 to 9
// and the ends are equal (no --load, or one of the impedance's value). A
// usage error when the arguments are unusable.
[[nodiscard]] Expected<Options> ParseArguments(std::span<const std::string_view> args);

// A file to write once the run has succeeded.
struct OutputFile {
  std::string path;
  std::string contents;
};

struct RunResult {
  int status = kExitDone;
  std::string out;                 // for standard output
  std::string err;                 // for standard error
  std::vector<OutputFile> files;   // the plot and Touchstone files asked for
};

// Everything vornel-ladder does but writing: plots are drawn with
// `renderer` (none: a plot is refused as unavailable). On any failure `out`
// is empty and `files` is empty; every file's folder was found writable.
[[nodiscard]] RunResult RunDesigner(std::span<const std::string_view> args,
                                    const FigureRenderer& renderer = {});

// The full help text, as printed by --help.
[[nodiscard]] std::string HelpText();

}  // namespace vornel::cli
