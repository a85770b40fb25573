// SPDX-License-Identifier: GPL-3.0-or-later
// The response options inside the designer: what reaches the renderer, that
// a failed plot leaves no output and no files, and that a design without a
// window plan, with unequal ends and no shown texts, is analysed all the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/cutoff.h"
#include "analysis/sweep.h"
#include "calc/plans.h"
#include "design/design.h"
#include "cli/designer.h"
#include "cli/figure_of_response.h"
#include "cli/response_analysis.h"
#include "cli/response_formats.h"
#include "tests/support/json.h"

namespace vornel::cli {
namespace {

using vornel::testing::Member;


RunResult RunWith(std::vector<std::string_view> args, const FigureRenderer& renderer) {
  return RunDesigner(args, renderer);
}

TEST(ResponseRunTest, TheRendererGetsEverySetAndTheBandAndItsBytesAreThePlot) {
  std::vector<plot::ResponseFigure> seen;
  const FigureRenderer keep = [&](const plot::ResponseFigure& figure, plot::ImageFormat format) {
    seen.push_back(figure);
    return Expected<std::string>(format == plot::ImageFormat::Svg ? "<svg/>" : "png");
  };
  const RunResult result = RunWith({"--plot", "out/p.svg", "--touchstone", "out/d.s2p", "--standard",
                                "E12", "--tolerance", "2", "--trials", "20", "bessel", "5", "10", "50"},
                               keep);
  // out/ does not exist: the run stops before drawing.
  EXPECT_EQ(result.status, kExitUsage);
  EXPECT_TRUE(seen.empty());

  const RunResult done = RunWith({"--plot", "p.svg", "--touchstone", "d.s2p", "--standard", "E12",
                              "--tolerance", "2", "--trials", "20", "bessel", "5", "10", "50"},
                             keep);
  ASSERT_EQ(done.status, kExitDone) << done.err;
  ASSERT_EQ(done.files.size(), 2u);
  EXPECT_EQ(done.files[0].path, "d.s2p");
  EXPECT_TRUE(done.files[0].contents.starts_with("! vornel-ladder: bessel order 5"));
  EXPECT_EQ(done.files[1].path, "p.svg");
  EXPECT_EQ(done.files[1].contents, "<svg/>");
  ASSERT_EQ(seen.size(), 1u);
  const plot::ResponseFigure& figure = seen.front();
  ASSERT_EQ(figure.curves.size(), 3u);
  EXPECT_EQ(figure.curves[0].name, "ideal");
  EXPECT_EQ(figure.curves[1].name, "shown");
  EXPECT_EQ(figure.curves[2].name, "E12");
  ASSERT_TRUE(figure.bands.has_value());
  EXPECT_EQ(figure.curves[0].step_ns.size(), static_cast<std::size_t>(kStepSamples));
  for (const char* part : {"bessel order 5", "series-first ladder", "f = 10 MHz", "R = 50 Ω",
                           "cut-off = f × 6.28 ÷ 2π = 9.99493 MHz", "lossless"}) {
    EXPECT_NE(figure.texts.title.find(part), std::string::npos) << part << " in " << figure.texts.title;
  }
  EXPECT_NE(figure.texts.frequency_axis.find("MHz"), std::string::npos);
  EXPECT_NE(figure.texts.delay_axis.find("ns"), std::string::npos);
  EXPECT_NE(figure.texts.time_axis.find("ns"), std::string::npos);
  EXPECT_NE(figure.texts.step_axis.find("V"), std::string::npos);
  EXPECT_NE(figure.texts.magnitude_axis.find("dB"), std::string::npos);
}

TEST(ResponseRunTest, APlotThatCannotBeDrawnLeavesNoOutputAndNoFiles) {
  const FigureRenderer refuse = [](const plot::ResponseFigure&, plot::ImageFormat) {
    return Expected<std::string>(Fail("no fonts today"));
  };
  const std::vector<std::string_view> args = {"--response", "--plot", "p.png", "--touchstone",
                                              "d.s2p", "gaussian", "3", "10", "50"};
  for (const FigureRenderer* renderer : {&refuse, static_cast<const FigureRenderer*>(nullptr)}) {
    const RunResult result = renderer ? RunWith(args, *renderer) : RunWith(args, {});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.files.empty());
    EXPECT_TRUE(result.err.starts_with("vornel-ladder: cannot plot")) << result.err;
    if (renderer) {
      EXPECT_NE(result.err.find("no fonts today"), std::string::npos);
    }
  }
}

TEST(ResponseRunTest, ADesignWithoutAPlanOrTextsAndWithUnequalEndsIsAnalysed) {
  // The values of a window design, as a synthesised design would hand them
  // over: no plan, no shown texts, and a load of its own.
  Design design = *DesignLadder(*FindPlan(Family::Bessel, 4), "10", "50");
  design.plan = nullptr;
  design.elements = LadderElements(design, Ladder::ShuntFirst);
  for (DesignedElement& e : design.elements) e.shown.clear();
  design.load_ohms = 100;
  EXPECT_EQ(SourceOhms(design), 50);
  EXPECT_EQ(LoadOhms(design), 100);

  ResponseOptions options;
  options.table = true;
  options.inductor_tolerance_percent = 1;
  options.trials = 10;
  options.start_mhz = 0.001;  // near DC, where only the ends' mismatch counts
  const auto mhz = SweepMhz(design, options);
  ASSERT_TRUE(mhz.has_value()) << mhz.error();
  const auto analysed = AnalyseResponse(design, ResponseLadder(design, std::nullopt), *mhz, options,
                                        std::nullopt);
  ASSERT_TRUE(analysed.has_value()) << analysed.error();
  EXPECT_EQ(analysed->ladder, Ladder::ShuntFirst);
  ASSERT_EQ(analysed->sets.size(), 1u);
  const SetResponse& ideal = analysed->sets.front();
  EXPECT_EQ(ideal.circuit.source_ohms, 50);
  EXPECT_EQ(ideal.circuit.load_ohms, 100);
  ASSERT_EQ(analysed->omitted.size(), 1u);
  EXPECT_EQ(analysed->omitted.front().name, "shown");
  // Between 50 and 100 ohms the transmission near DC is the mismatch's:
  // |S21|² = 4·50·100 / 150².
  EXPECT_NEAR(std::norm(ideal.result.sweep.s21.front()), 4.0 * 50 * 100 / (150.0 * 150.0), 1e-7);
  ASSERT_TRUE(analysed->monte_carlo.has_value());

  const auto json = testing::ParseJson(FormatResponseJson(design, *analysed));
  ASSERT_TRUE(json.has_value());
  EXPECT_EQ(Member(*json, "family").is_null(), true);
  EXPECT_EQ(Member(*json, "source_ohms").get<double>(), 50);
  EXPECT_EQ(Member(*json, "load_ohms").get<double>(), 100);
  EXPECT_EQ(Member(*json, "omitted").size(), 1u);

  const auto figure = FigureOfResponse(design, *analysed);
  ASSERT_TRUE(figure.has_value()) << figure.error();
  EXPECT_NE(figure->texts.title.find("a ladder of 4 elements"), std::string::npos) << figure->texts.title;
  EXPECT_NE(figure->texts.title.find("source 50 Ω, load 100 Ω"), std::string::npos);
  EXPECT_EQ(figure->texts.title.find("6.28"), std::string::npos) << "no window normalisation";
}

// A synthesised design, beyond the window's buttons and with unequal ends,
// takes every response option: its one value set is the ideal (it has no
// shown texts), the terminations are its own, and its cut-off is the one the
// design aims at.
TEST(ResponseRunTest, ASynthesisedDesignTakesTheResponseOptions) {
  std::vector<plot::ResponseFigure> seen;
  const FigureRenderer keep = [&](const plot::ResponseFigure& figure, plot::ImageFormat) {
    seen.push_back(figure);
    return Expected<std::string>("png");
  };
  const RunResult done = RunWith({"--response", "--format", "json", "--plot", "p.png", "--touchstone",
                                  "d.s2p", "--tolerance", "1", "--trials", "10", "--load", "50",
                                  "gaussian", "12", "10", "200"},
                                 keep);
  ASSERT_EQ(done.status, kExitDone) << done.err;
  const auto json = testing::ParseJson(done.out);
  ASSERT_TRUE(json.has_value()) << done.out;
  EXPECT_EQ(Member(*json, "source_ohms").get<double>(), 200);
  EXPECT_EQ(Member(*json, "load_ohms").get<double>(), 50);
  EXPECT_EQ(done.out.find("\"shown\""), std::string::npos) << "no shown set";
  ASSERT_EQ(seen.size(), 1u);
  ASSERT_EQ(seen.front().curves.size(), 1u);
  EXPECT_EQ(seen.front().curves.front().name, "ideal");
  EXPECT_NE(seen.front().texts.title.find("synthesised"), std::string::npos) << seen.front().texts.title;
  ASSERT_EQ(done.files.size(), 2u);
  EXPECT_TRUE(done.files[0].contents.starts_with("! vornel-ladder: gaussian order 12, synthesised"))
      << done.files[0].contents.substr(0, 80);
  // 10 MHz × 6.28 ÷ 2π, the cut-off every design aims at.
  EXPECT_NE(done.out.find("9.99493"), std::string::npos);
}

}  // namespace
}  // namespace vornel::cli
