// SPDX-License-Identifier: GPL-3.0-or-later
// Response figures drawn offscreen: PNG bytes that decode to the asked size
// with every panel drawn in every set's colour, SVG that is well-formed XML
// and carries every text, the figure's checks, and files written whole or
// not at all.
#include <gtest/gtest.h>

#include <qcustomplot.h>

#include <QApplication>
#include <QImage>
#include <QXmlStreamReader>

#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "plot/response_plot.h"
#include "tests/support/process.h"
#include "tests/plot/figure_pixels.h"

namespace vornel::plot {
namespace {

// A third-order low-pass response with its corner at `corner_mhz`, standing
// in for a ladder's: what matters here is only that the curves are smooth
// and apart from each other.
FigureCurves Curves(const std::string& name, CurveRole role, double corner_mhz) {
  FigureCurves c;
  c.name = name;
  c.role = role;
  for (int i = 0; i <= 200; ++i) {
    const double mhz = 0.1 * std::pow(1000.0, i / 200.0);
    const std::complex<double> s(0, mhz / corner_mhz);
    const double power = std::norm(1.0 / (1.0 + 2.0 * s + 2.0 * s * s + s * s * s));
    c.mhz.push_back(mhz);
    c.s21_db.push_back(10 * std::log10(power));
    c.s11_db.push_back(10 * std::log10(std::max(1e-30, 1 - power)));
    c.group_delay_ns.push_back(20 * corner_mhz / (corner_mhz + std::pow(mhz, 3) / 100));
  }
  for (int i = 0; i <= 400; ++i) {
    const double ns = i * 0.5;
    c.step_ns.push_back(ns);
    c.step_volts.push_back((0.4 + corner_mhz / 100) * (1 - std::exp(-ns / corner_mhz) * std::cos(ns / 15)));
  }
  return c;
}

// A band of ± `width` around `c`.
FigureBands BandAround(const FigureCurves& c, double width) {
  FigureBands b{"band", c.mhz, {}, {}, {}, c.step_ns, {}};
  for (std::size_t i = 0; i < c.mhz.size(); ++i) {
    b.s21_db.low.push_back(c.s21_db[i] - 20 * width);
    b.s21_db.high.push_back(c.s21_db[i] + 20 * width);
    b.s11_db.low.push_back(c.s11_db[i] - 20 * width);
    b.s11_db.high.push_back(c.s11_db[i] + 20 * width);
    b.group_delay_ns.low.push_back(c.group_delay_ns[i] * (1 - width));
    b.group_delay_ns.high.push_back(c.group_delay_ns[i] * (1 + width));
  }
  for (const double v : c.step_volts) {
    b.step_volts.low.push_back(v - width);
    b.step_volts.high.push_back(v + width);
  }
  return b;
}

FigureTexts Texts() {
  return {"bessel order 5, f = 10 MHz, R = 50 ohms", "frequency (MHz)", "|S21| (dB)", "|S11| (dB)",
          "group delay (ns)", "time (ns)", "load voltage (V)", "|S21|", "|S11|"};
}

ResponseFigure ThreeSets(bool with_band) {
  ResponseFigure figure{Texts(),
                        {Curves("ideal", CurveRole::Ideal, 10), Curves("shown", CurveRole::Chosen, 13),
                         Curves("E24", CurveRole::StandardE24, 17)},
                        std::nullopt,
                        std::nullopt,
                        FrequencyScale::Log};
  if (with_band) figure.bands = BandAround(figure.curves[0], 0.15);
  return figure;
}

using vornel::testing::CountNear;
using vornel::testing::kBandOnWhite;
using vornel::testing::kSetColours;

// The three panels' areas in an image of `width` × `height`, well inside
// where the layout puts them (the title and legend take the top ~60 px).
struct PanelArea {
  const char* name;
  QRect rect;
};
std::vector<PanelArea> Panels(int width, int height) {
  return {{"magnitude", QRect(width / 10, height / 6, width * 8 / 10, height / 3)},
          {"group delay", QRect(width / 10, height * 11 / 20, width * 3 / 10, height * 2 / 5)},
          {"step", QRect(width * 6 / 10, height * 11 / 20, width * 3 / 10, height * 2 / 5)}};
}

TEST(RenderResponseFigureTest, PngHasTheSizeAndEveryPanelEverySet) {
  constexpr int kWidth = 1000, kHeight = 760;
  for (const bool with_band : {false, true}) {
    SCOPED_TRACE(with_band ? "with a band" : "without a band");
    const auto bytes = RenderResponseFigure(ThreeSets(with_band), ImageFormat::Png, {kWidth, kHeight});
    ASSERT_TRUE(bytes.has_value()) << bytes.error();
    ASSERT_TRUE(bytes->starts_with("\x89PNG\r\n\x1a\n"));
    QImage image;
    ASSERT_TRUE(image.loadFromData(QByteArray::fromStdString(*bytes), "PNG"));
    EXPECT_EQ(image.width(), kWidth);
    EXPECT_EQ(image.height(), kHeight);
    for (const PanelArea& panel : Panels(kWidth, kHeight)) {
      SCOPED_TRACE(panel.name);
      for (const QRgb colour : kSetColours) {
        EXPECT_GE(CountNear(image, panel.rect, colour, 40), 20) << std::hex << colour;
      }
      // The band is one flat colour; the edges of blue lines, whose places
      // move with the face the labels are set in, come within 8 of it but
      // not within 4.
      const int band = CountNear(image, panel.rect, kBandOnWhite, 4);
      if (with_band) {
        EXPECT_GE(band, 500);
      } else {
        EXPECT_LE(band, 50);
      }
    }
  }
}

// Every character of every <text> element, one after the other (a text in
// two faces, Latin and Japanese, comes as one element per face), and whether
// the document read to its end without an XML error.
struct SvgTexts {
  bool well_formed = false;
  std::string root;
  std::string all;
};
SvgTexts ReadSvg(const std::string& bytes) {
  QXmlStreamReader xml(QByteArray::fromStdString(bytes));
  SvgTexts out;
  bool in_text = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      if (out.root.empty()) out.root = xml.name().toString().toStdString();
      in_text = xml.name() == QLatin1String("text");
    } else if (xml.isEndElement()) {
      in_text = false;
    } else if (xml.isCharacters() && in_text) {
      out.all += xml.text().toString().toStdString();
    }
  }
  out.well_formed = !xml.hasError();
  return out;
}

