// SPDX-License-Identifier: GPL-3.0-or-later
// vornel-ladder's response options as a user runs them: usage errors that
// write nothing, the response table holding the library's numbers for the
// design, a Touchstone file that scikit-rf reads back as the library's
// S-parameters, PNG and SVG plots, repeatable Monte Carlo, and Qt loaded
// only for a plot.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QImage>
#include <QXmlStreamReader>

#include <charconv>
#include <complex>
#include <numbers>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "analysis/cutoff.h"
#include "design/plan_ladder.h"
#include "analysis/response.h"
#include "analysis/step_response.h"
#include "analysis/sweep.h"
#include "calc/plans.h"
#include "parts/standard_values.h"
#include "tests/analysis/scikit_rf_reader.h"
#include "tests/support/json.h"
#include "tests/support/process.h"
#include "tests/support/text_lines.h"
#include "tests/plot/figure_pixels.h"

namespace vornel {
namespace {

using vornel::testing::Member;

using analysis::LadderCircuit;
using testing::ProcessResult;
using testing::TempDir;

// Runs the vornel-ladder program at VORNEL_LADDER_PATH as a user would and checks its exit status,
// standard output, standard error and the files it writes against the analysis library's own
// numbers for the same design. Each call to RunLadderTool captures output in its own temporary
// directory, so the folders a test lists hold only what the tool itself wrote. Tables are read
// back with CsvRows and Read and compared with Sweep, CutoffMhz and StepResponse results for
// designs built by BesselFive or PlanLadder. Touchstone files go through the scikit-rf reader, and
// plots through Qt's image and XML readers. ScopedEnv changes this process's environment, which
// each spawned run inherits.
ProcessResult RunLadderTool(std::vector<std::string> args) {
  // The tool's path becomes argv[0], which RunProcess passes to posix_spawnp, so callers list only
  // options and operands.
  args.insert(args.begin(), VORNEL_LADDER_PATH);
  // The capture directory is removed when this returns, after RunProcess has already read both
  // streams into the result.
  const TempDir dir;
  return testing::RunProcess(args, dir);
}

std::string Joined(const std::vector<std::string>& args) {
  // Each argument is followed by a space, so {"a", "b"} gives "a b ", a label used only for
  // SCOPED_TRACE.
  std::string line;
  for (const std::string& a : args) line += a + " ";
  return line;
}

// The names in `dir`, sorted.
std::set<std::string> Names(const std::filesystem::path& dir) {
  // A set sorts the names, so the comparison with an expected set does not depend on the order the
  // directory lists them in.
  std::set<std::string> names;
  // Only direct entries are listed; a missing directory throws.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Sets an environment variable, or unsets it with nullptr, until the end of
// the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before it is changed, because the pointer from getenv need not stay
    // valid across setenv or unsetenv. A variable that is set but empty is kept as "" and restored
    // as set.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // Runs spawned before this point inherit the changed value through environ; restoring
    // afterwards affects only later runs.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; every caller here passes a
  // string literal.
  const char* name_;
  // Empty when the variable was unset beforehand, which tells the destructor to unset it rather
  // than restore a value.
  std::optional<std::string> old_;
};

// Every case must exit with status 2, write nothing to standard output, print a message and the
// usage text, and leave the output folder exactly as it was.
TEST(ResponseCliTest, BadInputIsAUsageErrorAndWritesNothing) {
  const TempDir out;
  // A file that already exists, so a rejected run naming it with --plot must leave its old
  // contents in place.
  const std::string kept = out.File("kept.png");
  testing::WriteFile(kept, "old");
  // A regular file, so "plain/plot.svg" names a folder that cannot exist.
  testing::WriteFile(out.File("plain"), "x");
  const std::string png = out.File("plot.png"), s2p = out.File("design.s2p");
  const std::vector<std::vector<std::string>> cases = {
      // Losses and tolerances.
      {"--response", "--inductor-q", "-50"},
      {"--response", "--inductor-q", "0"},
      {"--response", "--inductor-q", "inf"},
      {"--response", "--capacitor-esr", "-0.1"},
      {"--response", "--tolerance", "100"},
      {"--response", "--tolerance", "150"},
      {"--response", "--tolerance", "-1"},
      {"--response", "--inductor-tolerance", "100"},
      {"--response", "--capacitor-tolerance", "nan"},
      {"--response", "--tolerance", "5", "--trials", "0"},
      {"--response", "--tolerance", "5", "--random-state", "-1"},
      {"--response", "--tolerance", "5", "--distribution", "cauchy"},
      {"--response", "--tolerance", "5", "--yield-limit", "0"},
      // Frequency ranges.
      {"--response", "--start", "20", "--stop", "10"},
      {"--response", "--start", "10", "--stop", "10"},
      {"--response", "--start", "200"},  // above the default stop, 10 × f
      {"--response", "--start", "0"},    // a log sweep from 0
      {"--response", "--start", "-1"},
      {"--response", "--points", "1"},
      {"--response", "--points", "1e3"},
      // Files: unknown extensions, folders that cannot take them.
      {"--plot", out.File("plot.jpg")},
      {"--plot", out.File("plot")},
      {"--touchstone", out.File("design.txt")},
      {"--plot", out.File("missing/plot.png")},
      {"--plot", out.File("plain/plot.svg")},
      {"--touchstone", out.File("missing/design.s2p")},
      {"--plot", out.path().string() + "/.svg"},
      {"--plot", png, "--touchstone", out.File("missing/design.s2p")},
      {"--plot", kept, "--touchstone", out.File("missing/design.s2p")},
      // Options that need others.
      {"--touchstone-set", "shown"},
      {"--touchstone", s2p, "--touchstone-set", "standard"},
      {"--touchstone", s2p, "--touchstone-set", "best"},
      {"--touchstone", s2p, "--tolerance", "5"},
      {"--tolerance", "5"},
      {"--start", "1"},
      {"--inductor-q", "50"},
      {"--response", "--trials", "10"},
      {"--response", "--q-frequency", "10"},
      {"--response", "--spice"},
  };
  // Each case is taken by value so the design operands can be appended to a private copy.
  for (std::vector<std::string> args : cases) {
    for (const char* operand : {"bessel", "5", "10", "50"}) args.push_back(operand);
    SCOPED_TRACE(Joined(args));
    const ProcessResult result = RunLadderTool(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.err.starts_with("vornel-ladder: ")) << result.err;
    EXPECT_NE(result.err.find("Usage: vornel-ladder"), std::string::npos) << result.err;
    // Checked after every case, so a run that made a folder such as missing/ or left a partial
    // file fails at the case that did it.
    EXPECT_EQ(Names(out.path()), (std::set<std::string>{"kept.png", "plain"}));
  }
  EXPECT_EQ(testing::ReadFile(kept), "old");
  // The locked-folder check is skipped for root, whose writes ignore the folder's permissions.
  if (geteuid() != 0) {  // root writes into any folder
    ASSERT_EQ(std::filesystem::create_directory(out.File("locked")), true);
    // Read and search permission but no write, so nothing can be created inside the folder.
    std::filesystem::permissions(out.File("locked"), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_exec);
    const ProcessResult result = RunLadderTool({"--plot", out.File("locked/p.png"), "bessel", "5", "10", "50"});
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(std::filesystem::is_empty(out.File("locked")));
  }
}

// Every line of a CSV text after its header, split at commas.
std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
  const std::vector<std::string> lines = vornel::testing::SplitLines(text);
  std::vector<std::vector<std::string>> rows;
  // The header at index 0 is skipped; text with one line or none gives no rows.
  for (std::size_t i = 1; i < lines.size(); ++i) rows.push_back(vornel::testing::SplitCsv(lines[i]));
  return rows;
}

double Read(const std::string& text) {
  // std::from_chars leaves the value untouched when it parses nothing, so a cell that is not a
  // number reads as NaN and fails any equality check; trailing text after a number is ignored.
  double value = std::nan("");
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The Bessel order-5 series-first ladder at 10 MHz / 50 Ω with the values of
// `set`, from the analysis library's own reading of the window's plan; the
// E24 set rounds the ideal values with the parts library.
LadderCircuit BesselFive(const std::string& set) {
  // Dereferenced without a check: the Bessel order-5 plan must exist.
  const LadderPlan& plan = *FindPlan(Family::Bessel, 5);
  if (set == "shown") {
    return *PlanLadder(plan, Ladder::SeriesFirst, 10, 50, ValueSet::Shown);
  }
  LadderCircuit ladder =
      *PlanLadder(plan, Ladder::SeriesFirst, 10, 50, ValueSet::Ideal);
  // Any name other than "shown" or "E24" gives the ideal values.
  if (set == "E24") {
    for (analysis::Element& e : ladder.elements) {
      e.value = parts::Scaled(*parts::NearestStandard(e.value, parts::Series::E24));
    }
  }
  return ladder;
}

TEST(ResponseCliTest, TableHoldsTheLibrarysResponseOfTheDesign) {
  const LadderCircuit ideal = BesselFive("ideal");
  // The ideal design's cut-off is used as the Q frequency for all three value sets.
  const double q_mhz = *analysis::CutoffMhz(ideal);  // the default frequency of the Q
  const struct {
    std::string name;
    std::vector<std::string> losses;
    double q;
    double esr;
  } cases[] = {
      {"lossless", {}, 0, 0},
      {"inductor Q 50 and ESR 0.2 ohms", {"--inductor-q", "50", "--capacitor-esr", "0.2"}, 50, 0.2},
  };
  // The frequencies asked for: the ends as given, the points between to 12
  // significant digits, as a person reads them.
  std::vector<double> mhz = *analysis::LogMhz(0.05, 200, 61);
  // The two ends stay exact. Each point between them is rounded to 12 significant digits, since
  // "%.11e" writes one digit before the point and 11 after. The library is then swept at these
  // rounded frequencies, so the table's frequency column can be compared exactly.
  for (std::size_t k = 1; k + 1 < mhz.size(); ++k) {
    char text[32];
    std::snprintf(text, sizeof text, "%.11e", mhz[k]);
    std::from_chars(text, text + std::strlen(text), mhz[k]);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--response", "--format", "csv", "--standard", "E24",
                                     "--start", "0.05", "--stop", "200", "--points", "61"};
    args.insert(args.end(), c.losses.begin(), c.losses.end());
    args.insert(args.end(), {"bessel", "5", "10", "50"});
    const ProcessResult result = RunLadderTool(args);
    ASSERT_EQ(result.status, 0) << result.err;
    const auto rows = CsvRows(result.out);
    // Three value sets of 61 rows each, 183 rows in all.
    ASSERT_EQ(rows.size(), 3 * mhz.size());

    std::size_t row = 0;
    double worst = 0;  // relative, over every number of every row
    // The rows come as ideal, shown and then E24, and `row` keeps counting across the sets.
    for (const std::string set : {"ideal", "shown", "E24"}) {
      LadderCircuit ladder = BesselFive(set);
      // Q is applied before ESR, in the same order for every set.
      if (c.q > 0) ladder = analysis::WithInductorQ(ladder, c.q, q_mhz);
      if (c.esr > 0) ladder = analysis::WithCapacitorEsr(ladder, c.esr);
      const analysis::Response r = *analysis::Sweep(ladder, mhz);
      // These match table columns 1 to 6; column 0 holds the set name.
      const std::vector<double> want[] = {
          r.mhz, analysis::Db(r.s21), analysis::PhaseDegrees(r.s21), analysis::Db(r.s11),
          analysis::PhaseDegrees(r.s11), r.group_delay_ns};
      for (std::size_t k = 0; k < mhz.size(); ++k, ++row) {
        ASSERT_EQ(rows[row].size(), 7u);
        EXPECT_EQ(rows[row][0], set);
        EXPECT_EQ(Read(rows[row][1]), mhz[k]) << rows[row][1];
        // q = 0 checks the frequency again, this time as a relative difference.
        for (std::size_t q = 0; q < 6; ++q) {
          const double got = Read(rows[row][q + 1]);
          // The denominator is at least 1e-300, so an expected 0 does not divide by zero; any
          // nonzero value read against it gives a huge difference. For example, want 2.0 and got
          // 2.000000000002 give 1e-12.
          worst = std::max(worst, std::abs(got - want[q][k]) / std::max(1e-300, std::abs(want[q][k])));
        }
      }
    }
    // The same element values and the same code give the same numbers; the
    // margin only allows for a value read back in another order of operations.
    EXPECT_LT(worst, 1e-12);
    // The measured margin goes to the test log.
    std::printf("%s: worst relative difference from the library %.1e\n", c.name.c_str(), worst);
  }
}

TEST(ResponseCliTest, JsonFiguresAreTheLibrarysAndMonteCarloRepeats) {
  // Gaussian order 4, 200 trials and 11 points; only the random state and the tolerance change
  // between runs.
  const auto run = [](const std::string& state, const std::string& tolerance) {
    return RunLadderTool({"--response", "--format", "json", "--tolerance", tolerance, "--trials",
                          "200", "--random-state", state, "--points", "11", "gaussian", "4", "10",
                          "50"});
  };
  const ProcessResult first = run("7", "5"), again = run("7", "5"), other = run("8", "5"),
                      exact = run("7", "0");
  for (const ProcessResult* r : {&first, &again, &other, &exact}) ASSERT_EQ(r->status, 0) << r->err;
  // The whole standard output is compared byte for byte, so the table and every statistic must
  // repeat.
  EXPECT_EQ(first.out, again.out) << "the same random state gives the same trials";
  EXPECT_NE(first.out, other.out) << "another random state gives other trials";

  const LadderCircuit ideal = *PlanLadder(*FindPlan(Family::Gaussian, 4), Ladder::SeriesFirst,
                                                    10, 50, ValueSet::Ideal);
  const double cutoff = *analysis::CutoffMhz(ideal);
  const analysis::StepMetrics metrics = *analysis::StepResponse::Of(ideal)->Metrics();
  const auto json = testing::ParseJson(exact.out);
  ASSERT_TRUE(json.has_value()) << exact.out;
  const testing::Json& set = Member(*json, "sets").at(0);
  EXPECT_EQ(Member(set, "name").get<std::string>(), "ideal");
  // Exact equality holds only if the tool writes each double with enough digits to read back the
  // same value.
  EXPECT_EQ(Member(set, "cutoff_mhz").get<double>(), cutoff);
  EXPECT_EQ(Member(set, "overshoot_percent").get<double>(), metrics.overshoot_percent);
  EXPECT_EQ(Member(set, "rise_ns").get<double>(), metrics.rise_ns);
  EXPECT_EQ(Member(set, "settling_ns").get<double>(), metrics.settling_ns);

  // With 0 % every trial is the ideal design.
  const testing::Json& mc = Member(*json, "monte_carlo");
  EXPECT_EQ(Member(mc, "around").get<std::string>(), "ideal");
  // JSON numbers are read as doubles, so the count of 200 is compared as one.
  EXPECT_EQ(Member(mc, "trials").get<double>(), 200);
  for (const char* name : {"min", "p5", "median", "p95", "max"}) {
    // With zero tolerance every percentile collapses onto the ideal value.
    EXPECT_EQ(Member(Member(mc, "cutoff_mhz"), name).get<double>(), cutoff) << name;
    EXPECT_EQ(Member(Member(mc, "overshoot_percent"), name).get<double>(), metrics.overshoot_percent) << name;
  }
  EXPECT_EQ(Member(mc, "yield_percent").get<double>(), 100);

  const auto spread = testing::ParseJson(first.out);
  ASSERT_TRUE(spread.has_value());
  const testing::Json& cut = Member(Member(*spread, "monte_carlo"), "cutoff_mhz");
  // With 5 % and state 7, the spread of cut-offs must straddle the ideal cut-off on both sides.
  EXPECT_LT(Member(cut, "min").get<double>(), cutoff);
  EXPECT_GT(Member(cut, "max").get<double>(), cutoff);
}

TEST(ResponseCliTest, TouchstoneFileReadsBackAsTheLibrarysSParameters) {
  const TempDir dir;
  // One path is reused, so each run overwrites it, and the Names check shows that no temporary or
  // extra file is left.
  const std::string path = dir.File("bessel5.s2p");
  for (const std::string set : {"ideal", "shown", "E24"}) {
    SCOPED_TRACE(set);
    const ProcessResult result = RunLadderTool(
        {"--touchstone", path, "--touchstone-set", set == "E24" ? "standard" : set, "--standard",
         "E24", "--start", "0.1", "--stop", "100", "--points", "151", "bessel", "5", "10", "50"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"bessel5.s2p"}));
    const std::string text = testing::ReadFile(path);
    // The option line must state MHz frequencies, S-parameters as real and imaginary parts, and a
    // 50 Ω reference.
    EXPECT_NE(text.find("\n# MHZ S RI R 50\n"), std::string::npos);
    EXPECT_NE(text.find(set + " values"), std::string::npos);

    // The library is swept at the same log frequencies without rounding; the 1e-9 margin allows
    // for the digits the file keeps.
    const analysis::Response r = *analysis::Sweep(BesselFive(set), *analysis::LogMhz(0.1, 100, 151));
    const TempDir scratch;  // scikit-rf's own output
    // A separate directory, so scikit-rf's files never appear in `dir`, whose contents are checked
    // above.
    const testing::ReadBack back = testing::ReadWithScikitRf(path, scratch);
    ASSERT_EQ(back.hz.size(), r.size());
    double worst = 0;
    for (std::size_t k = 0; k < r.size(); ++k) {
      // Frequencies are read back in Hz and must agree with the library's MHz × 1e6 to within one
      // part in 1e9.
      EXPECT_NEAR(back.hz[k], r.mhz[k] * 1e6, 1e-9 * r.mhz[k] * 1e6);
      // The reader's four entries for each frequency are compared with S11, S21, S21 and S22, so
      // the third is checked against the library's S21.
      const std::complex<double> want[] = {r.s11[k], r.s21[k], r.s21[k], r.s22[k]};
      for (std::size_t p = 0; p < 4; ++p) worst = std::max(worst, std::abs(back.s[k][p] - want[p]));
    }
    EXPECT_LT(worst, 1e-9);
    std::printf("%s: worst |S| difference after scikit-rf %.1e\n", set.c_str(), worst);
  }
}

