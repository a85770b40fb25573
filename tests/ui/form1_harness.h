// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared by the window tests: one QApplication per test program, and Form1's
// controls looked up by their object names.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <array>
#include <memory>
#include <ostream>
#include <string>

#include "ui/form1.h"
#include "tests/ui/japanese_gothic.h"
#include "tests/ui/qt_environment.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace vornel::testing {

template <typename T>
T* Control(const QWidget& form, const QString& name) {
  return form.findChild<T*>(name, Qt::FindDirectChildrenOnly);
}
inline QLineEdit* TextBox(const QWidget& form, int number) {
  return Control<QLineEdit>(form, QStringLiteral("Text%1").arg(number));
}
inline QPushButton* Button(const QWidget& form, int number) {
  return Control<QPushButton>(form, QStringLiteral("Command%1").arg(number));
}

// The ninety box texts, Text1 first.
using BoxTexts = std::array<QString, 90>;
inline BoxTexts ReadBoxes(const QWidget& form) {
  BoxTexts texts;
  for (int n = 1; n <= 90; ++n) texts[static_cast<std::size_t>(n - 1)] = TextBox(form, n)->text();
  return texts;
}

// Shows the window and waits until it is the active one, so that key events
// move the focus as a user's would.
inline bool ShowActive(QWidget& form) {
  form.show();
  // On a real X server the window takes the focus once it is mapped.
  if (!QTest::qWaitForWindowExposed(&form)) return false;
  form.activateWindow();
  QApplication::setActiveWindow(&form);
  return QTest::qWaitForWindowActive(&form);
}

// The name of the widget that has the keyboard focus, or "(none)".
inline QString FocusName() {
  const QWidget* focus = QApplication::focusWidget();
  return focus != nullptr ? focus->objectName() : QStringLiteral("(none)");
}

// Clicks into the box and types `text` key by key.
inline void TypeInto(QLineEdit* box, const QString& text) {
  QTest::mouseClick(box, Qt::LeftButton);
  QTest::keyClicks(box, text);
}

}  // namespace vornel::testing
