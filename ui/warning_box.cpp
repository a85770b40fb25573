// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/warning_box.h"

#include <QMessageBox>
#include <QString>

namespace vornel {

void ShowWarningBox(QWidget* owner, std::string_view message) {
  // The message's length is passed explicitly, so the view need not end in a null character.
  QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kWarningCaption),
                  QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())),
                  QMessageBox::Ok, owner);
  box.exec();
}

}  // namespace vornel
