// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/response_plot.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

namespace vornel::plot {
namespace {

// How one value set draws.
struct CurveStyle {
  QRgb colour;
  Qt::PenStyle line;
};

// clang-format off
// Pens of the curves, one row per CurveRole in its order: colours of the
// Okabe–Ito palette, told apart by colour-blind readers and, by their line
// styles, in grey print too.
static constexpr CurveStyle kCurveStyles[] = {
  {0xff0072b2, Qt::SolidLine},       // Chosen:      blue
  {0xffd55e00, Qt::DashLine},        // Ideal:       vermilion
  {0xff009e73, Qt::DashDotLine},     // StandardE12: bluish green
  {0xffcc79a7, Qt::DotLine},         // StandardE24: reddish purple
  {0xffe69f00, Qt::DashDotDotLine},  // StandardE96: orange
};
// clang-format on

// Band fill and edge: light sky blue behind the curves.
constexpr QRgb kBandFill = 0x5a56b4e9;  // alpha 90 of 255
constexpr QRgb kBandEdge = 0xa056b4e9;

// Pen widths in pixels: S21, group delay and step response; S11.
constexpr double kMainPenWidth = 2.0;
constexpr double kThinPenWidth = 1.2;
// How much wider the other curves are than the chosen values' curve drawn
// over them: where the two coincide, the other shows on both sides of it.
constexpr double kUnderWidening = 2.0;

// The magnitude axis shows no less than this, dB: deeper stop bands are cut.
constexpr double kLowestDb = -120.0;

// The layer of the bands, under the curves' ("main") and over the grid.
const QString kBandLayer = QStringLiteral("bands");
// The layer of the chosen values' curves, over every other curve.
const QString kChosenLayer = QStringLiteral("chosen");

QString Text(const std::string& text) { return QString::fromStdString(text); }

QVector<double> Points(std::span<const double> values) {
  return QVector<double>(values.begin(), values.end());
}

QPen CurvePen(CurveRole role, double width) {
  const auto row = static_cast<std::size_t>(role);
  const CurveStyle& style = kCurveStyles[row < std::size(kCurveStyles) ? row : 0];
  QPen pen{QColor::fromRgba(style.colour)};
  pen.setStyle(style.line);
  pen.setWidthF(width);
  return pen;
}

// A graph of `values` over `keys` in `rect`, in `pen`, against `rect`'s left
// axis or the one given.
QCPGraph* AddGraph(QCustomPlot& plot, QCPAxisRect* rect, std::span<const double> keys,
                   std::span<const double> values, const QPen& pen, QCPAxis* value_axis = nullptr) {
  QCPGraph* graph = plot.addGraph(rect->axis(QCPAxis::atBottom),
                                  value_axis != nullptr ? value_axis : rect->axis(QCPAxis::atLeft));
  graph->setData(Points(keys), Points(values), true);
  graph->setPen(pen);
  return graph;
}

// A graph of one curve of `role`: the chosen values' on their own layer, over
// the others'.
QCPGraph* AddCurve(QCustomPlot& plot, QCPAxisRect* rect, std::span<const double> keys,
                   std::span<const double> values, CurveRole role, double width,
                   QCPAxis* value_axis = nullptr) {
  const bool chosen = role == CurveRole::Chosen;
  QCPGraph* graph =
      AddGraph(plot, rect, keys, values, CurvePen(role, chosen ? width : width + kUnderWidening), value_axis);
  if (chosen) graph->setLayer(kChosenLayer);
  return graph;
}

// A filled band between `band.low` and `band.high`; returns the upper edge,
// the graph that carries the fill (and stands for the band in a legend).
QCPGraph* AddBand(QCustomPlot& plot, QCPAxisRect* rect, std::span<const double> keys,
                  const FigureBand& band, QCPAxis* value_axis = nullptr) {
  const QPen edge(QColor::fromRgba(kBandEdge), 1.0);
  QCPGraph* low = AddGraph(plot, rect, keys, band.low, edge, value_axis);
  QCPGraph* high = AddGraph(plot, rect, keys, band.high, edge, value_axis);
  high->setBrush(QColor::fromRgba(kBandFill));
  high->setChannelFillGraph(low);
  low->setLayer(kBandLayer);
  high->setLayer(kBandLayer);
  return high;
}

// A frequency axis in MHz, in decades with a tick at every unit of each, or
// evenly divided.
void UseFrequencyAxis(QCPAxis* axis, FrequencyScale scale) {
  if (scale == FrequencyScale::Log) {
    axis->setScaleType(QCPAxis::stLogarithmic);
    auto ticker = QSharedPointer<QCPAxisTickerLog>::create();
    ticker->setLogBase(10);
    ticker->setSubTickCount(8);
    axis->setTicker(ticker);
  } else {
    axis->setScaleType(QCPAxis::stLinear);
    axis->setTicker(QSharedPointer<QCPAxisTicker>::create());
  }
  axis->setNumberFormat("g");
  axis->setNumberPrecision(6);
  axis->grid()->setSubGridVisible(true);
}

// Sets `axis` to [lo, hi] widened by `margin` of its span on each side, and
// to a unit span around lo when the span is empty.
void SetPaddedRange(QCPAxis* axis, double lo, double hi, double margin) {
  const double span = hi - lo;
  if (!(span > 0)) {
    axis->setRange(lo - 0.5, lo + 0.5);
    return;
  }
  axis->setRange(lo - margin * span, hi + margin * span);
}

// A label in `rect` at a data point, drawn on the side of the point that
// `alignment` gives (its text aligned to the point by that corner).
void AddLabel(QCustomPlot& plot, QCPAxisRect* rect, QCPAxis* value_axis, const QString& text, double key,
              double value, Qt::Alignment alignment) {
  auto* label = new QCPItemText(&plot);
  label->setClipAxisRect(rect);
  label->position->setAxes(rect->axis(QCPAxis::atBottom), value_axis);
  label->position->setCoords(key, value);
  label->setPositionAlignment(alignment);
  label->setPadding(QMargins(4, 2, 4, 2));
  label->setText(text);
}

// The lowest and highest of every list in `lists`, or {0, 0} for none.
std::pair<double, double> Extent(const std::vector<std::span<const double>>& lists) {
  double lo = 0, hi = 0;
  bool first = true;
  for (const std::span<const double> values : lists) {
    if (values.empty()) continue;
    const auto [min, max] = std::minmax_element(values.begin(), values.end());
    lo = first ? *min : std::min(lo, *min);
    hi = first ? *max : std::max(hi, *max);
    first = false;
  }
  return {lo, hi};
}

// A decibel axis from just above `hi` down to `lo` in steps of 10 dB, no
// deeper than kLowestDb.
void SetDecibelRange(QCPAxis* axis, double lo, double hi) {
  axis->setRange(std::max(kLowestDb, 10 * std::floor(lo / 10) - 10), 10 * std::floor(hi / 10) + 10);
}

// The figure's magnitude panel: |S21| of every set against the left axis,
// |S11| against the right one with a range of its own, their bands, and the
// two labels.
void DrawMagnitudePanel(QCustomPlot& plot, QCPAxisRect* rect, const ResponseFigure& figure,
                        QCPLegend* legend) {
  const FigureTexts& texts = figure.texts;
  QCPAxis* x = rect->axis(QCPAxis::atBottom);
  QCPAxis* y = rect->axis(QCPAxis::atLeft);
  QCPAxis* y2 = rect->axis(QCPAxis::atRight);
  y2->setVisible(true);
  y2->setTickLabels(true);
  // The legend's entries: each set's S21 curve, then the band.
  std::vector<std::span<const double>> s21, s11;
  for (const FigureCurves& c : figure.curves) {
    QCPGraph* graph = AddCurve(plot, rect, c.mhz, c.s21_db, c.role, kMainPenWidth);
    graph->setName(Text(c.name));
    graph->addToLegend(legend);
    AddCurve(plot, rect, c.mhz, c.s11_db, c.role, kThinPenWidth, y2);
    s21.emplace_back(c.s21_db);
    s11.emplace_back(c.s11_db);
  }
  if (figure.bands) {
    QCPGraph* band = AddBand(plot, rect, figure.bands->mhz, figure.bands->s21_db);
    band->setName(Text(figure.bands->name));
    band->addToLegend(legend);
    AddBand(plot, rect, figure.bands->mhz, figure.bands->s11_db, y2);
  }
  UseFrequencyAxis(x, figure.frequency_scale);
  x->setLabel(Text(texts.frequency_axis));
  y->setLabel(Text(texts.magnitude_axis));
  y2->setLabel(Text(texts.reflection_axis));

  const FigureCurves& first = figure.curves.front();
  x->setRange(first.mhz.front(), first.mhz.back());
  const auto [s21_lo, s21_hi] = Extent(s21);
  SetDecibelRange(y, s21_lo, s21_hi);
  const auto [s11_lo, s11_hi] = Extent(s11);
  SetDecibelRange(y2, s11_lo, s11_hi);

  // S21 is named at its left end, S11 at its right end: for a low-pass both
  // run near the top there, each away from the other.
  const auto clamp = [](QCPAxis* axis, double v) {
    return std::clamp(v, axis->range().lower, axis->range().upper);
  };
  AddLabel(plot, rect, y, Text(texts.s21_label), first.mhz.front(), clamp(y, first.s21_db.front()),
           Qt::AlignLeft | Qt::AlignTop);
  AddLabel(plot, rect, y2, Text(texts.s11_label), first.mhz.back(), clamp(y2, first.s11_db.back()),
           Qt::AlignRight | Qt::AlignTop);
}

// The delay axis spans at least this share of the mean pass-band delay, so
// that a flat delay is not blown up into noise, and the pass band's own
// spread with this much room around it.
constexpr double kLeastDelaySpan = 0.04;
constexpr double kDelayRoom = 1.25;

// The group delay panel, under the magnitude panel on the same frequencies.
void DrawDelayPanel(QCustomPlot& plot, QCPAxisRect* rect, const ResponseFigure& figure) {
  std::vector<std::span<const double>> lists;
  if (figure.bands) {
    AddBand(plot, rect, figure.bands->mhz, figure.bands->group_delay_ns);
    lists.emplace_back(figure.bands->group_delay_ns.high);
  }
  for (const FigureCurves& c : figure.curves) {
    AddCurve(plot, rect, c.mhz, c.group_delay_ns, c.role, kMainPenWidth);
    lists.emplace_back(c.group_delay_ns);
  }
  QCPAxis* x = rect->axis(QCPAxis::atBottom);
  QCPAxis* y = rect->axis(QCPAxis::atLeft);
  UseFrequencyAxis(x, figure.frequency_scale);
  x->setLabel(Text(figure.texts.frequency_axis));
  y->setLabel(Text(figure.texts.delay_axis));
  x->setRange(figure.curves.front().mhz.front(), figure.curves.front().mhz.back());

  // Around the mean of the first set's pass band, wide enough for every
  // set's pass band.
  if (const std::optional<analysis::Passband>& passband = figure.passband) {
    const auto within = [&](double mhz) { return mhz >= passband->from_mhz && mhz <= passband->to_mhz; };
    const FigureCurves& first = figure.curves.front();
    double sum = 0;
    int count = 0;
    for (std::size_t i = 0; i < first.mhz.size(); ++i) {
      if (!within(first.mhz[i])) continue;
      sum += first.group_delay_ns[i];
      ++count;
    }
    const double mean = count > 0 ? sum / count : 0;
    if (mean > 0) {
      double spread = 0;
      for (const FigureCurves& c : figure.curves) {
        for (std::size_t i = 0; i < c.mhz.size(); ++i) {
          if (within(c.mhz[i])) spread = std::max(spread, std::abs(c.group_delay_ns[i] - mean));
        }
      }
      const double half = std::max(kDelayRoom * spread, 0.5 * kLeastDelaySpan * mean);
      y->setRange(std::max(0.0, mean - half), mean + half);
      return;
    }
  }
  double hi = 0;
  for (const std::span<const double> values : lists) {
    hi = std::max(hi, *std::max_element(values.begin(), values.end()));
  }
  y->setRange(0, hi > 0 ? hi * 1.1 : 1.0);
}

// The step response panel.
void DrawStepPanel(QCustomPlot& plot, QCPAxisRect* rect, const ResponseFigure& figure) {
  std::vector<std::span<const double>> keys, values;
  if (figure.bands) {
    AddBand(plot, rect, figure.bands->step_ns, figure.bands->step_volts);
    keys.emplace_back(figure.bands->step_ns);
    values.emplace_back(figure.bands->step_volts.low);
    values.emplace_back(figure.bands->step_volts.high);
  }
  for (const FigureCurves& c : figure.curves) {
    AddCurve(plot, rect, c.step_ns, c.step_volts, c.role, kMainPenWidth);
    keys.emplace_back(c.step_ns);
    values.emplace_back(c.step_volts);
  }
  QCPAxis* x = rect->axis(QCPAxis::atBottom);
  QCPAxis* y = rect->axis(QCPAxis::atLeft);
  x->setLabel(Text(figure.texts.time_axis));
  y->setLabel(Text(figure.texts.step_axis));
  double t0 = keys.front().front(), t1 = keys.front().back();
  for (const std::span<const double> k : keys) {
    t0 = std::min(t0, k.front());
    t1 = std::max(t1, k.back());
  }
  x->setRange(t0, t1 > t0 ? t1 : t0 + 1);
  double lo = 0, hi = 0;
  for (const std::span<const double> v : values) {
    lo = std::min(lo, *std::min_element(v.begin(), v.end()));
    hi = std::max(hi, *std::max_element(v.begin(), v.end()));
  }
  SetPaddedRange(y, lo, hi, 0.05);
}

// Sends Qt's messages nowhere while it lives, then restores the handler
// that was there: an offscreen rendering has nobody to tell about fonts or
// runtime folders, and a command-line program's standard error is its own.
class QuietQt {
 public:
  QuietQt() : previous_(qInstallMessageHandler(Discard)) {}
  ~QuietQt() { qInstallMessageHandler(previous_); }
  QuietQt(const QuietQt&) = delete;
  QuietQt& operator=(const QuietQt&) = delete;

