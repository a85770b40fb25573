// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/touchstone.h"

#include <charconv>
#include <complex>

namespace vornel::analysis {
namespace {

// Appends `x` in its shortest round-trip form, whatever the locale.
void Append(std::string& out, double x) {
  // 32 characters hold any double in its shortest form, so this conversion does not run out of
  // room.
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x);
  // On failure, `buffer` is used as the end as well, so nothing is appended.
  out.append(buffer, error == std::errc() ? end : buffer);
}

void Append(std::string& out, std::complex<double> s) {
  // Each part gets a leading space, so a data line is the frequency followed by space-separated
  // pairs.
  out += ' ';
  Append(out, s.real());
  out += ' ';
  Append(out, s.imag());
}

}  // namespace

Result<std::string> TouchstoneText(const Response& response, std::string_view comment) {
  using Out = Result<std::string>;
  // Compared exactly; the ports must carry the same reference value.
  if (response.port1_ohms != response.port2_ohms) {
    return Out::Fail("a Touchstone file needs one reference impedance for both ports");
  }
  if (response.mhz.empty()) return Out::Fail("a Touchstone file needs at least one frequency");
  // Equal neighbours fail, and so do NaN frequencies, because the comparison is negated.
  for (std::size_t k = 1; k < response.mhz.size(); ++k) {
    if (!(response.mhz[k] > response.mhz[k - 1])) {
      return Out::Fail("a Touchstone file needs strictly increasing frequencies");
    }
  }

  std::string out;
  out.reserve(64 + comment.size() + response.size() * 200);
  // Each piece up to a newline becomes one "!" line; a trailing newline adds no empty line, while
  // blank lines inside the comment become "! " lines.
  while (!comment.empty()) {
    const std::size_t end = comment.find('\n');
    out += "! ";
    out += comment.substr(0, end);
    out += '\n';
    comment = end == std::string_view::npos ? std::string_view() : comment.substr(end + 1);
  }
  // The trailing space separates "R" from the impedance, since the double overload of Append adds
  // no space of its own.
  out += "# MHZ S RI R ";
  Append(out, response.port1_ohms);
  out += '\n';
  for (std::size_t k = 0; k < response.size(); ++k) {
    Append(out, response.mhz[k]);
    Append(out, response.s11[k]);
    Append(out, response.s21[k]);
    Append(out, response.s21[k]);  // S12: the ladder is reciprocal
    Append(out, response.s22[k]);
    out += '\n';
  }
  return Out::Ok(std::move(out));
}

}  // namespace vornel::analysis