TEST(RenderResponseFigureTest, SvgIsWellFormedAndCarriesEveryText) {
  ResponseFigure english = ThreeSets(true);
  ResponseFigure japanese = english;
  // The window's own words, to show that the caller's texts are drawn.
  japanese.texts = {"ベッセル 5次", "周波数 (MHz)", "通過 |S21| (dB)", "反射 |S11| (dB)", "群遅延 (ns)",
                    "時間 (ns)", "負荷電圧 (V)", "|S21|", "|S11|"};
  japanese.curves[0].name = "理想値";
  for (const ResponseFigure* figure : {&english, &japanese}) {
    const FigureTexts& t = figure->texts;
    SCOPED_TRACE(t.title);
    const auto bytes = RenderResponseFigure(*figure, ImageFormat::Svg, {900, 700});
    ASSERT_TRUE(bytes.has_value()) << bytes.error();
    const SvgTexts svg = ReadSvg(*bytes);
    EXPECT_TRUE(svg.well_formed);
    EXPECT_EQ(svg.root, "svg");
    for (const std::string& text :
         {t.title, t.frequency_axis, t.magnitude_axis, t.reflection_axis, t.delay_axis, t.time_axis, t.step_axis,
          t.s21_label, t.s11_label, figure->curves[0].name, figure->curves[2].name,
          figure->bands->name}) {
      EXPECT_NE(svg.all.find(text), std::string::npos) << text;
    }
    // Tick labels are written with a decimal point in every locale.
    EXPECT_NE(svg.all.find("0.1"), std::string::npos);
    EXPECT_EQ(svg.all.find("0,1"), std::string::npos);
  }
}