using vornel::testing::CountNear;
using vornel::testing::kBandOnWhite;
using vornel::testing::kSetColours;

TEST(ResponseCliTest, PlotsArePngOrSvgByTheirNameWithEveryPanelDrawn) {
  const TempDir dir;
  // The upper-case extension checks that the format is chosen from the name regardless of case.
  const std::string png = dir.File("bessel5.png"), svg = dir.File("Bessel5.SVG");
  // No display, and a platform setting that would need one: the plot is
  // drawn offscreen all the same, and Qt says nothing on standard error.
  const ScopedEnv no_display("DISPLAY", nullptr), no_wayland("WAYLAND_DISPLAY", nullptr),
      platform("QT_QPA_PLATFORM", "xcb");
  const std::vector<std::string> design = {"--standard", "E24", "bessel", "5", "10", "50"};
  // A run without a plot gives the standard output that the plotting run must repeat.
  const ProcessResult plain = RunLadderTool(design);
  std::vector<std::string> args = {"--plot", png, "--tolerance", "5", "--trials", "100"};
  args.insert(args.end(), design.begin(), design.end());
  const ProcessResult with_png = RunLadderTool(args);
  ASSERT_EQ(with_png.status, 0) << with_png.err;
  EXPECT_EQ(with_png.err, "");
  EXPECT_EQ(with_png.out, plain.out) << "standard output is still the design";

  QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  // The panel rectangles below are pixel areas of this fixed 1200 × 900 image.
  EXPECT_EQ(image.size(), QSize(1200, 900));
  const struct {
    const char* name;
    QRect rect;
  } panels[] = {{"magnitude", QRect(120, 150, 960, 300)},
                {"group delay", QRect(120, 500, 360, 350)},
                {"step", QRect(720, 500, 360, 350)}};
  for (const auto& panel : panels) {
    SCOPED_TRACE(panel.name);
    for (const QRgb colour : kSetColours) {
      // Each set's colour, within a margin of 40, must cover at least 20 pixels in every panel.
      EXPECT_GE(CountNear(image, panel.rect, colour, 40), 20) << std::hex << colour;
    }
    // The band colour is matched more tightly, with a margin of 10, and needs at least 100 pixels.
    EXPECT_GE(CountNear(image, panel.rect, kBandOnWhite, 10), 100) << "the Monte Carlo band";
  }

  ASSERT_EQ(RunLadderTool({"--plot", svg, "bessel", "5", "10", "50"}).status, 0);
  // Both plots remain side by side, so the SVG run neither replaced nor removed the PNG.
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"Bessel5.SVG", "bessel5.png"}));
  QXmlStreamReader xml(QByteArray::fromStdString(testing::ReadFile(svg)));
  std::string texts, root;
  while (!xml.atEnd()) {
    xml.readNext();
    // Only the first start element is recorded, which must be the document's root.
    if (xml.isStartElement() && root.empty()) root = xml.name().toString().toStdString();
    if (xml.isStartElement() && xml.name() == QLatin1String("text")) {
      // Text nested in child elements of <text> is included, so labels split across inner elements
      // still match.
      texts += xml.readElementText(QXmlStreamReader::IncludeChildElements).toStdString();
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(root, "svg");
  for (const char* label : {"frequency (MHz)", "|S21| (dB)", "|S11| (dB)", "group delay (ns)", "time after a 1 V source step (ns)",
                            "load voltage (V)", "|S21|", "|S11|", "ideal", "shown", "bessel order 5"}) {
    EXPECT_NE(texts.find(label), std::string::npos) << label;
  }
}

// A narrow band-pass is drawn on an evenly divided axis, its ticks labelled
// at even steps around 7.1 MHz (a log axis over 6.5 to 7.7 MHz labels 7
// alone); an even sweep may start at 0.
TEST(ResponseCliTest, NarrowBandsArePlottedOnALinearAxis) {
  const TempDir dir;
  const std::string svg = dir.File("band.svg");
  ASSERT_EQ(RunLadderTool({"--plot", svg, "butterworth", "3", "7", "50", "--band", "bandpass", "--upper-edge",
                           "7.2", "--coupled-resonator", "series"})
                .status,
            0);
  QXmlStreamReader xml(QByteArray::fromStdString(testing::ReadFile(svg)));
  std::set<double> ticks;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("text")) {
      bool number = false;
      const double mhz = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed().toDouble(&number);
      // Only numbers between 6.4 and 7.8 are kept as tick labels of this axis, and the set drops
      // repeats and sorts them.
      if (number && mhz > 6.4 && mhz < 7.8) ticks.insert(mhz);
    }
  }
  ASSERT_GE(ticks.size(), 4u);
  EXPECT_TRUE(ticks.contains(7.0));
  // Every gap between neighbouring ticks must equal the first gap; for example, 6.8, 7.0, 7.2 and
  // 7.4 give a step of 0.2.
  const double step = *std::next(ticks.begin()) - *ticks.begin();
  for (auto t = std::next(ticks.begin()); t != ticks.end(); ++t) EXPECT_NEAR(*t - *std::prev(t), step, 1e-9);

  const ProcessResult from_zero =
      RunLadderTool({"--plot", dir.File("zero.png"), "--linear", "--start", "0", "bessel", "3", "10", "50"});
  EXPECT_EQ(from_zero.status, 0) << from_zero.err;
}

