// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A symbol picture as a control of Form1: the inductor or capacitor picture at
// its natural size, drawn for the device pixel ratio of the screen it is on.
// A picture of a drawing opens the drawing's response window: on a
// double-click, from its context menu, and through its accessible action.

#include <QWidget>
#include <functional>

#include "ui/control_table.h"

namespace vornel {

class SymbolPictureWidget final : public QWidget {
 public:
  SymbolPictureWidget(layout::Symbol symbol, QWidget* parent);

  [[nodiscard]] layout::Symbol symbol() const { return symbol_; }

  // What opening the drawing's response window does; the picture then shows
  // a pointing hand, a tooltip and a menu entry that say so.
  void OnOpen(std::function<void()> open);
  // Opens the drawing's response window; false when the picture opens none.
  bool Open();
  [[nodiscard]] bool Opens() const { return static_cast<bool>(open_); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  layout::Symbol symbol_;
  std::function<void()> open_;
};

}  // namespace vornel