TEST(RenderResponseFigureTest, RefusesBadFiguresAndSizes) {
  const ResponseFigure good = ThreeSets(true);
  struct Case {
    const char* what;
    ResponseFigure figure;
    ImageSize size;
  };
  std::vector<Case> cases;
  const auto with = [&](const char* what, auto change, ImageSize size = {}) {
    Case c{what, good, size};
    change(c.figure);
    cases.push_back(std::move(c));
  };
  with("no curves", [](ResponseFigure& f) { f.curves.clear(); });
  with("a frequency of 0", [](ResponseFigure& f) { f.curves[1].mhz.front() = 0; });
  with("frequencies out of order", [](ResponseFigure& f) { std::swap(f.curves[0].mhz[3], f.curves[0].mhz[4]); });
  with("a short S11 list", [](ResponseFigure& f) { f.curves[2].s11_db.pop_back(); });
  with("a NaN delay", [](ResponseFigure& f) { f.curves[0].group_delay_ns[7] = std::nan(""); });
  with("an infinite step value", [](ResponseFigure& f) { f.curves[0].step_volts[9] = INFINITY; });
  with("repeated times", [](ResponseFigure& f) { f.curves[1].step_ns[1] = f.curves[1].step_ns[0]; });
  with("an empty step", [](ResponseFigure& f) { f.curves[1].step_ns.clear(); f.curves[1].step_volts.clear(); });
  with("a short band", [](ResponseFigure& f) { f.bands->s21_db.high.pop_back(); });
  with("a band with NaN", [](ResponseFigure& f) { f.bands->step_volts.low[0] = std::nan(""); });
  with("a pass band upside down", [](ResponseFigure& f) { f.passband = analysis::Passband{2, 1}; });
  with("a pass band below 0", [](ResponseFigure& f) { f.passband = analysis::Passband{-1, 1}; });
  with("a pass band without end", [](ResponseFigure& f) { f.passband = analysis::Passband{0, INFINITY}; });
  with("below 0 on a linear axis", [](ResponseFigure& f) {
    f.frequency_scale = FrequencyScale::Linear;
    f.curves[2].mhz.front() = -0.1;
  });
  with("no width", [](ResponseFigure&) {}, {0, 500});
  with("too tall", [](ResponseFigure&) {}, {500, kMaxImageSide + 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(RenderResponseFigure(c.figure, ImageFormat::Png, c.size).has_value());
  }
  EXPECT_TRUE(Validate(good).has_value());
  // A linear axis may start at 0, a log one not.
  ResponseFigure from_zero = good;
  from_zero.curves[1].mhz.front() = 0;
  from_zero.frequency_scale = FrequencyScale::Linear;
  EXPECT_TRUE(Validate(from_zero).has_value());
}

TEST(ImageFormatOfTest, NamesByExtensionInAnyCase) {
  const struct {
    const char* path;
    std::optional<ImageFormat> format;
  } cases[] = {
      {"a.png", ImageFormat::Png}, {"dir/b.PNG", ImageFormat::Png}, {"c.Svg", ImageFormat::Svg},
      {"d.svg.png", ImageFormat::Png}, {"e.jpg", std::nullopt},    {"png", std::nullopt},
      {"f.", std::nullopt},           {".svg", std::nullopt},        {"g.s2p", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ImageFormatOf(c.path), c.format) << c.path;
}

TEST(WriteResponseFigureTest, WritesWholeFilesOrNothing) {
  const testing::TempDir dir;
  const ResponseFigure figure = ThreeSets(false);

  const std::string png = dir.File("figure.png");
  ASSERT_TRUE(WriteResponseFigure(figure, png, {640, 480}).has_value());
  QImage image(QString::fromStdString(png));
  EXPECT_EQ(image.size(), QSize(640, 480));

  // Failures leave the folder as it was: no new file, no temporary file, and
  // an existing file untouched.
  testing::WriteFile(dir.File("kept.svg"), "old");
  ResponseFigure broken = figure;
  broken.curves[0].s21_db.pop_back();
  const struct {
    std::string path;
    const ResponseFigure* figure;
  } failures[] = {
      {dir.File("figure.jpg"), &figure},
      {dir.File("missing/figure.png"), &figure},
      {dir.File("figure.png/inner.svg"), &figure},
      {dir.File("kept.svg"), &broken},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.path);
    const Status written = WriteResponseFigure(*f.figure, f.path);
    ASSERT_FALSE(written.has_value());
    EXPECT_FALSE(written.error().message.empty());
  }
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"figure.png", "kept.svg"}));
  EXPECT_EQ(testing::ReadFile(dir.File("kept.svg")), "old");
}

// Laying out into a widget needs a QApplication: one on the offscreen
// platform for each test.
class LayOutResponseFigureTest : public ::testing::Test {
 protected:
  char name_[5] = "test";
  char platform_[10] = "-platform";
  char offscreen_[10] = "offscreen";
  char* argv_[4] = {name_, platform_, offscreen_, nullptr};
  int argc_ = 3;
  QApplication application_{argc_, argv_};
};

TEST_F(LayOutResponseFigureTest, LaysOutThreePanelsAgainAndAgain) {
  QCustomPlot plot;
  for (const bool with_band : {true, false, true}) {
    SCOPED_TRACE(with_band ? "with a band" : "without a band");
    const ResponseFigure figure = ThreeSets(with_band);
    LayOutResponseFigure(plot, figure);
    EXPECT_EQ(plot.axisRectCount(), 3);
    // Per set: S21, S11, group delay, step. Per band: two edges of each.
    EXPECT_EQ(plot.graphCount(), 3 * 4 + (with_band ? 4 * 2 : 0));
    ASSERT_NE(plot.legend, nullptr);
    EXPECT_EQ(plot.legend->itemCount(), 3 + (with_band ? 1 : 0));
    EXPECT_EQ(plot.itemCount(), 2);  // the |S21| and |S11| labels
  }
}

