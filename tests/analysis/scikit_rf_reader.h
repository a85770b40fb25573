// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A Touchstone file read back by scikit-rf (Debian's python3-scikit-rf,
// run with /usr/bin/python3), for tests that compare it with the library.

#include <gtest/gtest.h>

#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/process.h"

namespace vornel::testing {

// Reads a Touchstone file with scikit-rf and prints, per frequency, the
// frequency in Hz and the four S-parameters, then the port impedances.
inline constexpr const char* kReadBack = R"(
import sys
import skrf
n = skrf.Network(sys.argv[1])
for f, s in zip(n.f, n.s):
    print(repr(f), *(repr(x) for c in (s[0, 0], s[1, 0], s[0, 1], s[1, 1]) for x in (c.real, c.imag)))
print('z0', repr(n.z0.real.min()), repr(n.z0.real.max()), repr(abs(n.z0.imag).max()))
)";

struct ReadBack {
  std::vector<double> hz;
  std::vector<std::vector<std::complex<double>>> s;  // S11, S21, S12, S22 per frequency
  double z0_min = 0, z0_max = 0, z0_imag = 1;
};

inline ReadBack ReadWithScikitRf(const std::string& path, const TempDir& dir) {
  ReadBack back;
  ProcessResult run;
  try {
    run = RunProcess({"/usr/bin/python3", "-c", kReadBack, path}, dir);
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
    return back;
  }
  EXPECT_EQ(run.status, 0) << run.err << " (scripts/install-deps.sh test installs python3-scikit-rf)";
  std::istringstream lines(run.out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream row(line);
    if (line.starts_with("z0")) {
      std::string word;
      row >> word >> back.z0_min >> back.z0_max >> back.z0_imag;
      continue;
    }
    double hz = 0;
    // scikit-rf may first say that it plots without matplotlib.
    if (!(row >> hz)) continue;
    std::vector<std::complex<double>> s(4);
    for (auto& x : s) {
      double re = 0, im = 0;
      row >> re >> im;
      x = {re, im};
    }
    back.hz.push_back(hz);
    back.s.push_back(s);
  }
  return back;
}

}  // namespace vornel::testing
