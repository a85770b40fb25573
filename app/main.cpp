#include <QApplication>

#include "app/early_exit.h"
#include "ui/form1.h"
#include "ui/window_fonts.h"
#include "ui/window_icon.h"

int main(int argc, char* argv[]) {
  // --help, --version, a wrong argument and a missing display end here.
  if (const auto status = vornel::app::ExitBeforeTheWindow(argc, argv)) return *status;
  // Overlaps reading the font configuration with connecting to the display.
  vornel::StartReadingFontConfiguration();
  QApplication app(argc, argv);
  // Ties the window to its desktop entry (task bars, Wayland) and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("vornel"));
  QApplication::setWindowIcon(vornel::WindowIcon());
  vornel::Form1 form;
  form.show();
  return QApplication::exec();
}
