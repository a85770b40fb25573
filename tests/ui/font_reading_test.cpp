// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own start: the font configuration read on a second thread
// while the application connects to the display, then the window built on it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <memory>
#include <string_view>

#include "tests/ui/japanese_gothic.h"
#include "ui/form1.h"
#include "ui/window_fonts.h"

namespace vornel::testing {
namespace {

// As the program starts: reading begins before the application exists (a
// second call while the first still reads changes nothing).
class ReadAheadEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    StartReadingFontConfiguration();
    StartReadingFontConfiguration();
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[18] = "font_reading_test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ReadAheadEnvironment);

// The window's fonts wait for the reading to end, then find the same Gothic
// face at the window's sizes as when Qt reads the configuration itself.
TEST(FontReadingTest, TheWindowGetsItsGothicFaceAfterReadingAhead) {
  const Form1 form{[](std::string_view) {}};
  const QFontInfo title(form.findChild<QLabel*>(QStringLiteral("Label1"))->font());
  const QFontInfo box(form.findChild<QLineEdit*>(QStringLiteral("Text3"))->font());
  for (const QFontInfo* info : {&title, &box}) {
    EXPECT_TRUE(IsJapaneseGothic(*info)) << info->family().toStdString();
  }
  EXPECT_EQ(title.pixelSize(), 32);
  EXPECT_TRUE(title.bold());
  EXPECT_EQ(box.pixelSize(), 19);
}

}  // namespace
}  // namespace vornel::testing
