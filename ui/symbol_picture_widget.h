#pragma once

// A symbol picture as a control of Form1: the inductor or capacitor picture at
// its natural size, drawn for the device pixel ratio of the screen it is on.

#include <QWidget>

#include "ui/control_table.h"

namespace vornel {

class SymbolPictureWidget final : public QWidget {
 public:
  SymbolPictureWidget(layout::Symbol symbol, QWidget* parent);

  [[nodiscard]] layout::Symbol symbol() const { return symbol_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  layout::Symbol symbol_;
};

}  // namespace vornel
