// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as vornel-ladder's arguments, split at NUL bytes. Whatever
// they are: exit status 0, 1 or 2 only; standard output only on 0 and
// standard error only otherwise; never "inf" or "nan" in either (outside
// the quotes of an echoed argument); and every value the output holds,
// in any format, the netlist included, a positive finite number, with the
// netlist's a normal double; a design's table, CSV and JSON hold the same
// numbers. Every number of a response table and of a
// Touchstone file is finite, files come only with exit status 0, and a plot
// is a figure the plot library takes. Nothing is ever written: the files
// stay in the run's result, and plots go to a renderer that only checks.

#include <algorithm>
#include <charconv>
#include <cctype>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/designer.h"
#include "plot/response_figure.h"
#include "tests/support/json.h"

namespace {

using vornel::testing::Member;

[[noreturn]] void Fail(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "cli_fuzz: %.*s [%.*s]\n", static_cast<int>(what.size()), what.data(),
               static_cast<int>(std::min<std::size_t>(detail.size(), 2000)), detail.data());
  std::abort();
}

locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool SaysInfOrNan(std::string_view text) {
  const std::string lower = Lower(text);
  return lower.find("inf") != std::string::npos || lower.find("nan") != std::string::npos;
}

// A message with its quoted arguments ('...', backslash escapes inside)
// left out: what the program says in its own words.
std::string WithoutQuotes(std::string_view message) {
  std::string own;
  bool quoted = false;
  for (std::size_t i = 0; i < message.size(); ++i) {
    const char c = message[i];
    if (quoted && c == '\\') {
      ++i;
    } else if (c == '\'') {
      quoted = !quoted;
    } else if (!quoted) {
      own += c;
    }
  }
  return own;
}

// A printed number, read by the C library; NaN when it is not one whole.
double Number(const std::string& text) {
  char* end = nullptr;
  const double value = strtod_l(text.c_str(), &end, CLocale());
  return !text.empty() && end == text.c_str() + text.size() ? value : std::nan("");
}

void CheckPositive(const std::string& text, const std::string& where) {
  const double value = Number(text);
  if (!(std::isfinite(value) && value > 0)) Fail("a value is not a positive finite number", where);
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts(1);
  for (const char c : text) {
    if (c == separator) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// Element lines "L1 n1 n2 1e-06" and "C2 n2 0 3e-10", the resistors, and
// ".ac dec 200 START STOP": every value a normal positive double.
void CheckNetlist(const std::string& out) {
  if (!out.ends_with(".end\n")) Fail("a netlist does not end with .end", out);
  for (const std::string& line : Split(out, '\n')) {
    if (line.empty() || line[0] == '*' || line == ".end" || line.starts_with("V1 ")) continue;
    std::vector<std::string> fields = Split(line, ' ');
    if (line.starts_with(".ac ")) {
      if (fields.size() != 5) Fail("a malformed sweep line", line);
      fields.erase(fields.begin(), fields.begin() + 3);
    } else {
      if (fields.size() != 4) Fail("a malformed netlist line", line);
      fields.erase(fields.begin(), fields.begin() + 3);
    }
    for (const std::string& field : fields) {
      const double value = Number(field);
      if (!(std::isfinite(value) && value >= std::numeric_limits<double>::min())) {
        Fail("a netlist value is not a normal positive double", line);
      }
    }
  }
}

// A window design has box and shown columns and a synthesised one has not,
// so the value column is found by its name; a standard value, when asked
// for, follows the unit.
void CheckCsv(const std::string& out) {
  std::vector<std::string> lines = Split(out, '\n');
  if (lines.back().empty()) lines.pop_back();
  const std::vector<std::string> header = Split(lines.front(), ',');
  const auto value =
      static_cast<std::size_t>(std::find(header.begin(), header.end(), "value") - header.begin());
  if (value == header.size()) Fail("the CSV header has no value column", lines.front());
  const bool standard = header.back() != "unit";
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = Split(lines[i], ',');
    if (fields.size() != header.size()) Fail("a CSV line has the wrong number of fields", lines[i]);
    CheckPositive(fields[value], lines[i]);
    if (standard) CheckPositive(fields.back(), lines[i]);
  }
}

void CheckJson(const std::string& out) {
  const auto json = vornel::testing::ParseJson(out);
  if (!json) Fail("the JSON output does not parse", out);
  for (const auto& e : Member(*json, "elements")) {
    for (const std::string_view key : {"value", "standard"}) {
      const auto& member = Member(e, key);
      if (member.is_null() && key == "standard") continue;
      if (!(member.is_number() && std::isfinite(member.get<double>()) &&
            member.get<double>() > 0)) {
        Fail("a JSON value is not a positive finite number", out);
      }
    }
  }
}

// Every number followed by a unit in the table, value and standard value alike.
void CheckTable(const std::string& out) {
  std::istringstream words(out);
  std::string previous;
  for (std::string word; words >> word; previous = word) {
    if (word == "µH" || word == "pF") CheckPositive(previous, previous + " " + word);
  }
}

// A response CSV: after the set's name, every field a finite number.
void CheckResponseCsv(const std::string& out) {
  std::vector<std::string> lines = Split(out, '\n');
  if (lines.back().empty()) lines.pop_back();
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = Split(lines[i], ',');
    if (fields.size() != 7) Fail("a response CSV line has the wrong number of fields", lines[i]);
    for (std::size_t f = 1; f < fields.size(); ++f) {
      if (!std::isfinite(Number(fields[f]))) Fail("a response CSV value is not finite", lines[i]);
    }
  }
}

