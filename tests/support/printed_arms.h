// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A ladder of arms as vornel-ladder prints it in CSV, read back, and its
// |S21| worked out here by a chain-matrix product of the test's own, apart
// from the analysis library, so that printed designs can be checked against
// what their family must do.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "tests/support/text_lines.h"

namespace vornel::testing {

// One arm as printed: where it stands and its parts in henries and farads.
struct Arm {
  std::string arm;  // "series", "shunt parallel-LC", ...
  double l = 0;
  double c = 0;
};

// The arms of the `ladder` printed as CSV, from the source end.
inline std::vector<Arm> PrintedArms(const std::string& csv, const std::string& ladder) {
  std::vector<Arm> arms;
  int last = 0;
  const std::vector<std::string> lines = SplitLines(csv);
  EXPECT_EQ(lines.front(), "ladder,position,arm,element,value,unit");
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> f = SplitCsv(lines[i]);
    if (f.size() != 6 || f[0] != ladder) continue;
    const int position = std::stoi(f[1]);
    if (position != last) arms.push_back({f[2]});
    last = position;
    (f[3] == "L" ? arms.back().l : arms.back().c) = std::stod(f[4]) * (f[3] == "L" ? 1e-6 : 1e-12);
  }
  return arms;
}

// |S21|² in dB of `arms` from `rs` ohms into `rl`, at `mhz`.
inline double GainDb(const std::vector<Arm>& arms, double rs, double rl, double mhz) {
  const std::complex<double> s(0, 2 * std::numbers::pi * mhz * 1e6);
  std::complex<double> a = 1, b = 0, c = 0, d = 1;
  for (const Arm& arm : arms) {
    const bool series = arm.arm.starts_with("series");
    std::complex<double> z;  // a series arm's impedance, or a shunt arm's
    if (arm.arm.ends_with("parallel-LC")) {
      z = 1.0 / (1.0 / (s * arm.l) + s * arm.c);
    } else if (arm.arm.ends_with("series-LC")) {
      z = s * arm.l + 1.0 / (s * arm.c);
    } else {
      z = arm.l > 0 ? s * arm.l : 1.0 / (s * arm.c);
    }
    if (series) {
      b += a * z;
      d += c * z;
    } else {
      a += b / z;
      c += d / z;
    }
  }
  const std::complex<double> den = a * rl + b + c * rs * rl + d * rs;
  return 10 * std::log10(std::norm(2.0 * std::sqrt(rs * rl) / den));
}

inline double GainDb(const std::vector<Arm>& arms, double r, double mhz) { return GainDb(arms, r, r, mhz); }

}  // namespace vornel::testing
