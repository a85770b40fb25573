#pragma once

// Form1, the program's one window: 229 controls built from the control
// tables, the 24 calculation buttons wired to their plans, Command3 to the end.

#include <QWidget>
#include <array>

#include "calc/ladder_plan.h"
#include "calc/run_ladder_plan.h"
#include "ui/control_table.h"
#include "ui/widget_form_model.h"
#include "ui/window_fonts.h"

class QPushButton;

namespace vornel {

class Form1 final : public QWidget {
 public:
  // `warn` shows one warning; when empty, each warning is a modal message box
  // owned by this window.
  explicit Form1(Warn warn = {}, QWidget* parent = nullptr);

 private:
  QWidget* MakeControl(const layout::ControlRow& row);
  void OnCalculationClick(const LadderPlan& plan);

  WindowFonts fonts_;
  std::array<BoxEdit*, kBoxCount> boxes_{};
  std::array<QPushButton*, kCommandCount> buttons_{};
  WidgetFormModel box_set_{boxes_};
  Warn warn_;
};

}  // namespace vornel