// A Touchstone file: "!" comments, the option line, then lines of nine
// finite numbers.
void CheckTouchstone(const std::string& text) {
  bool options_seen = false;
  for (const std::string& line : Split(text, '\n')) {
    if (line.empty() || line[0] == '!') continue;
    if (line.starts_with("# MHZ S RI R ")) {
      options_seen = true;
      continue;
    }
    const std::vector<std::string> fields = Split(line, ' ');
    if (!options_seen || fields.size() != 9) Fail("a malformed Touchstone line", line);
    for (const std::string& field : fields) {
      if (!std::isfinite(Number(field))) Fail("a Touchstone value is not finite", line);
    }
  }
  if (!options_seen) Fail("a Touchstone file without its option line", text);
}

// The numbers of a design's elements in order, each value followed by its
// standard value when there is one, read from a table, a CSV or a JSON
// output: the same arguments must give the same numbers in all three.
std::vector<double> TableNumbers(const std::string& out) {
  std::vector<double> numbers;
  std::istringstream words(out);
  std::string previous;
  for (std::string word; words >> word; previous = word) {
    if (word == "µH" || word == "pF") numbers.push_back(Number(previous));
  }
  return numbers;
}

std::vector<double> CsvNumbers(const std::string& out) {
  std::vector<std::string> lines = Split(out, '\n');
  if (lines.back().empty()) lines.pop_back();
  const std::vector<std::string> header = Split(lines.front(), ',');
  const auto value =
      static_cast<std::size_t>(std::find(header.begin(), header.end(), "value") - header.begin());
  const bool standard = header.back() != "unit";
  std::vector<double> numbers;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = Split(lines[i], ',');
    numbers.push_back(Number(fields[value]));
    if (standard && !fields.back().empty()) numbers.push_back(Number(fields.back()));
  }
  return numbers;
}

std::vector<double> JsonNumbers(const std::string& out) {
  std::vector<double> numbers;
  const auto json = vornel::testing::ParseJson(out);
  if (!json) Fail("the JSON output does not parse", out);
  for (const auto& e : Member(*json, "elements")) {
    numbers.push_back(Member(e, "value").get<double>());
    if (!Member(e, "standard").is_null()) numbers.push_back(Member(e, "standard").get<double>());
  }
  return numbers;
}

// Stands in for the plot module: takes the figure only when the plot
// library would draw it, and says no inf or nan in its texts.
vornel::Expected<std::string> CheckFigure(const vornel::plot::ResponseFigure& figure,
                                                  vornel::plot::ImageFormat) {
  if (const auto drawable = vornel::plot::Validate(figure); !drawable) {
    Fail("a figure the plot library refuses", drawable.error().message);
  }
  const auto& t = figure.texts;
  for (const std::string* text : {&t.title, &t.frequency_axis, &t.magnitude_axis, &t.delay_axis,
                                  &t.time_axis, &t.step_axis, &t.s21_label, &t.s11_label}) {
    if (SaysInfOrNan(*text)) Fail("a figure text says inf or nan", *text);
  }
  return vornel::Expected<std::string>("figure");
}