 private:
  static void Discard(QtMsgType, const QMessageLogContext&, const QString&) {}
  QtMessageHandler previous_;
};

// The running QApplication, or one made on the offscreen platform for as
// long as this object lives. The "-platform" argument outranks
// QT_QPA_PLATFORM, so no display is ever looked for.
class OffscreenApplication {
 public:
  OffscreenApplication() {
    if (QCoreApplication::instance() == nullptr) {
      app_ = std::make_unique<QApplication>(argc_, argv_);
    }
  }
  OffscreenApplication(const OffscreenApplication&) = delete;
  OffscreenApplication& operator=(const OffscreenApplication&) = delete;

  // Whether widgets can be made: a QApplication runs.
  [[nodiscard]] static bool Usable() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
  }

 private:
  // QApplication keeps references to these for its whole life.
  char name_[7] = "vornel";
  char platform_[10] = "-platform";
  char offscreen_[10] = "offscreen";
  char* argv_[4] = {name_, platform_, offscreen_, nullptr};
  int argc_ = 3;
  std::unique_ptr<QApplication> app_;
};

}  // namespace

void LayOutResponseFigure(QCustomPlot& plot, const ResponseFigure& figure) {
  plot.clearItems();
  plot.clearPlottables();
  qDeleteAll(plot.findChildren<QCPMarginGroup*>(QString(), Qt::FindDirectChildrenOnly));
  plot.plotLayout()->clear();  // the old panels, legend and title
  plot.setAutoAddPlottableToLegend(false);
  // Tick labels as every number of this program: a decimal point, no
  // grouping, whatever the desktop's language.
  QLocale numbers = QLocale::c();
  numbers.setNumberOptions(QLocale::OmitGroupSeparator);
  plot.setLocale(numbers);
  if (plot.layer(kBandLayer) == nullptr) {
    plot.addLayer(kBandLayer, plot.layer(QStringLiteral("main")), QCustomPlot::limBelow);
  }
  if (plot.layer(kChosenLayer) == nullptr) {
    plot.addLayer(kChosenLayer, plot.layer(QStringLiteral("main")), QCustomPlot::limAbove);
  }

  QCPLayoutGrid* layout = plot.plotLayout();
  QFont title_font = plot.font();
  // A quarter larger than the plot's font, which may be set in pixels (the
  // window's is) or in points.
  if (title_font.pixelSize() > 0) {
    title_font.setPixelSize(qRound(title_font.pixelSize() * 1.25));
  } else {
    title_font.setPointSizeF(title_font.pointSizeF() * 1.25);
  }
  title_font.setBold(true);
  layout->addElement(0, 0, new QCPTextElement(&plot, Text(figure.texts.title), title_font));

  // The legend in the middle of its row: empty elements take the room on
  // either side.
  auto* legend_row = new QCPLayoutGrid;
  layout->addElement(1, 0, legend_row);
  auto* legend = new QCPLegend;
  legend_row->addElement(0, 0, new QCPLayoutElement(&plot));
  legend_row->addElement(0, 1, legend);
  legend_row->addElement(0, 2, new QCPLayoutElement(&plot));
  legend_row->setColumnStretchFactors({1.0, 0.001, 1.0});
  legend->setLayer(QStringLiteral("legend"));
  legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
  legend->setIconSize(40, 14);
  legend->setBorderPen(Qt::NoPen);
  legend->setMargins(QMargins(6, 2, 6, 2));
  plot.legend = legend;

  // The three panels one above the other, the magnitude panel the tallest.
  auto* magnitude = new QCPAxisRect(&plot);
  auto* delay = new QCPAxisRect(&plot);
  auto* step = new QCPAxisRect(&plot);
  layout->addElement(2, 0, magnitude);
  layout->addElement(3, 0, delay);
  layout->addElement(4, 0, step);
  layout->setRowStretchFactors({0.01, 0.01, 5.0, 3.0, 3.0});
  layout->setRowSpacing(0);

  // Every panel's plotting area starts and ends at the same x: the magnitude
  // and delay panels then show their frequencies at the same pixels.
  auto* edges = new QCPMarginGroup(&plot);
  for (QCPAxisRect* rect : {magnitude, delay, step}) rect->setMarginGroup(QCP::msLeft | QCP::msRight, edges);

  DrawMagnitudePanel(plot, magnitude, figure, legend);
  DrawDelayPanel(plot, delay, figure);
  DrawStepPanel(plot, step, figure);
}

