// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include "app/start_check.h"
#include "ui/form1.h"
#include "ui/window_fonts.h"
#include "ui/window_icon.h"

int main(int argc, char* argv[]) {
  // --help, --version, a wrong argument and a missing display end here; the
  // connection that found the display stays open while the program runs.
  const vornel::app::StartCheck start = vornel::app::CheckStart(argc, argv);
  if (start.exit_status) return *start.exit_status;
  // Overlaps reading the font configuration with connecting to the display.
  vornel::StartReadingFontConfiguration();
  QApplication app(argc, argv);
  vornel::UseWindowFontForApplication();
  // Ties the window to its desktop entry (task bars, Wayland) and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("vornel"));
  QApplication::setWindowIcon(vornel::WindowIcon());
  vornel::Form1 form;
  form.show();
  return QApplication::exec();
}
