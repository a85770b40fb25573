// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// ngspice as the referee: a deck run in batch mode in a test's directory,
// and the numbers its wrdata commands write.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/process.h"

namespace vornel::testing {

// `netlist`, which ends in ".end", with `commands` run in a .control block
// just before its end; the block ends by quitting ngspice.
inline std::string WithControl(const std::string& netlist, const std::string& commands) {
  constexpr std::string_view kEnd = ".end\n";
  EXPECT_TRUE(netlist.ends_with(kEnd)) << netlist;
  const std::string body = netlist.ends_with(kEnd) ? netlist.substr(0, netlist.size() - kEnd.size()) : netlist;
  return body + ".control\nset noaskquit\n" + commands + "quit\n.endc\n" + std::string(kEnd);
}

// Runs `deck` with ngspice (from PATH) in batch mode in `dir`. False, with a
// test failure, when ngspice cannot start or fails.
inline bool RunNgspice(const std::string& deck, const TempDir& dir) {
  const std::string path = dir.File("deck.cir");
  WriteFile(path, deck);
  ProcessResult result;
  try {
    result = RunProcess({"ngspice", "-b", path}, dir);
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what() << " (scripts/install-deps.sh test installs ngspice)";
    return false;
  }
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  return result.status == 0;
}

// The rows of numbers, `columns` each, that a wrdata command wrote to `path`.
inline std::vector<std::vector<double>> WrdataRows(const std::string& path, std::size_t columns) {
  std::vector<std::vector<double>> rows;
  std::istringstream lines(ReadFile(path));
  std::vector<double> row(columns);
  while (true) {
    for (double& x : row) lines >> x;
    if (!lines) break;
    rows.push_back(row);
  }
  return rows;
}

}  // namespace vornel::testing
