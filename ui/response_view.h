// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the response window offers the main window, and what it reads of it.
// The window lives in a module of its own (vornel-response), with the
// plotting library, loaded when a ladder drawing's response window is first
// opened.

#include <QString>
#include <functional>
#include <vector>

#include "calc/ladder_plan.h"

class QLineEdit;
class QWidget;

namespace vornel {

// The last press of a calculation button of one order.
struct LastPress {
  const LadderPlan* plan = nullptr;  // null when none was pressed
  QString impedance;                 // Text2 as that press read it
};

// One ladder drawing of the main window, as its response window reads it.
struct DrawingSource {
  int order;
  Ladder ladder;
  std::vector<const QLineEdit*> boxes;  // positions 1..order, from the source end
  const QLineEdit* frequency;           // Text1, MHz
  const QLineEdit* impedance;           // Text2, ohms: the source and the load
  // The button last pressed in this drawing's order.
  std::function<LastPress()> last_press;
};

// A response window: a top-level window owned by the main window, which
// follows its drawing's boxes as they change.
class ResponseView {
 public:
  [[nodiscard]] virtual QWidget* Window() = 0;
  // Reads the drawing again: a button of its order was pressed.
  virtual void Refresh() = 0;

 protected:
  ~ResponseView() = default;
};

// Makes the response window of `source`, owned by `main_window`.
using MakeResponseView = ResponseView* (*)(const DrawingSource& source, QWidget* main_window);

// The module's one entry point, a MakeResponseView with C linkage.
inline constexpr char kMakeResponseViewSymbol[] = "vornel_make_response_view";

}  // namespace vornel