Expected<std::string> RenderResponseFigure(const ResponseFigure& figure, ImageFormat format,
                                           ImageSize size) {
  if (Status drawable = Validate(figure); !drawable) return Fail("cannot draw the figure: ", drawable.error());
  if (size.width < 1 || size.height < 1 || size.width > kMaxImageSide ||
      size.height > kMaxImageSide) {
    return Fail("an image side must be 1 to " + std::to_string(kMaxImageSide) + " pixels");
  }

  const QuietQt quiet;
  const OffscreenApplication application;
  if (!OffscreenApplication::Usable()) {
    return Fail("cannot draw: the program runs Qt without widgets");
  }
  QCustomPlot plot;
  plot.resize(size.width, size.height);
  LayOutResponseFigure(plot, figure);

  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (format == ImageFormat::Png) {
    QImage image(size.width, size.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QCPPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    plot.toPainter(&painter, size.width, size.height);
    painter.end();
    if (!image.save(&buffer, "PNG")) return Fail("cannot encode the figure as PNG");
  } else {
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(size.width, size.height));
    generator.setViewBox(QRect(0, 0, size.width, size.height));
    generator.setResolution(96);  // the size in mm that the pixels make on a usual screen
    generator.setTitle(Text(figure.texts.title));
    QCPPainter painter;
    if (!painter.begin(&generator)) return Fail("cannot encode the figure as SVG");
    painter.setMode(QCPPainter::pmVectorized);
    plot.toPainter(&painter, size.width, size.height);
    painter.end();
  }
  return bytes.toStdString();
}

}  // namespace vornel::plot
