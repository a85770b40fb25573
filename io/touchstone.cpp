// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/touchstone.h"

#include <complex>

#include "base/number_format.h"

namespace vornel::io {
namespace {

// Adds one S-parameter in the real-imaginary form that the option line declares, each part
// preceded by a space, so that a data line reads the frequency followed by eight numbers.
void Append(std::string& out, std::complex<double> s) {
  out += ' ';
  out += RoundTripText(s.real());
  out += ' ';
  out += RoundTripText(s.imag());
}

}  // namespace

Expected<std::string> TouchstoneText(const analysis::Response& response, std::string_view comment) {
  if (response.mhz.empty()) return Fail("a Touchstone file needs at least one frequency");
  for (std::size_t k = 1; k < response.mhz.size(); ++k) {
    // Written as a negated greater-than so that a NaN frequency fails as well: any comparison with
    // NaN is false. Equal neighbours fail too, for example 1, 2, 2 at k = 2.
    if (!(response.mhz[k] > response.mhz[k - 1])) {
      return Fail("a Touchstone file needs strictly increasing frequencies");
    }
  }
  // A single shared impedance gives a version 1 file. Different impedances add the 2.0 keywords
  // and the closing [End].
  const bool one_reference = response.port1_ohms == response.port2_ohms;

  std::string out;
  out.reserve(256 + comment.size() + response.size() * 200);
  // Each comment line becomes one "!" line. A trailing '\n' adds no empty line, but "a\n\nb" gives
  // "! a", "! " and "! b".
  while (!comment.empty()) {
    const std::size_t end = comment.find('\n');
    out += "! ";
    out += comment.substr(0, end);
    out += '\n';
    comment = end == std::string_view::npos ? std::string_view() : comment.substr(end + 1);
  }
  if (!one_reference) out += "[Version] 2.0\n";
  // The option line always carries port 1's impedance. In a 2.0 file, the [Reference] line below
  // gives both ports.
  out += "# MHZ S RI R " + RoundTripText(response.port1_ohms) + "\n";
  if (!one_reference) {
    // The data lines keep version 1's order, S21 before S12; each port is
    // referred to its own termination.
    out += "[Number of Ports] 2\n[Two-Port Data Order] 21_12\n";
    out += "[Number of Frequencies] " + std::to_string(response.size()) + "\n";
    out += "[Reference]\n" + RoundTripText(response.port1_ohms) + " " +
           RoundTripText(response.port2_ohms) + "\n[Network Data]\n";
  }
  for (std::size_t k = 0; k < response.size(); ++k) {
    out += RoundTripText(response.mhz[k]);
    Append(out, response.s11[k]);
    Append(out, response.s21[k]);
    Append(out, response.s21[k]);  // S12: the ladder is reciprocal
    Append(out, response.s22[k]);
    out += '\n';
  }
  if (!one_reference) out += "[End]\n";
  return out;
}

}  // namespace vornel::io
