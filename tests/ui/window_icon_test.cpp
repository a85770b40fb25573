// SPDX-License-Identifier: GPL-3.0-or-later
// The window icon comes from the program itself, a resource: the same 48 x 48
// picture that the desktop entry installs.

#include "ui/window_icon.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

namespace vornel {
namespace {

TEST(WindowIconTest, IsTheInstalledFortyEightPixelPicture) {
  int argc = 1;
  char name[] = "window_icon_test";
  char* argv[] = {name, nullptr};
  const QGuiApplication app(argc, argv);

  const QIcon icon = WindowIcon();
  ASSERT_FALSE(icon.isNull());
  EXPECT_TRUE(icon.availableSizes().contains(QSize(48, 48)));
  const QImage resource =
      icon.pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage installed = QImage(QStringLiteral(VORNEL_SOURCE_DIR "/packaging/vornel.png"))
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  ASSERT_FALSE(installed.isNull());
  EXPECT_EQ(resource, installed);
}

}  // namespace
}  // namespace vornel
