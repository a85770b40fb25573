// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A Touchstone file read back by scikit-rf (Debian's python3-scikit-rf,
// run with /usr/bin/python3), for tests that compare it with the library.

#include <gtest/gtest.h>

#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process.h"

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

// Reads a two-port Touchstone file of either version as the format defines
// it (the [Reference] keyword giving each port its own impedance) and prints
// the same as kReadBack; with impedances after the path, the S-parameters
// are first renormalised to them by scikit-rf. Stands apart from the
// program's writer: scikit-rf's own reader ignores [Reference].
inline constexpr const char* kReadBackAnyVersion = R"(
import sys
import numpy as np
np.complex = complex  # the name Debian's scikit-rf still uses, gone from numpy
from skrf.network import renormalize_s
ref, rows, unit, order, pending = None, [], 1e9, '21_12', False
for raw in open(sys.argv[1]):
    line = raw.split('!', 1)[0].strip()
    low = line.lower()
    if not line:
        continue
    if pending:
        ref, pending = [float(x) for x in line.split()], False
    elif low.startswith('[reference]'):
        ref = [float(x) for x in line.split()[1:]] or None
        pending = ref is None
    elif low.startswith('[two-port data order]'):
        order = low.split()[-1]
    elif low.startswith('['):
        continue
    elif low.startswith('#'):
        tokens = low[1:].split()
        unit = {'hz': 1, 'khz': 1e3, 'mhz': 1e6, 'ghz': 1e9}[tokens[0]]
        r = float(tokens[tokens.index('r') + 1])
    else:
        rows.append([float(x) for x in line.split()])
ref = ref or [r, r]
data = np.array(rows)
c = data[:, 1::2] + 1j * data[:, 2::2]
s = np.zeros((len(data), 2, 2), complex)
s[:, 0, 0], s[:, 1, 1] = c[:, 0], c[:, 3]
first, second = (1, 2) if order == '21_12' else (2, 1)
s[:, 1, 0], s[:, 0, 1] = c[:, first], c[:, second]
if len(sys.argv) > 2:
    s = renormalize_s(s, ref, [float(x) for x in sys.argv[2:]])
    ref = [float(x) for x in sys.argv[2:]]
for f, m in zip(data[:, 0] * unit, s):
    print(repr(f), *(repr(x) for v in (m[0, 0], m[1, 0], m[0, 1], m[1, 1]) for x in (v.real, v.imag)))
print('z0', repr(min(ref)), repr(max(ref)), repr(0.0))
)";

struct ReadBack {
  std::vector<double> hz;
  std::vector<std::vector<std::complex<double>>> s;  // S11, S21, S12, S22 per frequency
  double z0_min = 0, z0_max = 0, z0_imag = 1;
};

// `path` read back by scikit-rf; with `renormalise_to` (two impedances),
// read by kReadBackAnyVersion and renormalised to them.
inline ReadBack ReadWithScikitRf(const std::string& path, const TempDir& dir,
                                 const std::vector<std::string>& renormalise_to = {},
                                 bool any_version = false) {
  ReadBack back;
  ProcessResult run;
  std::vector<std::string> argv{"/usr/bin/python3", "-c",
                                any_version || !renormalise_to.empty() ? kReadBackAnyVersion : kReadBack, path};
  argv.insert(argv.end(), renormalise_to.begin(), renormalise_to.end());
  try {
    run = RunProcess(argv, dir);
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
