#pragma once

// A symbol picture as a control of Form1: the inductor or capacitor picture at
// its natural size, drawn for the device pixel ratio of the screen it is on.
// A double-click on it opens its drawing's response window.

#include <QWidget>
#include <functional>

#include "ui/control_table.h"

namespace vornel {

class SymbolPictureWidget final : public QWidget {
 public:
  SymbolPictureWidget(layout::Symbol symbol, QWidget* parent);

  [[nodiscard]] layout::Symbol symbol() const { return symbol_; }

  // What a double-click does, and the tooltip that says so.
  void OnDoubleClick(std::function<void()> open);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  layout::Symbol symbol_;
  std::function<void()> open_;
};

}  // namespace vornel
