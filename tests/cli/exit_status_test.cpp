// SPDX-License-Identifier: GPL-3.0-or-later
// The built vornel-ladder as a user runs it: exit status, standard error,
// and nothing at all on standard output when it fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "calc/ladder_plan.h"
#include "tests/support/process.h"

namespace vornel {
namespace {

using testing::ProcessResult;
using testing::RunProcess;
using testing::TempDir;

ProcessResult RunLadderTool(std::vector<std::string> args,
                            testing::OutputTarget target = testing::OutputTarget::File) {
  args.insert(args.begin(), VORNEL_LADDER_PATH);
  const TempDir dir;
  return RunProcess(args, dir, target);
}

// The CLI designs from 1 Hz and any positive resistance up, the window's
// buttons' values included below its 1 MHz and 1 ohm (without the boxes and
// shown texts, which the window would not fill). Input below that, or no
// number at all, is a usage error in English that names the argument; the
// window's warnings are its own.
TEST(ExitStatusTest, InputIsDesignedFromOneHertzAndRefusedByNameBelow) {
  const std::string frequency = "vornel-ladder: FREQ_MHZ must be a frequency of at least 0.000001 MHz (1 Hz), not ";
  const std::string impedance = "vornel-ladder: IMPEDANCE_OHMS must be a resistance above 0 ohms, not ";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"bessel", "2", "0.99", "50"}, 0, ""},
      {{"bessel", "2", "10", "0.5"}, 0, ""},
      {{"bessel", "5", "0.455", "50"}, 0, ""},
      {{"bessel", "2", "0.000001", "50"}, 0, ""},
      {{"gaussian", "3", "", "50"}, 2, frequency + "''\n"},
      {{"gaussian", "3", "1E999", "50"}, 2, frequency + "'1E999'\n"},
      {{"bessel", "4", "-5", "50"}, 2, frequency + "'-5'\n"},
      {{"--spice", "bessel", "4", "abc", "50"}, 2, frequency + "'abc'\n"},
      {{"constant-k", "5", "0", "50"}, 2, frequency + "'0'\n"},
      {{"bessel", "2", "0.0000009", "50"}, 2, frequency + "'0.0000009'\n"},
      {{"定Ｋ", "6", "10", "0"}, 2, impedance + "'0'\n"},
      {{"--format", "json", "ガウシャン", "8", "10", "x"}, 2, impedance + "'x'\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[2] + " " + c.args[3]);
    const ProcessResult result = RunLadderTool(c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_TRUE(result.err.starts_with(c.err)) << result.err;
    EXPECT_EQ(result.out.empty(), c.status != 0);
    // The boxes and shown texts belong to inputs the window takes.
    EXPECT_EQ(result.out.find("Text"), std::string::npos) << result.out;
  }
}

TEST(ExitStatusTest, UsageErrorsGiveAShortUsage) {
  const std::vector<std::string> cases[] = {
      {},
      {"bessel", "5", "10"},
      {"bessel", "5", "10", "50", "60"},
      {"chebyshev", "5", "10", "50"},
      {"bessel", "1", "10", "50"},
      {"bessel", "21", "10", "50"},
      {"bessel", "5x", "10", "50"},
      {"--format", "xml", "bessel", "5", "10", "50"},
      {"--format"},
      {"--standard", "E6", "bessel", "5", "10", "50"},
      {"--ladder", "middle", "bessel", "5", "10", "50"},
      {"--spice", "--ladder", "shunt-first", "constant-k", "2", "10", "50"},
      {"--spice", "--format", "csv", "bessel", "5", "10", "50"},
      {"--verbose", "bessel", "5", "10", "50"},
      {"bessel", "5", "-x", "10", "50"},
      {"bessel", "5", "10", "50", "--load", "501"},
      {"--load=0.5", "gaussian", "12", "10", "50"},
      {"--ladder", "series-first", "gaussian", "12", "10", "200", "--load", "50"},
      {"constant-k", "12", "10", "50", "--load", "75"},
  };
  for (const auto& args : cases) {
    std::string line;
    for (const auto& a : args) line += a + " ";
    SCOPED_TRACE(line);
    const ProcessResult result = RunLadderTool(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.err.starts_with("vornel-ladder: ")) << result.err;
    EXPECT_NE(
        result.err.find("Usage: vornel-ladder [options] FAMILY ORDER FREQ_MHZ IMPEDANCE_OHMS\n"),
        std::string::npos)
        << result.err;
  }
}

TEST(ExitStatusTest, HelpAndVersionGoToStandardOutput) {
  for (const std::string help : {"--help", "-h"}) {
    const ProcessResult result = RunLadderTool({"bessel", help});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.out.starts_with("Usage: vornel-ladder")) << result.out;
    EXPECT_EQ(result.err, "");
  }
  const ProcessResult version = RunLadderTool({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "vornel-ladder 1.0.0\n");
  EXPECT_EQ(version.err, "");
}

TEST(ExitStatusTest, ADesignGoesToStandardOutputOnly) {
  const ProcessResult result = RunLadderTool({"bessel", "2", "10MHz", "50"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  for (const char* expect : {"Text3  1.71 ", "Text5  183.3 ", "Text6  684. ", "Text4  .46 "}) {
    EXPECT_NE(result.out.find(expect), std::string::npos) << expect << "\n" << result.out;
  }
}

// Designs the window accepts but whose values a given output cannot hold:
// exit status 1, one line saying why, and nothing on standard output.
TEST(ExitStatusTest, DesignsBeyondTheDoubleRangeAreRefused) {
  const std::string netlist = "vornel-ladder: cannot write this design as a netlist: ";
  const std::string design = "vornel-ladder: cannot write this design: ";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      // 100 × f in hertz overflows, or its 2π·f does.
      {{"--spice", "bessel", "2", "1.8E300", "50"},
       netlist + "its sweep up to 100 × 1.8e+300 MHz lies beyond the double range\n"},
      {{"--spice", "bessel", "2", "1.8E302", "50"},
       netlist + "its sweep up to 100 × 1.8e+302 MHz lies beyond the double range\n"},
      {{"--spice", "bessel", "2", "2.87E299", "1"},
       netlist + "its sweep up to 100 × 2.87e+299 MHz lies beyond the double range\n"},
      // C = 0.575503 ÷ (6.28 × 2.8E305 Hz × 50 Ω) = 6.5E-309 F is subnormal.
      {{"--spice", "bessel", "2", "2.8E299", "50"},
       netlist + "C2 of the series-first ladder (Text5) lies outside the double range in farads\n"},
      // C = 0.970512 ÷ (6.28 × 1E306 Hz × 1E300 Ω) F underflows to 0 even in pF.
      {{"--spice", "--standard=E12", "bessel", "3", "1E300", "1E300"},
       design + "C2 of the series-first ladder (Text10) comes out below the double range in pF\n"},
      {{"--format=json", "bessel", "3", "1E300", "1E300"},
       design + "C2 of the series-first ladder (Text10) comes out below the double range in pF\n"},
      {{"--ladder=shunt-first", "gaussian", "2", "1E300", "1E300"},
       design + "C1 of the shunt-first ladder (Text6) comes out below the double range in pF\n"},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const ProcessResult result = RunLadderTool(c.args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
  }
}

// Output that cannot be written is never a success, however large it is:
// standard output's buffer is 4 KiB, and a failure inside it once went unseen.
TEST(ExitStatusTest, UnwritableOutputIsAFailureWithOneLine) {
  using testing::OutputTarget;
  const std::vector<std::string> outputs[] = {
      {"bessel", "2", "10", "50"},                                       // a few hundred bytes
      {"--version"},                                                     // one line
      {"--format=json", "bessel", "9", "1", "1.7976931348623157E308"},  // more than 4 KiB
      {"--standard=E96", "bessel", "9", "1", "1.7976931348623157E308"},
  };
  for (const auto& args : outputs) {
    SCOPED_TRACE(args[0] + " " + args.back());
    const ProcessResult written = RunLadderTool(args);
    ASSERT_EQ(written.status, 0) << written.err;
    ASSERT_FALSE(written.out.empty());
    for (const OutputTarget target : {OutputTarget::DevFull, OutputTarget::ClosedPipe}) {
      const bool full = target == OutputTarget::DevFull;
      SCOPED_TRACE(full ? "/dev/full" : "closed pipe");
      const ProcessResult result = RunLadderTool(args, target);
      EXPECT_EQ(result.signal, 0) << "killed by a signal";
      EXPECT_EQ(result.status, 1);
      const std::string reason = full ? "No space left on device" : "Broken pipe";
      EXPECT_EQ(result.err, "vornel-ladder: cannot write standard output: " + reason + "\n");
    }
  }
  EXPECT_GT(RunLadderTool(outputs[2]).out.size(), 4096u);
  EXPECT_GT(RunLadderTool(outputs[3]).out.size(), 4096u);
}

// Standard output in non-blocking mode, full before its reader wakes, is
// waited on: the whole output arrives, far more than a pipe holds.
TEST(ExitStatusTest, NonBlockingOutputIsWaitedOn) {
  const std::vector<std::string> args = {"--response", "--format=json", "--points", "2000",
                                         "bessel", "9", "10", "50"};
  const ProcessResult whole = RunLadderTool(args);
  ASSERT_EQ(whole.status, 0) << whole.err;
  ASSERT_GT(whole.out.size(), 200'000u) << "more than a pipe's 64 KiB";
  const ProcessResult result = RunLadderTool(args, testing::OutputTarget::SlowNonBlockingPipe);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, whole.out);
}

// The files asked for are kept only when the whole run succeeded, standard
// output included; a name as long as a folder takes is written.
TEST(ExitStatusTest, FilesAreKeptOnlyWhenEverythingSucceeded) {
  const TempDir dir;
  const std::string s2p = dir.File("t.s2p");
  const std::vector<std::string> args = {"--touchstone", s2p, "bessel", "3", "10", "50"};
  std::vector<std::string> with_program = args;
  with_program.insert(with_program.begin(), VORNEL_LADDER_PATH);
  for (const auto target : {testing::OutputTarget::DevFull, testing::OutputTarget::ClosedPipe}) {
    const ProcessResult failed = testing::RunProcess(with_program, dir, target);
    EXPECT_EQ(failed.status, 1);
    EXPECT_FALSE(std::filesystem::exists(s2p));
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "stdout" || name == "stderr") << name << ": no file, no temporary file";
  }

  for (const std::size_t length : {248u, 250u, 255u}) {
    SCOPED_TRACE(length);
    const std::string name = dir.File(std::string(length - 4, 'n') + ".s2p");
    const ProcessResult written = RunLadderTool({"--touchstone", name, "bessel", "3", "10", "50"});
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_TRUE(std::filesystem::exists(name));
  }
}

// Texts from outside that a message echoes are escaped and shortened, file
// names and numbers as much as operands.
TEST(ExitStatusTest, EchoedFileNamesAndNumbersAreShortAndEscaped) {
  const TempDir dir;
  const std::string long_name = dir.File(std::string(100'000, 'x') + ".s2p");
  const std::string control = dir.File("a\x1b[2Jb.s2p");
  std::filesystem::create_directory(dir.File("d"));
  std::filesystem::create_directory(dir.File("a\x1b[2Jb.png"));
  const std::vector<std::string> cases[] = {
      {"--touchstone", long_name, "bessel", "3", "10", "50"},
      {"--plot", dir.File("a\x1b[2Jb.png"), "bessel", "3", "10", "50"},
      {"--touchstone", control + "/x.s2p", "bessel", "3", "10", "50"},
      {"--response", "--linear", "--start", "1E308", "--stop", "1.7E308", "bessel", "3", "10", "50"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[1].substr(0, 60));
    const ProcessResult result = RunLadderTool(args);
    EXPECT_NE(result.status, 0);
    EXPECT_LT(result.err.size(), 400u) << result.err.substr(0, 400);
    EXPECT_EQ(result.err.find('\x1b'), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace vornel
