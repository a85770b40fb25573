// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's response windows: one per ladder drawing, made when the
// drawing's window is first opened (a double-click on a picture, or the
// "周波数特性を表示" entry of a picture's or result box's context menu) by the
// response module, which is loaded then.

#include <QPointer>
#include <QString>
#include <array>
#include <functional>

#include "calc/ladder_plan.h"
#include "ui/response_view.h"

class QWidget;

namespace vornel {

// The words of every control that opens a drawing's response window.
[[nodiscard]] QString OpenResponseText();

class ResponseWindows {
 public:
  // `main_window` owns the windows; `source` gives each drawing's boxes.
  ResponseWindows(QWidget* main_window, std::function<DrawingSource(int order, Ladder)> source);

  // Shows the window of the drawing, making it first, and brings it to the
  // front. When the module cannot be loaded, says so once on standard error
  // and shows nothing.
  void Open(int order, Ladder ladder);

  // A button of `order` was pressed: its windows read their drawings again.
  void Pressed(int order);

  // Makes windows with `make` instead of loading the module (the tests link
  // the window directly), or loads the module from `path` when `make` is null.
  void UseMaker(MakeResponseView make) { make_ = make; }
  void UseModule(const QString& path) { module_path_ = path; }

 private:
  [[nodiscard]] MakeResponseView Maker();
  [[nodiscard]] static std::size_t Slot(int order, Ladder ladder);

  QWidget* main_window_;
  std::function<DrawingSource(int, Ladder)> source_;
  MakeResponseView make_ = nullptr;
  QString module_path_;
  bool load_failed_ = false;
  // One per drawing: orders 2..9, series-first then shunt-first.
  std::array<ResponseView*, 2 * (kMaxOrder - kMinOrder + 1)> views_{};
  std::array<QPointer<QWidget>, 2 * (kMaxOrder - kMinOrder + 1)> windows_{};
};

}  // namespace vornel
