// SPDX-License-Identifier: GPL-3.0-or-later
// The response window as the program gets it: from the module, loaded by the
// main window on the first double-click on a drawing. This program does not
// link the window; only the module has it.

#include <gtest/gtest.h>

#include <QLibrary>

#include "tests/ui/form1_harness.h"

namespace vornel::testing {
namespace {

QWidget* ShownWindowTitled(const QString& title) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && window->windowTitle() == title) return window;
  }
  return nullptr;
}

TEST(ResponseModuleTest, FirstDoubleClickLoadsTheModuleAndOpensTheWindow) {
  Form1 form([](std::string_view) {});
  form.Responses().UseModule(QStringLiteral(VORNEL_RESPONSE_MODULE_PATH));
  ASSERT_TRUE(ShowActive(form));
  const QString title = QStringLiteral("3次 直列始まり — 周波数特性");
  EXPECT_EQ(ShownWindowTitled(title), nullptr);
  QTest::mouseDClick(Control<QWidget>(form, QStringLiteral("Image5")), Qt::LeftButton);
  QWidget* window = ShownWindowTitled(title);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->parentWidget(), &form);
}

TEST(ResponseModuleTest, AMissingModuleOpensNothing) {
  Form1 form([](std::string_view) {});
  form.Responses().UseModule(QStringLiteral(VORNEL_RESPONSE_MODULE_PATH ".missing"));
  ASSERT_TRUE(ShowActive(form));
  const qsizetype before = QApplication::topLevelWidgets().size();
  QTest::mouseDClick(Control<QWidget>(form, QStringLiteral("Image5")), Qt::LeftButton);
  EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
}

}  // namespace
}  // namespace vornel::testing