TEST_F(LayOutResponseFigureTest, DelaySharesTheMagnitudePixelsAndCentresOnThePassBand) {
  QCustomPlot plot;
  plot.resize(900, 700);
  ResponseFigure figure = ThreeSets(true);
  LayOutResponseFigure(plot, figure);
  plot.replot();
  const QList<QCPAxisRect*> rects = plot.axisRects();
  ASSERT_EQ(rects.size(), 3);
  // One above the other, on the same columns of pixels.
  EXPECT_LT(rects[0]->rect().bottom(), rects[1]->rect().top());
  EXPECT_LT(rects[1]->rect().bottom(), rects[2]->rect().top());
  for (QCPAxisRect* rect : {rects[1], rects[2]}) {
    EXPECT_EQ(rect->rect().left(), rects[0]->rect().left());
    EXPECT_EQ(rect->rect().right(), rects[0]->rect().right());
  }
  const QCPAxis* delay = rects[1]->axis(QCPAxis::atLeft);
  // Without a pass band: from 0 to above the highest delay (20 ns × 1.15).
  EXPECT_EQ(delay->range().lower, 0);
  EXPECT_GT(delay->range().upper, 23);

  // Every curve's delay below 1 MHz lies between 19.9 and 20 ns, a mean near
  // 19.99 ns: the axis spans 4 % of that around it, every pass-band point inside.
  figure.passband = analysis::Passband{0.0, 1.0};
  LayOutResponseFigure(plot, figure);
  ASSERT_EQ(plot.axisRects().size(), 3);
  const QCPRange centred = plot.axisRects()[1]->axis(QCPAxis::atLeft)->range();
  EXPECT_NEAR(centred.center(), 19.99, 0.02);
  EXPECT_NEAR(centred.size(), 0.04 * 19.99, 0.01);
  for (const FigureCurves& c : figure.curves) {
    for (std::size_t i = 0; c.mhz[i] <= 1.0; ++i) EXPECT_TRUE(centred.contains(c.group_delay_ns[i])) << c.name;
  }
}

// A narrow band's figure: both frequency axes divided evenly, and the delay
// axis centred on the delay between the band's edges, not below them.
TEST_F(LayOutResponseFigureTest, NarrowBandsGetALinearAxisCentredOnTheirPassBand) {
  QCustomPlot plot;
  plot.resize(900, 700);
  // A delay of 100 ns outside 9.9 to 10.1 MHz and 1000 ± 5 ns inside.
  FigureCurves c = Curves("ideal", CurveRole::Ideal, 10);
  c.mhz.clear();
  c.group_delay_ns.clear();
  for (int i = 0; i <= 200; ++i) {
    const double mhz = 9.0 + i * 0.01;
    c.mhz.push_back(mhz);
    c.group_delay_ns.push_back(std::abs(mhz - 10) < 0.105 ? 1000 + 50 * (mhz - 10) : 100);
  }
  c.s21_db.resize(c.mhz.size(), -1.0);
  c.s11_db.resize(c.mhz.size(), -20.0);
  ResponseFigure figure{Texts(), {c}, std::nullopt, analysis::Passband{9.9, 10.1}, FrequencyScale::Linear};
  LayOutResponseFigure(plot, figure);
  plot.replot();
  const QList<QCPAxisRect*> rects = plot.axisRects();
  ASSERT_EQ(rects.size(), 3);
  for (QCPAxisRect* rect : {rects[0], rects[1]}) {
    const QCPAxis* x = rect->axis(QCPAxis::atBottom);
    EXPECT_EQ(x->scaleType(), QCPAxis::stLinear);
    EXPECT_DOUBLE_EQ(x->range().lower, 9.0);
    EXPECT_DOUBLE_EQ(x->range().upper, 11.0);
  }
  // Mean 1000 ns, spread 5 ns: 1000 ± max(1.25 × 5, 2 % of 1000) ns (the
  // band's ends, a rounding away from its edges, may fall either side).
  const QCPRange delay = rects[1]->axis(QCPAxis::atLeft)->range();
  EXPECT_NEAR(delay.lower, 980, 0.5);
  EXPECT_NEAR(delay.upper, 1020, 0.5);

  figure.frequency_scale = FrequencyScale::Log;
  LayOutResponseFigure(plot, figure);
  EXPECT_EQ(plot.axisRects()[0]->axis(QCPAxis::atBottom)->scaleType(), QCPAxis::stLogarithmic);
}

}  // namespace
}  // namespace vornel::plot