TEST(ResponseCliTest, QtIsLoadedOnlyForAPlot) {
  const TempDir dir;
  // With LD_DEBUG=libs the glibc dynamic loader reports each library it loads on standard error,
  // which is searched below.
  const ScopedEnv debug("LD_DEBUG", "libs");
  const ProcessResult table = RunLadderTool({"--response", "bessel", "3", "10", "50"});
  ASSERT_EQ(table.status, 0);
  EXPECT_EQ(table.err.find("libQt6"), std::string::npos);
  const ProcessResult plot = RunLadderTool({"--plot", dir.File("p.png"), "bessel", "3", "10", "50"});
  ASSERT_EQ(plot.status, 0);
  EXPECT_NE(plot.err.find("libQt6Widgets"), std::string::npos);
}

// A design with unequal ends is written as a Touchstone 2.0 file with each
// port referred to its own end: read by the format's rules, its S21 is the
// |S21| and phase the response table prints, not one between 75 ohms at
// both ends (3.31 dB apart here).
TEST(ResponseCliTest, UnequalEndsTouchstoneReadsAsThePrintedS21) {
  const TempDir dir;
  const std::string path = dir.File("g13.s2p");
  // A 75 Ω source and a 33 Ω load, so the two ports have different references.
  const ProcessResult result =
      RunLadderTool({"--response", "--format", "csv", "--touchstone", path, "--points", "41",
                     "gaussian", "13", "10", "75", "--load", "33"});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto rows = CsvRows(result.out);
  const std::string text = testing::ReadFile(path);
  EXPECT_NE(text.find("[Version] 2.0\n"), std::string::npos);
  // The per-port references, in the order 75 then 33.
  EXPECT_NE(text.find("[Reference]\n75 33\n"), std::string::npos);

  const TempDir scratch;
  const testing::ReadBack back = testing::ReadWithScikitRf(path, scratch, {}, true);
  ASSERT_EQ(back.hz.size(), rows.size());
  EXPECT_EQ(back.z0_min, 33);
  EXPECT_EQ(back.z0_max, 75);
  double worst_db = 0, worst_deg = 0;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    // Index 1 is S21, in the same order as in the 50 Ω test above.
    const std::complex<double> s21 = back.s[k][1];
    // CSV column 2 is |S21| in dB and column 3 its phase, since column 0 holds the set name and
    // column 1 the frequency.
    worst_db = std::max(worst_db, std::abs(20 * std::log10(std::abs(s21)) - Read(rows[k][2])));
    // No wrapping is applied, so a phase and its printed value must fall on the same side of
    // ±180°.
    worst_deg = std::max(worst_deg, std::abs(std::arg(s21) * 180 / std::numbers::pi - Read(rows[k][3])));
  }
  EXPECT_LT(worst_db, 1e-9);
  EXPECT_LT(worst_deg, 1e-7);
}

