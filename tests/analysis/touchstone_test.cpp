// SPDX-License-Identifier: GPL-3.0-or-later
// Touchstone files read back by scikit-rf must hold the library's
// S-parameters; files are written whole or not at all.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "base/atomic_file.h"
#include "design/plan_ladder.h"
#include "analysis/sweep.h"
#include "io/touchstone.h"
#include "calc/plans.h"
#include "tests/analysis/scikit_rf_reader.h"
#include "tests/support/process.h"

namespace vornel::analysis {
namespace {

using vornel::testing::ReadBack;
using vornel::testing::ReadWithScikitRf;
using vornel::testing::TempDir;
using io::TouchstoneText;

// Each case is swept over one shared frequency list, written as Touchstone text, saved, read back
// through scikit-rf and compared point by point. All four cases expect a single 50-ohm reference,
// so the two cases with a 75-ohm load are swept referred to 50 ohms.
TEST(TouchstoneTest, ScikitRfReadsBackTheLibrarySParameters) {
  struct Case {
    std::string name;
    LadderCircuit ladder;
    SweepOptions options;
  };
  const LadderCircuit bessel = *PlanLadder(*FindPlan(Family::Bessel, 5), Ladder::ShuntFirst, 10, 50, ValueSet::Ideal);
  // Adds inductor Q and capacitor ESR to the Bessel values, then moves the load to 75 ohms so the
  // two ends differ.
  LadderCircuit lossy = WithCapacitorEsr(WithInductorQ(bessel, 50, 10), 0.5);
  lossy.load_ohms = 75;
  using enum ElementType;
  // Top-C coupled resonators, which pass nothing at DC, and an elliptic
  // low-pass whose series tank blocks at 1/(2π√(1 µH·100 pF)) = 15.915 MHz.
  const LadderCircuit top_c{50, 75,
                            {{SeriesCapacitor, 30, std::nullopt}, {ShuntParallelLC, 1.0, InductorQ{80, 10}, 0.0, 220},
                             {SeriesCapacitor, 12, std::nullopt, 0.1}, {ShuntParallelLC, 1.0, std::nullopt, 0.0, 230},
                             {SeriesCapacitor, 30, std::nullopt}}};
  const LadderCircuit elliptic{50, 50,
                               {{ShuntCapacitor, 300, std::nullopt}, {SeriesParallelLC, 1.0, std::nullopt, 0.0, 100},
                                {ShuntCapacitor, 400, std::nullopt}, {ShuntSeriesLC, 0.5, std::nullopt, 0.0, 100},
                                {SeriesInductor, 0.8, std::nullopt}, {ShuntCapacitor, 250, std::nullopt}}};
  const Case cases[] = {
      {"Bessel 5 between 50 ohms", bessel, {}},
      {"lossy, 50 to 75 ohms, referred to 50 ohms", lossy, {.reference_ohms = 50}},
      {"top-C band-pass, referred to 50 ohms", top_c, {.reference_ohms = 50}},
      {"elliptic with its notch", elliptic, {}},
  };
  std::vector<double> mhz = *LogMhz(0.1, 100, 301);
  // A 0 MHz point at the front keeps the list rising and makes the writer and scikit-rf carry DC,
  // where the top-C case passes nothing.
  mhz.insert(mhz.begin(), 0.0);
  // 1 µH × 100 pF is 1e-4 µs², so the square root is 0.01 µs and 1/(2π × 0.01) ≈ 15.915 MHz, in
  // the same units as the list.
  const double notch = 1 / (2 * std::numbers::pi * std::sqrt(1e-4));
  // upper_bound inserts the notch where the list stays in ascending order, which the writer
  // requires (see the refusal test below).
  mhz.insert(std::upper_bound(mhz.begin(), mhz.end(), notch), notch);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Response r = *Sweep(c.ladder, mhz, c.options);
    const Expected<std::string> text = TouchstoneText(r, "Vornel\nBessel order 5");
    ASSERT_TRUE(text.has_value()) << text.error();
    // Every case must give this version 1 header with one 50-ohm reference; each description line
    // becomes its own "!" line.
    EXPECT_TRUE(text->starts_with("! Vornel\n! Bessel order 5\n# MHZ S RI R 50\n")) << text->substr(0, 80);

    const TempDir dir;
    const std::string path = dir.File("design.s2p");
    ASSERT_TRUE(WriteFileAtomically(path, *text).has_value());
    const ReadBack back = ReadWithScikitRf(path, dir);
    ASSERT_EQ(back.hz.size(), r.size());
    EXPECT_EQ(back.z0_min, 50);
    EXPECT_EQ(back.z0_max, 50);
    EXPECT_EQ(back.z0_imag, 0);
    double worst = 0;
    for (std::size_t k = 0; k < r.size(); ++k) {
      // The file holds MHz and scikit-rf reports Hz, so the tolerance is relative: at 100 MHz it
      // allows 0.1 Hz.
      EXPECT_NEAR(back.hz[k], r.mhz[k] * 1e6, 1e-9 * r.mhz[k] * 1e6);
      // Response has no S12. The ladder is built of passive elements, so S12 equals S21 and s21
      // fills both off-diagonal places in the order S11, S12, S21, S22.
      const std::complex<double> want[] = {r.s11[k], r.s21[k], r.s21[k], r.s22[k]};
      // worst keeps the largest complex distance over all points and all four parameters.
      for (int p = 0; p < 4; ++p) worst = std::max(worst, std::abs(back.s[k][static_cast<std::size_t>(p)] - want[p]));
    }
    EXPECT_LT(worst, 1e-9);
    std::printf("%s: worst |S| difference after scikit-rf %.1e\n", c.name.c_str(), worst);
  }
}

// Unequal ends give a version 2.0 file whose [Reference] refers each port to
// its own end: read by the format's rules, it holds the S-parameters between
// the ladder's own terminations, and renormalised to 50 ohms at both ports
// by scikit-rf, those of a version 1 file referred to 50 ohms.
TEST(TouchstoneTest, UnequalEndsAreReferredToEachPortsOwn) {
  const LadderCircuit bessel = *PlanLadder(*FindPlan(Family::Bessel, 5), Ladder::ShuntFirst, 10, 50, ValueSet::Ideal);
  LadderCircuit ladder = WithInductorQ(bessel, 50, 10);
  ladder.load_ohms = 75;
  const std::vector<double> mhz = *LogMhz(0.1, 100, 101);
  // With no reference option each port is referred to its own termination, which the writer must
  // record port by port.
  const Response own = *Sweep(ladder, mhz);
  // The same ladder referred to 50 ohms at both ports, which is what scikit-rf must give after
  // renormalising the file.
  const Response fifty = *Sweep(ladder, mhz, {.reference_ohms = 50});
  const Expected<std::string> text = TouchstoneText(own, "Vornel");
  ASSERT_TRUE(text.has_value()) << text.error();
  // The [Version] line follows the comment, and the option line still gives R 50, the first port's
  // value.
  EXPECT_TRUE(text->starts_with("! Vornel\n[Version] 2.0\n# MHZ S RI R 50\n")) << text->substr(0, 80);
  EXPECT_NE(text->find("\n[Reference]\n50 75\n"), std::string::npos);
  EXPECT_TRUE(text->ends_with("\n[End]\n"));

  const TempDir dir;
  const std::string path = dir.File("design.s2p");
  ASSERT_TRUE(WriteFileAtomically(path, *text).has_value());
  // One file is read twice. With no target impedances scikit-rf keeps the per-port references;
  // with "50", "50" it renormalises both ports, so z0_max drops from 75 to 50.
  for (const auto& [name, want, to] :
       {std::tuple{"as written", &own, std::vector<std::string>{}},
        std::tuple{"renormalised to 50 ohms", &fifty, std::vector<std::string>{"50", "50"}}}) {
    SCOPED_TRACE(name);
    const ReadBack back = ReadWithScikitRf(path, dir, to, true);
    ASSERT_EQ(back.hz.size(), want->size());
    EXPECT_EQ(back.z0_min, 50);
    EXPECT_EQ(back.z0_max, to.empty() ? 75 : 50);
    double worst = 0;
    for (std::size_t k = 0; k < want->size(); ++k) {
      const std::complex<double> expect[] = {want->s11[k], want->s21[k], want->s21[k], want->s22[k]};
      for (std::size_t p = 0; p < 4; ++p) worst = std::max(worst, std::abs(back.s[k][p] - expect[p]));
    }
    EXPECT_LT(worst, 1e-9);
  }
}

// Each sweep here succeeds, so any refusal comes from TouchstoneText itself: two equal
// frequencies, a falling pair and a Response with no points must each give an error.
TEST(TouchstoneTest, RefusesFrequenciesItCannotHold) {
  const LadderCircuit ladder{50, 75, {{ElementType::SeriesInductor, 1, std::nullopt, 0}}};
  const double repeated[] = {1, 1};
  EXPECT_FALSE(TouchstoneText(*Sweep(ladder, repeated, {.reference_ohms = 50})).has_value());
  const double falling[] = {2, 1};
  EXPECT_FALSE(TouchstoneText(*Sweep(ladder, falling, {.reference_ohms = 50})).has_value());
  EXPECT_FALSE(TouchstoneText(Response{}).has_value()) << "no frequencies";
}

// The second write must replace the contents and keep the 0640 mode set between the writes.
// Counting every directory entry shows that no temporary file is left beside the target.
TEST(AtomicFileTest, WritesTheWholeFileAndLeavesNothingElse) {
  const TempDir dir;
  const std::string path = dir.File("out.s2p");
  ASSERT_TRUE(WriteFileAtomically(path, "first\n").has_value());
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileAtomically(path, "second\n").has_value());
  EXPECT_EQ(vornel::testing::ReadFile(path), "second\n");
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u) << "a replaced file keeps its mode";
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1) << "no temporary file left behind";
}

