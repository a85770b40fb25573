// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widget_form_model.h"

#include <QString>

namespace vornel {

// toStdString yields UTF-8.
std::string WidgetFormModel::Text(Box box) const { return Edit(box)->text().toStdString(); }

void WidgetFormModel::SetText(Box box, std::string_view text) {
  // The view's size bounds the conversion, so no terminating null is needed.
  Edit(box)->ShowNewText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace vornel