// Every column of the response table keeps to one notation: a column with
// one value that needs an exponent writes all of them with one.
TEST(ResponseCliTest, EachTableColumnKeepsToOneNotation) {
  // Tolerance and trials add Monte Carlo tables to the output, so several blocks are checked.
  const ProcessResult result = RunLadderTool(
      {"--standard", "E24", "--tolerance", "5", "--trials", "200", "--response", "--points", "4",
       "bessel", "5", "10", "50"});
  ASSERT_EQ(result.status, 0) << result.err;
  // Each table is a block of lines after a blank one; its header names the columns.
  std::vector<std::vector<std::string>> table;
  const auto check = [&] {
    // Column 0 holds row names and row 0 is the header, so neither is checked. A block holding
    // only a header checks nothing.
    for (std::size_t column = 1; table.size() > 1 && column < table.front().size(); ++column) {
      std::size_t with_exponent = 0, numbers = 0;
      for (std::size_t row = 1; row < table.size(); ++row) {
        // Cells shown as "-" and rows too short to reach the column are skipped and do not count.
        if (column >= table[row].size() || table[row][column] == "-") continue;
        ++numbers;
        // Any 'e' counts as an exponent; for example, "1.2e-05", "3.4e-06" and "0.5" give 2 of 3
        // and fail.
        with_exponent += table[row][column].find('e') != std::string::npos;
      }
      EXPECT_TRUE(with_exponent == 0 || with_exponent == numbers)
          << table.front()[column] << ": " << with_exponent << " of " << numbers;
    }
    table.clear();
  };
  for (const std::string& line : testing::SplitLines(result.out)) {
    // A blank line or a Monte Carlo or yield line ends the current block, and that line is not
    // added to any table.
    if (line.empty() || line.starts_with("Monte Carlo") || line.starts_with("yield")) {
      check();
      continue;
    }
    // Cells stand two or more spaces apart; a header's names have single spaces.
    std::vector<std::string> cells;
    std::size_t start = 0;
    while (start < line.size()) {
      const std::size_t gap = line.find("  ", start);
      // When no double space remains, gap - start wraps around and substr takes the rest of the
      // line.
      cells.push_back(line.substr(start, gap - start));
      if (gap == std::string::npos) break;
      // The whole run of spaces is skipped; spaces at the end of a line give npos, which ends the
      // loop.
      start = line.find_first_not_of(' ', gap);
    }
    table.push_back(cells);
  }
  // The last block has no blank line after it, so it is checked here.
  check();
}

