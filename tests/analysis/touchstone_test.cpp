// SPDX-License-Identifier: GPL-3.0-or-later
// Touchstone files read back by scikit-rf must hold the library's
// S-parameters; files are written whole or not at all.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/atomic_file.h"
#include "analysis/plan_ladder.h"
#include "analysis/sweep.h"
#include "analysis/touchstone.h"
#include "calc/plans.h"
#include "tests/cli/process.h"

namespace vornel::analysis {
namespace {

using vornel::testing::ProcessResult;
using vornel::testing::RunProcess;
using vornel::testing::TempDir;

// Reads a Touchstone file with scikit-rf and prints, per frequency, the
// frequency in Hz and the four S-parameters, then the port impedances.
constexpr const char* kReadBack = R"(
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

ReadBack ReadWithScikitRf(const std::string& path, const TempDir& dir) {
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

TEST(TouchstoneTest, ScikitRfReadsBackTheLibrarySParameters) {
  struct Case {
    std::string name;
    LadderCircuit ladder;
    SweepOptions options;
  };
  const LadderCircuit bessel = *PlanLadder(*FindPlan(Family::Bessel, 5), Ladder::ShuntFirst, 10, 50, ValueSet::Ideal);
  LadderCircuit lossy = WithCapacitorEsr(WithInductorQ(bessel, 50, 10), 0.5);
  lossy.load_ohms = 75;
  const Case cases[] = {
      {"Bessel 5 between 50 ohms", bessel, {}},
      {"lossy, 50 to 75 ohms, referred to 50 ohms", lossy, {.reference_ohms = 50}},
  };
  std::vector<double> mhz = *LogMhz(0.1, 100, 301);
  mhz.insert(mhz.begin(), 0.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Response r = *Sweep(c.ladder, mhz, c.options);
    const Result<std::string> text = TouchstoneText(r, "Vornel\nBessel order 5");
    ASSERT_TRUE(text.ok()) << text.error();
    EXPECT_TRUE(text->starts_with("! Vornel\n! Bessel order 5\n# MHZ S RI R 50\n")) << text->substr(0, 80);

    const TempDir dir;
    const std::string path = dir.File("design.s2p");
    ASSERT_FALSE(WriteFileAtomically(path, *text).has_value());
    const ReadBack back = ReadWithScikitRf(path, dir);
    ASSERT_EQ(back.hz.size(), r.size());
    EXPECT_EQ(back.z0_min, 50);
    EXPECT_EQ(back.z0_max, 50);
    EXPECT_EQ(back.z0_imag, 0);
    double worst = 0;
    for (std::size_t k = 0; k < r.size(); ++k) {
      EXPECT_NEAR(back.hz[k], r.mhz[k] * 1e6, 1e-9 * r.mhz[k] * 1e6);
      const std::complex<double> want[] = {r.s11[k], r.s21[k], r.s21[k], r.s22[k]};
      for (int p = 0; p < 4; ++p) worst = std::max(worst, std::abs(back.s[k][static_cast<std::size_t>(p)] - want[p]));
    }
    EXPECT_LT(worst, 1e-9);
    std::printf("%s: worst |S| difference after scikit-rf %.1e\n", c.name.c_str(), worst);
  }
}

TEST(TouchstoneTest, RefusesWhatVersionOneCannotHold) {
  const LadderCircuit ladder{50, 75, {{ElementType::SeriesInductor, 1, std::nullopt, 0}}};
  const double increasing[] = {1, 2};
  EXPECT_FALSE(TouchstoneText(*Sweep(ladder, increasing)).ok()) << "two reference impedances";
  const double repeated[] = {1, 1};
  EXPECT_FALSE(TouchstoneText(*Sweep(ladder, repeated, {.reference_ohms = 50})).ok());
  const double falling[] = {2, 1};
  EXPECT_FALSE(TouchstoneText(*Sweep(ladder, falling, {.reference_ohms = 50})).ok());
  EXPECT_FALSE(TouchstoneText(Response{}).ok()) << "no frequencies";
}

TEST(AtomicFileTest, WritesTheWholeFileAndLeavesNothingElse) {
  const TempDir dir;
  const std::string path = dir.File("out.s2p");
  ASSERT_FALSE(WriteFileAtomically(path, "first\n").has_value());
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_FALSE(WriteFileAtomically(path, "second\n").has_value());
  EXPECT_EQ(vornel::testing::ReadFile(path), "second\n");
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u) << "a replaced file keeps its mode";
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1) << "no temporary file left behind";
}

TEST(AtomicFileTest, UnwritablePlacesGiveAMessageAndNoFile) {
  const TempDir dir;
  vornel::testing::WriteFile(dir.File("plain"), "x");
  const std::string places[] = {dir.File("missing/out.s2p"), dir.File("plain/out.s2p"), dir.path().string() + "/"};
  for (const std::string& path : places) {
    SCOPED_TRACE(path);
    const Status failed = WriteFileAtomically(path, "data");
    ASSERT_TRUE(failed.has_value());
    EXPECT_NE(failed->find("cannot write"), std::string::npos) << *failed;
  }
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1) << "only the plain file";
}

TEST(AtomicFileTest, SeveralFilesAreWrittenAllOrNone) {
  const TempDir dir;
  const std::string first = dir.File("a.s2p"), second = dir.File("b.svg");
  vornel::testing::WriteFile(first, "old");
  // The second cannot be written, so the first keeps its old contents.
  const FileContents failing[] = {{first, "new a"}, {dir.File("missing/b.svg"), "new b"}};
  const Status failed = WriteFilesAtomically(failing);
  ASSERT_TRUE(failed.has_value());
  EXPECT_NE(failed->find("missing/b.svg"), std::string::npos) << *failed;
  EXPECT_EQ(vornel::testing::ReadFile(first), "old");
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1) << "no temporary file left behind";

  const FileContents both[] = {{first, "new a"}, {second, "new b"}};
  ASSERT_EQ(WriteFilesAtomically(both), std::nullopt);
  EXPECT_EQ(vornel::testing::ReadFile(first), "new a");
  EXPECT_EQ(vornel::testing::ReadFile(second), "new b");
}

}  // namespace
}  // namespace vornel::analysis
