// SPDX-License-Identifier: GPL-3.0-or-later
// The built vornel as a user starts it: what it prints and its exit status
// when it must not open the window, and that it runs on Qt's offscreen
// platform without any display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/process.h"

namespace vornel {
namespace {

using testing::ProcessResult;
using testing::RunProcess;
using testing::TempDir;

// Runs the program through env(1), with the variables that choose a display
// removed; `before` goes between env's options and the program ("NAME=value"
// settings, then maybe a command that runs it), `args` after it.
ProcessResult RunVornel(const std::vector<std::string>& before,
                        const std::vector<std::string>& args) {
  std::vector<std::string> argv{"env"};
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"}) {
    argv.insert(argv.end(), {"-u", name});
  }
  argv.insert(argv.end(), before.begin(), before.end());
  argv.emplace_back(VORNEL_PATH);
  argv.insert(argv.end(), args.begin(), args.end());
  const TempDir dir;
  return RunProcess(argv, dir);
}

TEST(ProgramTest, HelpAndVersionPrintAndExitWithoutADisplay) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"-h"}, {"--version"}, {"-v"}}) {
    SCOPED_TRACE(args[0]);
    const ProcessResult result = RunVornel({}, args);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    if (args[0] == "--version" || args[0] == "-v") {
      EXPECT_EQ(result.out, "vornel " VORNEL_VERSION "\n");
    } else {
      EXPECT_EQ(result.out.rfind("Usage: vornel [options]\n", 0), 0U) << result.out;
    }
  }
}

TEST(ProgramTest, AnyOtherArgumentIsAUsageError) {
  const std::vector<std::string> cases[] = {
      {"extra"}, {"--bogus"}, {"-platform", "offscreen"}, {"--help-all"}, {"-style", "fusion"}};
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0]);
    const ProcessResult result = RunVornel({"QT_QPA_PLATFORM=offscreen"}, args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("Try 'vornel --help' for more.\n"), std::string::npos) << result.err;
  }
}

TEST(ProgramTest, NoDisplayGivesOneLineAndStatusOne) {
  const struct {
    std::vector<std::string> before;
    std::string err;
  } cases[] = {
      {{}, "vornel: cannot open the display (DISPLAY is not set)\n"},
      {{"DISPLAY=:64999"}, "vornel: cannot open the display \":64999\"\n"},
      {{"QT_QPA_PLATFORM=xcb", "DISPLAY=:64999"}, "vornel: cannot open the display \":64999\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const ProcessResult result = RunVornel(c.before, {});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
  }
}

TEST(ProgramTest, OffscreenPlatformRunsWithoutADisplay) {
  // Still running after five seconds is running: a failed start ends at once.
  const ProcessResult result =
      RunVornel({"QT_QPA_PLATFORM=offscreen", "DISPLAY=:64999", "timeout", "5"}, {});
  EXPECT_EQ(result.status, 124) << result.err;
}

}  // namespace
}  // namespace vornel