// A constant-K design's f × 6.28 ÷ 2π is its image cut-off, not where it is
// 3 dB down: the table and the plot name both.
TEST(ResponseCliTest, ConstantKNamesItsImageCutoffAndHalfPowerPoint) {
  const ProcessResult result = RunLadderTool({"--response", "--points", "3", "constant-k", "5", "10", "50"});
  ASSERT_EQ(result.status, 0) << result.err;
  const LadderCircuit ideal = *PlanLadder(*FindPlan(Family::ConstantK, 5), Ladder::SeriesFirst, 10,
                                          50, ValueSet::Ideal);
  const double half_power = *analysis::CutoffMhz(ideal);
  // With f = 10 this is 62.8 ÷ 6.283185…, about 9.99493 MHz.
  const double image = 10 * 6.28 / (2 * std::numbers::pi);
  // If the two values were within 1 %, the text check below could not tell which one the tool
  // printed.
  EXPECT_GT(std::abs(half_power / image - 1), 0.01) << "far enough apart to tell";
  char expect[128];
  // Both values use %.6g, so the tool must print them with the same six significant digits.
  std::snprintf(expect, sizeof expect, "image cut-off f × 6.28 ÷ 2π = %.6g MHz, half-power point %.6g MHz",
                image, half_power);
  EXPECT_NE(result.out.find(expect), std::string::npos) << expect << "\n" << result.out;
  EXPECT_NE(result.out.find("half-power MHz"), std::string::npos);
  // "half-power MHz" does not contain "cut-off MHz", so only a bare cut-off column can fail this
  // check.
  EXPECT_EQ(result.out.find("cut-off MHz"), std::string::npos) << "no bare cut-off column";
}

}  // namespace
}  // namespace vornel
