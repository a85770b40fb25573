#include <QApplication>

#include "ui/form1.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  vornel::Form1 form;
  form.show();
  return QApplication::exec();
}