// Three places cannot take a file: a missing parent, a parent that is a plain file, and the
// directory itself given with a trailing slash. Each must fail with "cannot write" in its message
// and create nothing.
TEST(AtomicFileTest, UnwritablePlacesGiveAMessageAndNoFile) {
  const TempDir dir;
  vornel::testing::WriteFile(dir.File("plain"), "x");
  const std::string places[] = {dir.File("missing/out.s2p"), dir.File("plain/out.s2p"), dir.path().string() + "/"};
  for (const std::string& path : places) {
    SCOPED_TRACE(path);
    const Status failed = WriteFileAtomically(path, "data");
    ASSERT_FALSE(failed.has_value());
    EXPECT_NE(failed.error().message.find("cannot write"), std::string::npos) << failed.error();
  }
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1) << "only the plain file";
}

// When any target fails, every target stays as it was. The failing call keeps "old" in the first
// file, names the failing path and leaves no temporary file; a second call with two writable paths
// replaces both.
TEST(AtomicFileTest, SeveralFilesAreWrittenAllOrNone) {
  const TempDir dir;
  const std::string first = dir.File("a.s2p"), second = dir.File("b.svg");
  vornel::testing::WriteFile(first, "old");
  // The second cannot be written, so the first keeps its old contents.
  const FileContents failing[] = {{first, "new a"}, {dir.File("missing/b.svg"), "new b"}};
  const Status failed = WriteFilesAtomically(failing);
  ASSERT_FALSE(failed.has_value());
  EXPECT_NE(failed.error().message.find("missing/b.svg"), std::string::npos) << failed.error();
  EXPECT_EQ(vornel::testing::ReadFile(first), "old");
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1) << "no temporary file left behind";

  const FileContents both[] = {{first, "new a"}, {second, "new b"}};
  ASSERT_TRUE(WriteFilesAtomically(both).has_value());
  EXPECT_EQ(vornel::testing::ReadFile(first), "new a");
  EXPECT_EQ(vornel::testing::ReadFile(second), "new b");
}

}  // namespace
}  // namespace vornel::analysis
