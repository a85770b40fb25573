// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The response window of one ladder drawing: attenuation, group delay and
// step response of the values in the drawing's boxes, with the ideal design,
// a standard series and a tolerance band to compare, the figures line, and
// the plotted points as tables. It follows the boxes as they change. A tool
// window of the main window, kept above it, it opens beside it or where it
// was last left.

#include <QFutureWatcher>
#include <QPointF>
#include <array>
#include <filesystem>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/expected.h"
#include "plot/response_figure.h"
#include "response_window/drawing_response.h"
#include "ui/response_view.h"

class QCheckBox;
class QComboBox;
class QCustomPlot;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;
class QKeyEvent;
class QMouseEvent;
class QCPAbstractItem;
class QPushButton;
class QTimer;

namespace vornel::response {

class PointsModel;

// The legend name of the band drawn with `settings`.
[[nodiscard]] QString BandName(BandSettings settings);

class ResponseWindow final : public QWidget, public ResponseView {
 public:
  // A window for `source`'s drawing, owned by `main_window` and closed with
  // it; it does not keep the program running on its own.
  ResponseWindow(DrawingSource source, QWidget* main_window);
  ~ResponseWindow() override;

  QWidget* Window() override { return this; }
  // Reads the drawing again and fits the axes to it: a press, or the reset.
  void Refresh() override;

  // What the export writes: the figure (.png or .svg by its name), one of the
  // two tables as CSV, or the boxes' S-parameters as Touchstone.
  enum class Export { Figure, FrequencyTable, StepTable, Touchstone };
  // Writes `what` of the response shown to `path`, whole or not at all.
  [[nodiscard]] Status ExportTo(Export what, const std::filesystem::path& path) const;

  // What is shown now, for the tests: the outcome of the last refresh, which
  // holds no tolerance band: that follows in its own time.
  [[nodiscard]] const DrawingOutcome& Shown() const { return shown_; }

 private:
  // A tolerance band and the grid it was worked out on, for the values of
  // one refresh.
  struct Band {
    std::uint64_t refresh;
    std::vector<double> mhz;
    std::vector<double> ns;
    std::optional<ToleranceOutcome> outcome;  // none when a trial failed
  };

  // Opens where the window was last closed, or else beside the main window
  // (window_place.h).
  void Place(QWidget* main_window);
  // Keeps the window's geometry for the next time it opens, in this run or a later one.
  void KeepGeometry();
  void hideEvent(QHideEvent* event) override;

  // Reads the drawing again on the axes shown: typing and the checkboxes
  // move the curves, not the axes.
  void Redraw();
  // Coalesces the many changes of one press into one refresh.
  void RefreshSoon();
  [[nodiscard]] DrawingTexts ReadTexts() const;
  [[nodiscard]] ShowOptions Options() const;
  void Show(const DrawingResponse& response);
  // The −3 dB line, the cut-off marker and the step's rise, overshoot and
  // settling over the laid-out panels, with wheel zoom and drag pan.
  void Annotate(const DrawingResponse& response);
  // Reads the boxes' curves under the pointer into the readout line.
  void ReadAt(QMouseEvent* event);
  // A click (not a drag) on a panel sets marker A there, a Shift+click B.
  void PlaceMarker(QMouseEvent* event);
  // Draws the markers set and the keyboard's reading point, and writes the
  // markers' line.
  void DrawMarkers();
  // The plot's keys: ←/→ move the reading point along the grid (with Shift
  // ten points, Home/End to its ends), ↑/↓ take it between the frequency
  // panels and the step panel, A and B set the markers there, Esc clears
  // them. Returns whether the key was one of these.
  bool ReadByKey(const QKeyEvent& key);
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The note, and the ideal design alone when the blank holds it.
  void ShowBlank(const Blank& blank);
  // The texts of the figure: its title, axes and labels.
  [[nodiscard]] plot::FigureTexts FigureTexts() const;
  // "理想値 (ベッセル)": the ideal set's name, with the family last pressed.
  [[nodiscard]] QString IdealName() const;
  // Lists every set of `figure` side by side in the two tables.
  void ListPoints(const plot::ResponseFigure& figure, const std::vector<double>& mhz,
                  const std::vector<double>& ns);
  // Works out the band of the values shown, away from the window's thread,
  // one job at a time: the latest values are taken when the running job ends.
  void StartBand();
  void BandReady();

  DrawingSource source_;
  DrawingOutcome shown_;
  std::uint64_t refreshes_ = 0;
  // The band drawn; it stays drawn until the band of new values is ready.
  std::optional<Band> band_shown_;
  QFutureWatcher<Band>* band_job_;
  bool band_running_ = false;
  bool band_again_ = false;  // the values changed while the job ran
  QTimer* refresh_timer_;
  QLabel* header_;
  QLabel* caution_;
  QLabel* figures_;
  QLabel* note_;
  QCheckBox* ideal_;
  QCheckBox* standard_;
  QComboBox* series_;
  QCheckBox* band_;
  QDoubleSpinBox* tolerance_;
  QSpinBox* trials_;
  QDoubleSpinBox* yield_limit_;
  QLabel* parts_;
  QLabel* band_figures_;
  QPushButton* fit_;
  QPushButton* export_;
  plot::ResponseFigure figure_;  // the figure drawn last, for the export
  std::optional<Axes> axes_;  // the axes shown; none before the first drawing or after a refit
  QCustomPlot* plot_;
  QLabel* readout_;
  QLabel* marker_line_;
  std::array<std::optional<Marker>, 2> markers_;  // A and B
  std::optional<Marker> reading_;                 // the keyboard's reading point
  std::vector<QCPAbstractItem*> marker_items_;     // what draws them now
  QPointF press_at_;                              // where the last press on the plot was
  PointsModel* frequency_points_;
  PointsModel* step_points_;
};

}  // namespace vornel::response