// A design's table, and the same arguments asked for CSV and JSON: every
// element's value and standard value is the same number in all three.
void CheckFormatsAgree(const std::vector<std::string_view>& args, const std::string& table) {
  for (const std::string_view arg : args) {
    if (arg.starts_with("--format") || arg.starts_with("--response")) return;
  }
  const std::vector<double> expect = TableNumbers(table);
  for (const std::string_view format : {"--format=csv", "--format=json"}) {
    std::vector<std::string_view> again = {format};
    again.insert(again.end(), args.begin(), args.end());
    const vornel::cli::RunResult other = vornel::cli::RunDesigner(again, CheckFigure);
    if (other.status != vornel::cli::kExitDone) Fail("a table's design fails in another format", other.err);
    const std::vector<double> got = format == "--format=csv" ? CsvNumbers(other.out) : JsonNumbers(other.out);
    if (got != expect) Fail("the table and another format give different numbers", table + other.out);
  }
}

// Whether `args` ask for more Monte Carlo trials or frequencies than a quick
// run takes: thousands of trials are as right as ten, only slower, and a
// fuzzing run is better spent on other inputs.
bool AsksForALongRun(const std::vector<std::string_view>& args) {
  constexpr int kMostWorth = 300;
  for (std::size_t i = 0; i < args.size(); ++i) {
    for (const std::string_view name : {"--trials", "--points"}) {
      std::string_view value;
      if (args[i] == name && i + 1 < args.size()) {
        value = args[i + 1];
      } else if (args[i].starts_with(name) && args[i].substr(name.size()).starts_with("=")) {
        value = args[i].substr(name.size() + 1);
      } else {
        continue;
      }
      int count = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), count);
      if (ec == std::errc::result_out_of_range || (ec == std::errc{} && count > kMostWorth)) return true;
    }
  }
  return false;
}

}  // namespace

// Number texts must not depend on the C library's locale: the fuzzer runs
// under one with a two-byte decimal point (ps_AF), else a decimal comma.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (const char* name : {"ps_AF.UTF-8", "de_DE.UTF-8"}) {
    if (std::setlocale(LC_ALL, name) != nullptr) return 0;
    std::fprintf(stderr, "cli_fuzz: WARNING: the locale %s is missing "
                         "(scripts/install-deps.sh test makes it)\n", name);
  }
  std::fprintf(stderr, "cli_fuzz: WARNING: running in the C locale only\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vornel::cli;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> args;
  for (std::size_t start = 0; start <= bytes.size();) {
    const std::size_t nul = std::min(bytes.find('\0', start), bytes.size());
    args.push_back(bytes.substr(start, nul - start));
    start = nul + 1;
  }

  if (AsksForALongRun(args)) return 0;
  const RunResult result = RunDesigner(args, CheckFigure);
  const std::string detail = std::to_string(result.status) + "\n" + result.out + result.err;
  if (result.status != kExitDone && result.status != 1 && result.status != kExitUsage) {
    Fail("an exit status other than 0, 1 or 2", detail);
  }
  if (result.status == kExitDone ? !result.err.empty() || result.out.empty()
                                 : !result.out.empty() || result.err.empty()) {
    Fail("output on the wrong stream for the exit status", detail);
  }
  if (SaysInfOrNan(result.out)) Fail("standard output says inf or nan", result.out);
  if (SaysInfOrNan(WithoutQuotes(result.err))) Fail("standard error says inf or nan", result.err);
  if (result.status != kExitDone) {
    if (!result.files.empty()) Fail("files from a failed run", detail);
    return 0;
  }
  for (const OutputFile& file : result.files) {
    if (file.path.ends_with(".s2p") || file.path.ends_with(".S2P") || file.contents.starts_with("!")) {
      CheckTouchstone(file.contents);
    } else if (file.contents != "figure") {
      Fail("a plot file that is not the renderer's", file.path);
    }
  }

  const std::string& out = result.out;
  if (out.starts_with("* vornel-ladder")) {
    CheckNetlist(out);
  } else if (out.starts_with("{")) {
    CheckJson(out);
  } else if (out.starts_with("ladder,")) {
    CheckCsv(out);
  } else if (out.starts_with("set,")) {
    CheckResponseCsv(out);
  } else if (!out.starts_with("Usage:") && !out.starts_with("vornel-ladder ")) {
    CheckTable(out);
    CheckFormatsAgree(args, out);
  }
  return 0;
}
