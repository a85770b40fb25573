// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/response_windows.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QWidget>
#include <cstdio>
#include <utility>

namespace vornel {
namespace {

// Where the module is looked for, beside the program's own folder: where the
// package installs it, then the program's folder itself (a build tree). Never
// a folder named by the environment or the working directory.
QStringList ModuleCandidates() {
  const QString program_dir = QCoreApplication::applicationDirPath();
  return {program_dir + QStringLiteral("/" VORNEL_RESPONSE_MODULE_DIR "/vornel-response.so"),
          program_dir + QStringLiteral("/vornel-response.so")};
}

}  // namespace

QString OpenResponseText() { return QStringLiteral("周波数特性を表示"); }

ResponseWindows::ResponseWindows(QWidget* main_window,
                                 std::function<DrawingSource(int order, Ladder)> source)
    : main_window_(main_window), source_(std::move(source)) {}

std::size_t ResponseWindows::Slot(int order, Ladder ladder) {
  return static_cast<std::size_t>(2 * (order - kMinOrder) + (ladder == Ladder::ShuntFirst ? 1 : 0));
}

MakeResponseView ResponseWindows::Maker() {
  if (make_ != nullptr || load_failed_) return make_;
  const QStringList candidates =
      module_path_.isEmpty() ? ModuleCandidates() : QStringList{module_path_};
  QString problem = QStringLiteral("not found");
  for (const QString& path : candidates) {
    if (!QFileInfo::exists(path)) continue;
    QLibrary module(path);
    // Resolving loads the module, which stays loaded for the program's life.
    make_ = reinterpret_cast<MakeResponseView>(module.resolve(kMakeResponseViewSymbol));
    if (make_ != nullptr) return make_;
    problem = module.errorString();
  }
  load_failed_ = true;
  std::fprintf(stderr, "vornel: cannot load the response window module (%s)\n",
               problem.toLocal8Bit().constData());
  return nullptr;
}

void ResponseWindows::Open(int order, Ladder ladder) {
  if (order < kMinOrder || order > kMaxOrder) return;
  const std::size_t slot = Slot(order, ladder);
  if (windows_[slot].isNull()) {
    const MakeResponseView make = Maker();
    if (make == nullptr) return;
    views_[slot] = make(source_(order, ladder), main_window_);
    windows_[slot] = views_[slot]->Window();
  } else {
    views_[slot]->Refresh();
  }
  QWidget* window = windows_[slot];
  window->show();
  window->raise();
  window->activateWindow();
}

void ResponseWindows::Pressed(int order) {
  for (const Ladder ladder : {Ladder::SeriesFirst, Ladder::ShuntFirst}) {
    const std::size_t slot = Slot(order, ladder);
    if (!windows_[slot].isNull() && windows_[slot]->isVisible()) views_[slot]->Refresh();
  }
}

}  // namespace vornel
