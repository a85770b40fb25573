// SPDX-License-Identifier: GPL-3.0-or-later
#include "response_window/response_window.h"

#include <qcustomplot.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "analysis/sweep.h"
#include "base/atomic_file.h"
#include "design/design.h"
#include "io/touchstone.h"
#include "plot/response_plot.h"
#include "response_window/points_model.h"
#include "response_window/window_place.h"

namespace vornel::response {
namespace {

// The explicit length means the view need not be null-terminated.
QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString DrawingName(int order, Ladder ladder) {
  return QString::number(order) + QStringLiteral("次 ") + Utf8(JapaneseLadderName(ladder));
}

// The size a window first opens at, and the smallest that keeps the figures
// line, the controls and all three panels readable.
constexpr QSize kOpeningSize(960, 820);
constexpr QSize kMinimumSize(720, 600);

// Where each drawing's window keeps its geometry between runs.
QString GeometryKey(int order, Ladder ladder) {
  // Each order and ladder gets its own key. For example, order 5 with a series-first ladder gives
  // "response-window/order5-series/geometry".
  return QStringLiteral("response-window/order%1-%2/geometry")
      .arg(order)
      .arg(ladder == Ladder::SeriesFirst ? QStringLiteral("series") : QStringLiteral("shunt"));
}

// Each call builds a fresh QSettings under the program's organisation and application names, so
// callers keep no settings object.
QSettings Settings() { return QSettings(QStringLiteral("vornel"), QStringLiteral("vornel")); }

// A figure of five significant digits, with a point in every locale.
QString Figure(double value) { return QString::number(value, 'g', 5); }

}  // namespace

QString BandName(BandSettings settings) {
  // The name carries the tolerance and trial count the band was computed with.
  return QStringLiteral("許容差 ±%1 %・%2 回 の 5〜95 %").arg(Figure(settings.tolerance_percent)).arg(settings.trials);
}

namespace {

// The standard series of the combo box, in its order.
constexpr parts::Series kSeries[] = {parts::Series::E12, parts::Series::E24, parts::Series::E96};

// One line of text of the window, read by a screen reader as its text, with
// `description` saying what it is; `name` finds it in the tests.
QLabel* TextLine(QWidget* parent, const QString& name, const QString& description) {
  // Plain text keeps design text from being taken as rich text. The selection flags let users copy
  // a line without editing it.
  auto* line = new QLabel(parent);
  line->setObjectName(name);
  line->setAccessibleDescription(description);
  line->setTextFormat(Qt::PlainText);
  line->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  return line;
}

plot::FigureCurves Curve(std::string name, plot::CurveRole role, const DrawingResponse& response,
                         const Curves& curves) {
  // The braces follow the field order of plot::FigureCurves, and ShowBlank fills the ideal-only
  // curve in the same order.
  return {std::move(name), role,        response.mhz,     curves.s21_db, curves.s11_db,
          curves.delay_ns, response.ns, curves.step_volts};
}

}  // namespace

ResponseWindow::ResponseWindow(DrawingSource source, QWidget* main_window)
    : QWidget(main_window, Qt::Tool), source_(std::move(source)) {
  // Closing the main window ends the program, whatever response windows are open.
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(DrawingName(source_.order, source_.ladder) + QStringLiteral(" — 周波数特性"));
  setMinimumSize(kMinimumSize);
  // Placing happens after `source_` is set, since the saved geometry is keyed by its order and
  // ladder.
  Place(main_window);

  // A screen reader reads the header, the caution, the figures line and the
  // note as their text; what each one is goes in its description.
  header_ = TextLine(this, QStringLiteral("header"), QStringLiteral("表示中の設計"));
  caution_ = TextLine(this, QStringLiteral("caution"), QStringLiteral("注意"));
  caution_->setWordWrap(true);
  // The caution stays hidden until Redraw finds one for the current inputs.
  caution_->hide();
  figures_ = TextLine(this, QStringLiteral("figures"), QStringLiteral("特性値"));
  note_ = TextLine(this, QStringLiteral("note"), QStringLiteral("注意"));

  ideal_ = new QCheckBox(QStringLiteral("理想値"), this);
  ideal_->setToolTip(QStringLiteral("この次数で最後に押した方式の理想設計値を重ねて表示"));
  ideal_->setChecked(true);
  standard_ = new QCheckBox(QStringLiteral("標準値"), this);
  standard_->setToolTip(QStringLiteral("箱の値を最も近い標準値に丸めて重ねて表示"));
  series_ = new QComboBox(this);
  series_->setAccessibleName(QStringLiteral("標準値の系列"));
  for (const parts::Series series : kSeries) series_->addItem(Utf8(std::string(parts::SeriesName(series))));
  // Index 1 of `kSeries` is E24, so the combo box order and `kSeries` must stay in step.
  series_->setCurrentIndex(1);  // E24
  band_ = new QCheckBox(QStringLiteral("許容差"), this);
  band_->setToolTip(QStringLiteral("選んだ部品 (標準値を表示中はその値) を許容差の範囲で変えた試行の 5〜95 % の範囲"));
  tolerance_ = new QDoubleSpinBox(this);
  tolerance_->setAccessibleName(QStringLiteral("許容差 (%)"));
  tolerance_->setRange(kMinBandTolerancePercent, kMaxBandTolerancePercent);
  tolerance_->setDecimals(1);
  tolerance_->setSingleStep(0.5);
  tolerance_->setPrefix(QStringLiteral("±"));
  tolerance_->setSuffix(QStringLiteral(" %"));
  // Both defaults come from BandSettings{}, so the spin boxes open at the values the band
  // computation uses by default.
  tolerance_->setValue(BandSettings{}.tolerance_percent);
  trials_ = new QSpinBox(this);
  trials_->setAccessibleName(QStringLiteral("試行回数"));
  trials_->setRange(kMinBandTrials, kMaxBandTrials);
  trials_->setSingleStep(100);
  trials_->setSuffix(QStringLiteral(" 回"));
  trials_->setValue(BandSettings{}.trials);
  yield_limit_ = new QDoubleSpinBox(this);
  yield_limit_->setAccessibleName(QStringLiteral("歩留まりの限度 (遮断周波数の ± %)"));
  yield_limit_->setToolTip(QStringLiteral("歩留まり: 遮断周波数が箱の値の遮断周波数の ± この範囲に入る試行の割合"));
  yield_limit_->setRange(kMinYieldLimitPercent, kMaxYieldLimitPercent);
  yield_limit_->setDecimals(1);
  yield_limit_->setSingleStep(0.5);
  yield_limit_->setPrefix(QStringLiteral("限度 ±"));
  yield_limit_->setSuffix(QStringLiteral(" %"));
  yield_limit_->setValue(BandSettings{}.yield_limit_percent);
  parts_ = TextLine(this, QStringLiteral("parts"), QStringLiteral("標準値の部品表"));
  parts_->hide();
  band_figures_ = TextLine(this, QStringLiteral("band-figures"), QStringLiteral("許容差の試行の結果"));
  band_figures_->hide();

  fit_ = new QPushButton(QStringLiteral("表示範囲を戻す"), this);
  fit_->setToolTip(QStringLiteral("軸を指定の遮断周波数に合わせ直す (入力中は軸を動かしません)"));

  export_ = new QPushButton(QStringLiteral("書き出し…"), this);
  auto* exports = new QMenu(export_);
  struct ExportEntry {
    const char* text;
    Export what;
    const char* name;
    const char* filter;
  };
  static constexpr ExportEntry kExports[] = {
      {"図 (PNG, SVG)…",                     Export::Figure,         "response.png",  "PNG (*.png);;SVG (*.svg)"},
      {"周波数特性の数値表 (CSV)…",          Export::FrequencyTable, "frequency.csv", "CSV (*.csv)"},
      {"ステップ応答の数値表 (CSV)…",        Export::StepTable,      "step.csv",      "CSV (*.csv)"},
      {"箱の値の Sパラメータ (Touchstone)…", Export::Touchstone,     "boxes.s2p",     "Touchstone (*.s2p)"},
  };
  for (const ExportEntry& entry : kExports) {
    exports->addAction(QString::fromUtf8(entry.text), this, [this, entry] {
      // chopped(1) drops the trailing "…" (one character) from the menu text to make the dialog
      // title.
      const QString path = QFileDialog::getSaveFileName(this, QString::fromUtf8(entry.text).chopped(1),
                                                        QString::fromUtf8(entry.name), QString::fromUtf8(entry.filter));
      // An empty path means the dialog was cancelled, and nothing is written.
      if (path.isEmpty()) return;
      // The path is encoded for the platform's file system before becoming a
      // std::filesystem::path.
      const std::filesystem::path file(QFile::encodeName(path).toStdString());
      // A failed Status carries a message, which is shown in a warning box and not thrown.
      if (const Status written = ExportTo(entry.what, file); !written) {
        QMessageBox::warning(this, QStringLiteral("書き出し"),
                             QStringLiteral("書き出せませんでした: %1").arg(Utf8(written.error().message)));
      }
    });
  }
  export_->setMenu(exports);

  auto* controls = new QHBoxLayout;
  for (QWidget* control :
       std::initializer_list<QWidget*>{ideal_, standard_, series_, band_, tolerance_, trials_, yield_limit_, fit_, export_}) {
    controls->addWidget(control);
  }
  controls->addStretch();

  plot_ = new QCustomPlot(this);
  plot_->setAccessibleName(QStringLiteral("周波数特性とステップ応答のグラフ"));
  frequency_points_ = new PointsModel(this);
  step_points_ = new PointsModel(this);

  auto* tables = new QWidget(this);
  auto* table_layout = new QHBoxLayout(tables);
  // Both tables get the same view setup, each bound to its own model and screen-reader name.
  for (const auto& [model, name] : {std::pair{frequency_points_, QStringLiteral("周波数特性の数値表")},
                                    {step_points_, QStringLiteral("ステップ応答の数値表")}}) {
    auto* view = new PointsView(tables);
    view->setModel(model);
    view->setAccessibleName(name);
    view->verticalHeader()->setVisible(false);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_layout->addWidget(view);
  }
  auto* tabs = new QTabWidget(this);
  tabs->addTab(plot_, QStringLiteral("グラフ"));
  tabs->addTab(tables, QStringLiteral("数値表"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(header_);
  layout->addWidget(caution_);
  layout->addWidget(figures_);
  layout->addWidget(note_);
  layout->addLayout(controls);
  layout->addWidget(parts_);
  layout->addWidget(band_figures_);
  // Stretch factor 1 gives the tabs all spare height, while the text lines keep their natural
  // size.
  layout->addWidget(tabs, 1);
  readout_ = TextLine(this, QStringLiteral("readout"), QStringLiteral("カーソル位置の値"));
  readout_->setText(QStringLiteral("グラフ上で値を読めます (ホイールで拡大、ドラッグで移動、←→ キーでも読み取り)"));
  layout->addWidget(readout_);
  marker_line_ = TextLine(this, QStringLiteral("markers"), QStringLiteral("マーカーの値"));
  marker_line_->setToolTip(QStringLiteral("グラフをクリックでマーカー A、Shift+クリックで B (キーでは A・B)"));
  // Two markers and their difference run longer than the window is wide.
  marker_line_->setWordWrap(true);
  layout->addWidget(marker_line_);
  // Mouse tracking makes mouseMove fire without a held button, so the readout follows the pointer.
  plot_->setMouseTracking(true);
  // Strong focus lets the plot take key presses, which the event filter passes to ReadByKey.
  plot_->setFocusPolicy(Qt::StrongFocus);
  plot_->setAccessibleDescription(QStringLiteral("←→: 読み取り位置 (Shift で 10 点)　↑↓: 周波数とステップ応答の切り替え　"
                                                "A・B: マーカー　Esc: マーカーを消す"));
  plot_->installEventFilter(this);
  connect(plot_, &QCustomPlot::mouseMove, this, &ResponseWindow::ReadAt);
  // The press position is kept so PlaceMarker can tell a click from a drag.
  connect(plot_, &QCustomPlot::mousePress, this, [this](QMouseEvent* event) { press_at_ = event->position(); });
  connect(plot_, &QCustomPlot::mouseRelease, this, &ResponseWindow::PlaceMarker);

  refresh_timer_ = new QTimer(this);
  // A zero-interval single shot gathers every edit of one event-loop pass into one Redraw.
  // Restarting it while pending does not add a second redraw.
  refresh_timer_->setSingleShot(true);
  refresh_timer_->setInterval(0);
  connect(refresh_timer_, &QTimer::timeout, this, &ResponseWindow::Redraw);
  for (const QLineEdit* box : source_.boxes) {
    // Edits go through RefreshSoon, which keeps the current axes, markers and reading. Only `fit_`
    // resets them, through Refresh.
    connect(box, &QLineEdit::textChanged, this, &ResponseWindow::RefreshSoon);
  }
  for (const QLineEdit* input : {source_.frequency, source_.impedance}) {
    connect(input, &QLineEdit::textChanged, this, &ResponseWindow::RefreshSoon);
  }
  for (QCheckBox* box : {ideal_, standard_, band_}) {
    // Toggles redraw at once, since a single click makes a single change.
    connect(box, &QCheckBox::toggled, this, &ResponseWindow::Redraw);
  }
  connect(series_, &QComboBox::currentIndexChanged, this, &ResponseWindow::Redraw);
  connect(tolerance_, &QDoubleSpinBox::valueChanged, this, &ResponseWindow::RefreshSoon);
  connect(trials_, &QSpinBox::valueChanged, this, &ResponseWindow::RefreshSoon);
  connect(yield_limit_, &QDoubleSpinBox::valueChanged, this, &ResponseWindow::RefreshSoon);
  connect(fit_, &QPushButton::clicked, this, &ResponseWindow::Refresh);
  band_job_ = new QFutureWatcher<Band>(this);
  // One watcher serves every band job, and BandReady handles each result.
  connect(band_job_, &QFutureWatcher<Band>::finished, this, &ResponseWindow::BandReady);
  // The first draw happens here, with the axes still unset.
  Refresh();
}

// The job reads only its own copies, but runs this module's code: it ends
// before the window does.
ResponseWindow::~ResponseWindow() {
  // The wait makes sure no band job still runs this module's code once the window is gone.
  band_job_->waitForFinished();
  // A hidden window saved its geometry in hideEvent, so only a visible one saves it here.
  if (isVisible()) KeepGeometry();
}

void ResponseWindow::Place(QWidget* main_window) {
  // A saved geometry wins. If there is none, or it cannot be restored, the window is sized and
  // placed below.
  if (restoreGeometry(Settings().value(GeometryKey(source_.order, source_.ladder)).toByteArray())) return;
  if (main_window == nullptr) {
    resize(kOpeningSize);
    return;
  }
  int open = 0;
  // The window has no meta-object of its own: told from the main window's
  // other children by its type.
  for (const QObject* child : main_window->children()) {
    const auto* other = dynamic_cast<const ResponseWindow*>(child);
    // Only other visible response windows of the same main window count, and their number goes to
    // WindowPlace.
    open += other != nullptr && other != this && other->isVisible() ? 1 : 0;
  }
  const QRect screen = main_window->screen()->availableGeometry();
  // The opening size is shrunk to the screen but never below the minimum. A 1280×720 screen gives
  // 960×720, and an 800×560 screen gives 800×600, taller than the screen.
  const QSize size = kOpeningSize.boundedTo(screen.size()).expandedTo(kMinimumSize);
  resize(size);
  move(WindowPlace(screen, main_window->frameGeometry(), size, open));
}

void ResponseWindow::KeepGeometry() {
  Settings().setValue(GeometryKey(source_.order, source_.ladder), saveGeometry());
}

void ResponseWindow::hideEvent(QHideEvent* event) {
  // Saving on every hide keeps the last place even if the window is shown again and later
  // destroyed while hidden.
  KeepGeometry();
  QWidget::hideEvent(event);
}

void ResponseWindow::RefreshSoon() { refresh_timer_->start(); }

DrawingTexts ResponseWindow::ReadTexts() const {
  // `last_press` may be empty. A default LastPress then has no plan, so no ideal design is known.
  const LastPress press = source_.last_press ? source_.last_press() : LastPress{};
  DrawingTexts texts{source_.order, source_.ladder, {}, source_.frequency->text().toStdString(),
                     source_.impedance->text().toStdString(), press.plan};
  // The impedance counts as changed only when a plan exists and the field no longer holds the
  // impedance it was pressed with.
  texts.impedance_changed = press.plan != nullptr && source_.impedance->text() != press.impedance;
  for (const QLineEdit* box : source_.boxes) texts.boxes.push_back(box->text().toStdString());
  return texts;
}

ShowOptions ResponseWindow::Options() const {
  ShowOptions options;
  options.ideal = ideal_->isChecked();
  // The standard series is set only while its box is checked. Otherwise it stays at its default.
  if (standard_->isChecked()) options.standard = kSeries[series_->currentIndex()];
  // Passing the current axes lets a redraw keep the view, unless Refresh has just cleared them.
  options.axes = axes_;
  options.band = {tolerance_->value(), trials_->value(), yield_limit_->value()};
  return options;
}

void ResponseWindow::Refresh() {
  // Refresh forgets the axes, both markers and the keyboard reading, so the next draw lays the
  // panels out afresh.
  axes_.reset();
  markers_ = {};
  reading_.reset();
  Redraw();
}

void ResponseWindow::Redraw() {
  // Stopping the timer keeps a queued timeout from redrawing a second time after a direct call.
  refresh_timer_->stop();
  // Each redraw gets a new number, and band jobs carry the number of the redraw that started them.
  ++refreshes_;
  const DrawingTexts texts = ReadTexts();
  shown_ = ComputeDrawingResponse(texts, Options());
  header_->setText(Utf8(HeaderLine(texts, shown_)));
  const std::optional<std::string> caution = InputsCaution(texts);
  caution_->setText(caution ? Utf8(*caution) : QString());
  caution_->setVisible(caution.has_value());
  const auto* response = std::get_if<DrawingResponse>(&shown_);
  // A band from an earlier draw is dropped when there is nothing to band or banding is off.
  if (response == nullptr || !band_->isChecked()) band_shown_.reset();
  if (response == nullptr) {
    const Blank& blank = std::get<Blank>(shown_);
    // With only the ideal design shown, its axes become the current ones.
    if (blank.ideal) axes_ = blank.ideal->axes;
    ShowBlank(blank);
    return;
  }
  axes_ = response->axes;
  Show(*response);
  // The curves appear at once, and the band is added by a second Show when its job finishes.
  if (band_->isChecked()) StartBand();
}

void ResponseWindow::StartBand() {
  // Only one job runs at a time. A later request is only flagged, and BandReady starts it.
  if (band_running_) {
    band_again_ = true;
    return;
  }
  const auto* response = std::get_if<DrawingResponse>(&shown_);
  if (response == nullptr) return;
  band_running_ = true;
  // The job captures its own copies of the chosen values, samples, settings and redraw number, so
  // it never reads the window's state.
  band_job_->setFuture(QtConcurrent::run([around = response->chosen, mhz = response->mhz, ns = response->ns,
                                          settings = Options().band, refresh = refreshes_] {
    return Band{refresh, mhz, ns, ToleranceBand(around, mhz, ns, settings)};
  }));
}

void ResponseWindow::BandReady() {
  band_running_ = false;
  Band band = band_job_->result();
  // A queued request is started before the finished result is judged, and it bands whatever
  // `shown_` holds now.
  if (band_again_) {
    band_again_ = false;
    StartBand();
  }
  const auto* response = std::get_if<DrawingResponse>(&shown_);
  // A result whose redraw number is old is dropped. For example, a job started at redraw 7 is
  // discarded once typing has raised the count to 9.
  if (band.refresh != refreshes_ || response == nullptr || !band_->isChecked()) return;
  band_shown_ = std::move(band);
  // Showing again puts the band's figures and shading on top of the current curves.
  Show(*response);
}

plot::FigureTexts ResponseWindow::FigureTexts() const {
  return {(DrawingName(source_.order, source_.ladder) + QStringLiteral("の周波数特性")).toStdString(),
          "周波数 (MHz)", "|S21| (dB)", "|S11| (dB)", "群遅延 (ns)", "時間 (ns)", "ステップ応答 (V)",
          "|S21|", "|S11|"};
}

QString ResponseWindow::IdealName() const {
  // The ideal curve is named with the family of the plan last pressed, when there is one.
  const LadderPlan* plan = source_.last_press ? source_.last_press().plan : nullptr;
  return plan ? QStringLiteral("理想値 (%1)").arg(Utf8(JapaneseFamilyName(plan->family))) : QStringLiteral("理想値");
}

namespace {

// One set's figures in one line, after its name unless it is the boxes'.
QString FiguresLine(const plot::FigureCurves& curve, const analysis::Figures& f) {
  // The boxes' line carries no name, and every other set is prefixed with its curve's name.
  QString line = curve.role == plot::CurveRole::Chosen ? QString() : Utf8(curve.name) + QStringLiteral(": ");
  // A figure that could not be found shows as "—".
  return line + QStringLiteral("遮断周波数 %1 MHz　通過域の群遅延変動 %2 ns　オーバーシュート %3 %")
                    .arg(f.cutoff_mhz ? Figure(*f.cutoff_mhz) : QStringLiteral("—"),
                         f.delay_variation_ns ? Figure(*f.delay_variation_ns) : QStringLiteral("—"),
                         f.step ? Figure(f.step->overshoot_percent) : QStringLiteral("—"));
}

}  // namespace

void ResponseWindow::Show(const DrawingResponse& response) {
  parts_->setText(Utf8(response.parts_list));
  // The parts list is visible only when there is one.
  parts_->setVisible(!response.parts_list.empty());
  note_->clear();
  note_->hide();

  plot::ResponseFigure figure;
  figure.texts = FigureTexts();
  // The boxes' curve always comes first, and both the figures lines and the table columns follow
  // this order.
  figure.curves.push_back(Curve("箱の値", plot::CurveRole::Chosen, response, response.boxes));
  if (const auto& edges = response.figures.edges) figure.passband = analysis::PassbandOf(*edges);
  if (response.ideal) {
    figure.curves.push_back(Curve(IdealName().toStdString(), plot::CurveRole::Ideal, response, *response.ideal));
  }
  if (response.standard) {
    figure.curves.push_back(
        Curve("標準値 " + series_->currentText().toStdString(),
              plot::StandardRole(kSeries[series_->currentIndex()]), response, *response.standard));
  }
  // The boxes' figures, then those of every other set drawn, a line each.
  QStringList lines;
  for (const plot::FigureCurves& curve : figure.curves) {
    // A curve that is neither Chosen nor Ideal was added only when `response.standard` is set, so
    // its figures are those.
    lines << FiguresLine(curve, curve.role == plot::CurveRole::Chosen ? response.figures
                                : curve.role == plot::CurveRole::Ideal ? response.ideal->figures
                                                                        : response.standard->figures);
  }
  figures_->setText(lines.join(u'\n'));

  // A finished band without an outcome is treated as no band.
  const bool banded = band_shown_ && band_shown_->outcome;
  band_figures_->setVisible(banded);
  if (banded) {
    const ToleranceOutcome& outcome = *band_shown_->outcome;
    const BandSettings settings = Options().band;
    band_figures_->setText(QStringLiteral("許容差の試行: 遮断周波数 5〜95 % %1〜%2 MHz　歩留まり (遮断周波数が ±%3 % 以内) %4 %")
                               .arg(Figure(outcome.cutoff_mhz.p5), Figure(outcome.cutoff_mhz.p95),
                                    Figure(settings.yield_limit_percent), Figure(outcome.yield_percent)));
    // The band is drawn on the samples captured when its job started, not on the current ones.
    figure.bands = plot::BandFigure(BandName(settings).toStdString(), outcome.bands, band_shown_->mhz,
                                    band_shown_->ns);
  }
  // Layout replaces the figure's items, so the annotations are added after it. `figure_` is kept
  // for export.
  plot::LayOutResponseFigure(*plot_, figure);
  figure_ = figure;
  Annotate(response);
  plot_->replot();
  ListPoints(figure, response.mhz, response.ns);
}

void ResponseWindow::ListPoints(const plot::ResponseFigure& figure, const std::vector<double>& mhz,
                                const std::vector<double>& ns) {
  // Every set drawn, side by side, under the name its curve has.
  std::vector<PointsColumn> frequency{{QStringLiteral("周波数 (MHz)"), mhz}};
  std::vector<PointsColumn> step{{QStringLiteral("時間 (ns)"), ns}};
  for (const plot::FigureCurves& curve : figure.curves) {
    const QString name = Utf8(curve.name);
    frequency.push_back({name + QStringLiteral(" |S21| (dB)"), curve.s21_db});
    frequency.push_back({name + QStringLiteral(" |S11| (dB)"), curve.s11_db});
    frequency.push_back({name + QStringLiteral(" 群遅延 (ns)"), curve.group_delay_ns});
    step.push_back({name + QStringLiteral(" 負荷電圧 (V)"), curve.step_volts});
  }
  // SetColumns cuts or pads every column to the length of that first one.
  frequency_points_->SetColumns(std::move(frequency));
  step_points_->SetColumns(std::move(step));
}

void ResponseWindow::ShowBlank(const Blank& blank) {
  parts_->hide();
  band_figures_->hide();
  note_->setText(Utf8(blank.note));
  note_->show();
  marker_items_.clear();
  marker_line_->clear();
  // Items, plottables and panels are all cleared before anything is drawn.
  plot_->clearItems();
  plot_->clearPlottables();
  plot_->plotLayout()->clear();
  if (!blank.ideal) {
    figures_->setText(QStringLiteral("遮断周波数 —　通過域の群遅延変動 —　オーバーシュート —"));
    // An empty `figure_` makes ExportTo refuse every export.
    figure_ = {};
    plot_->replot();
    // Both tables are emptied, since there is nothing to list.
    frequency_points_->SetColumns({});
    step_points_->SetColumns({});
    return;
  }
  // The ideal design alone, in its own colour, as it is drawn beside the boxes.
  const IdealAlone& ideal = *blank.ideal;
  plot::ResponseFigure figure;
  figure.texts = FigureTexts();
  figure.curves.push_back({IdealName().toStdString(), plot::CurveRole::Ideal, ideal.mhz, ideal.curves.s21_db,
                           ideal.curves.s11_db, ideal.curves.delay_ns, ideal.ns, ideal.curves.step_volts});
  if (const auto& edges = ideal.curves.figures.edges) figure.passband = analysis::PassbandOf(*edges);
  // Only the ideal design's figures are listed, under its name.
  figures_->setText(FiguresLine(figure.curves.front(), ideal.curves.figures));
  plot::LayOutResponseFigure(*plot_, figure);
  figure_ = figure;
  plot_->replot();
  ListPoints(figure, ideal.mhz, ideal.ns);
}

namespace {

// The colour of the measuring marks: dark grey, apart from every curve's.
const QColor kMarkColour(0x55, 0x55, 0x55);

// The ends are set in the rect's data units, and the line is clipped to that panel.
QCPItemStraightLine* Line(QCustomPlot& plot, QCPAxisRect* rect, QPointF from, QPointF to) {
  auto* line = new QCPItemStraightLine(&plot);
  line->setClipAxisRect(rect);
  for (QCPItemPosition* end : {line->point1, line->point2}) {
    end->setAxes(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
  }
  line->point1->setCoords(from);
  line->point2->setCoords(to);
  QPen pen(kMarkColour, 1.0, Qt::DotLine);
  line->setPen(pen);
  return line;
}

void Label(QCustomPlot& plot, QCPAxisRect* rect, QPointF at, const QString& text, Qt::Alignment alignment) {
  auto* label = new QCPItemText(&plot);
  label->setClipAxisRect(rect);
  label->position->setAxes(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
  label->position->setCoords(at);
  label->setPositionAlignment(alignment);
  // The padding keeps a label's text off the line it names.
  label->setPadding(QMargins(4, 2, 4, 2));
  label->setColor(kMarkColour);
  label->setText(text);
}

}  // namespace

void ResponseWindow::Annotate(const DrawingResponse& response) {
  const QList<QCPAxisRect*> rects = plot_->axisRects();
  // Annotations assume three panels: magnitude, delay and step. Any other layout is left bare.
  if (rects.size() != 3) return;
  QCPAxisRect* magnitude = rects[0];
  QCPAxisRect* step = rects[2];
  const analysis::Figures& f = response.figures;
  // The half-power level is 10·log10(2) ≈ 3.0103 dB below the first frequency's |S21|. A first
  // point at −0.2 dB puts the line at −3.2103 dB.
  const double half_power = response.boxes.s21_db.front() - 3.0103;
  Line(*plot_, magnitude, {response.mhz.front(), half_power}, {response.mhz.back(), half_power});
  // Named below the line, midway along the axis: clear of the curves' own
  // names at its two ends.
  Label(*plot_, magnitude, {std::sqrt(response.mhz.front() * response.mhz.back()), half_power},
        QStringLiteral("−3 dB"), Qt::AlignHCenter | Qt::AlignTop);
  if (f.cutoff_mhz) {
    // The cut-off line crosses both frequency panels, spanning each one's current value range.
    for (QCPAxisRect* rect : {rects[0], rects[1]}) {
      const QCPRange values = rect->axis(QCPAxis::atLeft)->range();
      Line(*plot_, rect, {*f.cutoff_mhz, values.lower}, {*f.cutoff_mhz, values.upper});
    }
    Label(*plot_, magnitude, {*f.cutoff_mhz, magnitude->axis(QCPAxis::atLeft)->range().lower},
          QStringLiteral("fc %1 MHz").arg(Figure(*f.cutoff_mhz)), Qt::AlignLeft | Qt::AlignBottom);
  }
  if (f.step) {
    const analysis::StepMetrics& s = *f.step;
    const double t_end = response.ns.back();
    for (const double share : {0.1, 0.9}) {
      // The lines mark 10 % and 90 % of the settled voltage, so a 0.5 V final level gives lines at
      // 0.05 V and 0.45 V.
      Line(*plot_, step, {0, share * s.final_volts}, {t_end, share * s.final_volts});
    }
    Label(*plot_, step, {t_end, 0.1 * s.final_volts},
          QStringLiteral("立ち上がり (10→90 %) %1 ns").arg(Figure(s.rise_ns)), Qt::AlignRight | Qt::AlignBottom);
    const QCPRange volts = step->axis(QCPAxis::atLeft)->range();
    Line(*plot_, step, {s.settling_ns, volts.lower}, {s.settling_ns, volts.upper});
    Label(*plot_, step, {s.settling_ns, volts.lower + 0.5 * (volts.upper - volts.lower)},
          QStringLiteral("整定 (±1 %) %1 ns").arg(Figure(s.settling_ns)), Qt::AlignLeft | Qt::AlignVCenter);
    if (s.peak_ns) {
      // Named just under the settled level, right of the peak, clear of the curve.
      Label(*plot_, step, {*s.peak_ns, 0.97 * s.final_volts},
            QStringLiteral("オーバーシュート %1 %").arg(Figure(s.overshoot_percent)), Qt::AlignLeft | Qt::AlignTop);
    }
  }
  // Wheel zoom and drag pan along the keys; 表示範囲を戻す lays the panels
  // out again.
  plot_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
  for (QCPAxisRect* rect : rects) {
    // Drag and zoom act on the keys only, so the value axes stay as laid out.
    rect->setRangeDrag(Qt::Horizontal);
    rect->setRangeZoom(Qt::Horizontal);
  }
  // The magnitude and delay panels share their frequencies as they move.
  QCPAxis* top = rects[0]->axis(QCPAxis::atBottom);
  QCPAxis* delay = rects[1]->axis(QCPAxis::atBottom);
  // Linking both ways makes a pan or zoom in either frequency panel move the other.
  connect(top, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), delay, qOverload<const QCPRange&>(&QCPAxis::setRange));
  connect(delay, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), top, qOverload<const QCPRange&>(&QCPAxis::setRange));
  // The layout removed every item, the markers' with them.
  marker_items_.clear();
  DrawMarkers();
}

void ResponseWindow::PlaceMarker(QMouseEvent* event) {
  const auto* response = std::get_if<DrawingResponse>(&shown_);
  const QList<QCPAxisRect*> rects = plot_->axisRects();
  if (response == nullptr || rects.size() != 3) return;
  const QPointF at = event->position();
  // A release within 3 pixels (Manhattan) of the press places a marker. For example, (100,50) to
  // (102,51) is 3 and counts as a click, while 4 or more counts as a drag.
  if ((at - press_at_).manhattanLength() > 3) return;  // a drag pans
  for (int i = 0; i < 3; ++i) {
    if (!rects[i]->rect().contains(at.toPoint())) continue;
    const double key = rects[i]->axis(QCPAxis::atBottom)->pixelToCoord(at.x());
    // Shift picks marker B, in slot 1. The third panel gives a time marker, the others a frequency
    // one.
    markers_[event->modifiers().testFlag(Qt::ShiftModifier) ? 1 : 0] = Marker{i == 2, key};
    DrawMarkers();
    plot_->replot();
    return;
  }
}

void ResponseWindow::DrawMarkers() {
  // Old marker and reading items are removed before new ones are drawn, so they never pile up.
  for (QCPAbstractItem* item : marker_items_) plot_->removeItem(item);
  marker_items_.clear();
  const auto* response = std::get_if<DrawingResponse>(&shown_);
  const QList<QCPAxisRect*> rects = plot_->axisRects();
  if (response == nullptr || rects.size() != 3) {
    marker_line_->clear();
    return;
  }
  for (std::size_t m = 0; m < markers_.size(); ++m) {
    if (!markers_[m]) continue;
    const Marker& marker = *markers_[m];
    // A marker is drawn at the sample nearest its stored key.
    const double key = marker.time ? response->ns[NearestPoint(response->ns, marker.key)]
                                   : response->mhz[NearestPoint(response->mhz, marker.key)];
    const QString name = m == 0 ? QStringLiteral("A") : QStringLiteral("B");
    // A frequency marker shows in both frequency panels, and a time marker only in the step panel.
    for (QCPAxisRect* rect : marker.time ? QList<QCPAxisRect*>{rects[2]} : QList<QCPAxisRect*>{rects[0], rects[1]}) {
      const QCPRange values = rect->axis(QCPAxis::atLeft)->range();
      QCPItemStraightLine* line = Line(*plot_, rect, {key, values.lower}, {key, values.upper});
      // Solid lines tell markers apart from the dotted measuring marks, and the reading below is
      // dashed.
      line->setPen(QPen(kMarkColour, 1.2, Qt::SolidLine));
      marker_items_.push_back(line);
      auto* label = new QCPItemText(plot_);
      label->setClipAxisRect(rect);
      label->position->setAxes(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
      label->position->setCoords(key, values.upper);
      label->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->setText(name);
      label->setColor(kMarkColour);
      marker_items_.push_back(label);
    }
  }
  if (reading_) {
    // The keyboard reading is drawn at its snapped position, found with a zero step.
    const double key = Stepped(*response, *reading_, 0).key;
    for (QCPAxisRect* rect : reading_->time ? QList<QCPAxisRect*>{rects[2]} : QList<QCPAxisRect*>{rects[0], rects[1]}) {
      const QCPRange values = rect->axis(QCPAxis::atLeft)->range();
      QCPItemStraightLine* line = Line(*plot_, rect, {key, values.lower}, {key, values.upper});
      line->setPen(QPen(kMarkColour, 1.0, Qt::DashLine));
      marker_items_.push_back(line);
    }
  }
  marker_line_->setText(Utf8(MarkerLine(*response, markers_[0], markers_[1])));
}

bool ResponseWindow::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses on the plot are examined, and one is consumed only when ReadByKey handles it.
  if (watched == plot_ && event->type() == QEvent::KeyPress && ReadByKey(*static_cast<QKeyEvent*>(event))) {
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

bool ResponseWindow::ReadByKey(const QKeyEvent& key) {
  const auto* response = std::get_if<DrawingResponse>(&shown_);
  // With either sampling empty, no key is handled, and the plot's own handling goes on.
  if (response == nullptr || response->mhz.empty() || response->ns.empty()) return false;
  // The reading starts at the cut-off, or at the settling time on the step.
  const auto start = [&](bool time) {
    const analysis::Figures& f = response->figures;
    // The middle sample stands in when there is no settling time or cut-off.
    return time ? Marker{true, f.step ? f.step->settling_ns : response->ns[response->ns.size() / 2]}
                : Marker{false, f.cutoff_mhz.value_or(response->mhz[response->mhz.size() / 2])};
  };
  // The first key press starts from the cut-off frequency.
  Marker at = reading_.value_or(start(false));
  const int stride = key.modifiers().testFlag(Qt::ShiftModifier) ? 10 : 1;
  // The longer of the two samplings gives Home and End a step that reaches past either end.
  const int whole = static_cast<int>(std::max(response->mhz.size(), response->ns.size()));
  switch (key.key()) {
    case Qt::Key_Left: at = Stepped(*response, at, -stride); break;
    case Qt::Key_Right: at = Stepped(*response, at, stride); break;
    case Qt::Key_Home: at = Stepped(*response, at, -whole); break;
    case Qt::Key_End: at = Stepped(*response, at, whole); break;
    case Qt::Key_Up:
    // Up and Down switch between frequency and time and restart at that panel's start point.
    case Qt::Key_Down: at = start(!at.time); break;
    case Qt::Key_A:
    // A marker is set at the current reading, snapped to a sample, and the reading itself stays
    // where it is.
    case Qt::Key_B: markers_[key.key() == Qt::Key_A ? 0 : 1] = Stepped(*response, at, 0); break;
    // Escape clears both markers but keeps the reading.
    case Qt::Key_Escape: markers_ = {}; break;
    default: return false;
  }
  // The reading is kept snapped, so later steps start from a real sample.
  reading_ = Stepped(*response, at, 0);
  readout_->setText(QStringLiteral("箱の値: ") + Utf8(PointReading(*response, *reading_)));
  DrawMarkers();
  plot_->replot();
  return true;
}

void ResponseWindow::ReadAt(QMouseEvent* event) {
  const auto* response = std::get_if<DrawingResponse>(&shown_);
  const QList<QCPAxisRect*> rects = plot_->axisRects();
  if (response == nullptr || rects.size() != 3) return;
  const QPointF at = event->position();
  for (int i = 0; i < 3; ++i) {
    QCPAxisRect* rect = rects[i];
    if (!rect->rect().contains(at.toPoint())) continue;
    const double key = rect->axis(QCPAxis::atBottom)->pixelToCoord(at.x());
    // The pointer readout leaves `reading_` and the markers as they are.
    readout_->setText(QStringLiteral("箱の値: ") + Utf8(PointReading(*response, Marker{i == 2, key})));
    return;
  }
}

Status ResponseWindow::ExportTo(Export what, const std::filesystem::path& path) const {
  // An empty figure means neither the boxes nor an ideal design is drawn.
  if (figure_.curves.empty()) return Fail("no response is shown");
  const auto* response = std::get_if<DrawingResponse>(&shown_);
  switch (what) {
    // The figure is written at 1200×900, whatever the window's size.
    case Export::Figure: return plot::WriteResponseFigure(figure_, path, {1200, 900});
    case Export::FrequencyTable: return WriteFileAtomically(path, frequency_points_->Csv());
    case Export::StepTable: return WriteFileAtomically(path, step_points_->Csv());
    case Export::Touchstone: {
      // Touchstone needs the boxes' circuit, so a blank showing only the ideal design cannot give
      // one.
      if (response == nullptr) return Fail("the boxes cannot be read: no S-parameters of theirs");
      // The S-parameters are swept at the frequencies shown, so the file matches the plotted
      // points.
      const auto sweep = analysis::Sweep(response->circuit, response->mhz);
      if (!sweep) return tl::unexpected(sweep.error());
      const auto text = io::TouchstoneText(
          *sweep, "vornel response window: order " + std::to_string(source_.order) + " " +
                      std::string(LadderName(source_.ladder)) + " ladder, the values in its boxes");
      if (!text) return tl::unexpected(text.error());
      return WriteFileAtomically(path, *text);
    }
  }
  // This is reached only for a value outside the four exports.
  return Fail("unknown export");
}

}  // namespace vornel::response
