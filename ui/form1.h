// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Form1, the program's main window: 229 controls built from the control
// tables, the 24 calculation buttons wired to their plans, Command3 to the
// end, and each ladder drawing's pictures and result boxes to its response
// window.

#include <QWidget>
#include <array>

#include "calc/ladder_plan.h"
#include "calc/run_ladder_plan.h"
#include "ui/control_table.h"
#include "ui/response_windows.h"
#include "ui/widget_form_model.h"
#include "ui/window_fonts.h"

class QPushButton;

namespace vornel {

class Form1 final : public QWidget {
 public:
  // `warn` shows one warning; when empty, each warning is a modal message box
  // owned by this window.
  explicit Form1(Warn warn = {}, QWidget* parent = nullptr);

  // The response windows of the drawings (the tests choose how they are made).
  [[nodiscard]] ResponseWindows& Responses() { return responses_; }

 private:
  QWidget* MakeControl(const layout::ControlRow& row);
  void OnCalculationClick(const LadderPlan& plan);
  [[nodiscard]] DrawingSource Drawing(int order, Ladder ladder) const;

  WindowFonts fonts_;
  std::array<BoxEdit*, kBoxCount> boxes_{};
  std::array<QPushButton*, kCommandCount> buttons_{};
  WidgetFormModel box_set_{boxes_};
  Warn warn_;
  // The plan last pressed in each order, 2..9, for the response windows.
  std::array<LastPress, kMaxOrder - kMinOrder + 1> last_presses_{};
  ResponseWindows responses_{this, [this](int order, Ladder ladder) { return Drawing(order, ladder); }};
};

}  // namespace vornel
