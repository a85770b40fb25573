// The program's own start: the font configuration read on a second thread
// before the application exists, then the window built on it.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <string_view>

#include "tests/ui/qt_environment.h"
#include "ui/form1.h"
#include "ui/window_fonts.h"

namespace vornel::testing {
namespace {

// The window's fonts wait for the reading to end, then find the same Gothic
// face at the design's sizes as when Qt reads the configuration itself.
TEST(FontReadingTest, TheWindowGetsItsGothicFaceAfterReadingAhead) {
  const Form1 form{[](std::string_view) {}};
  const QFontInfo title(form.findChild<QLabel*>(QStringLiteral("Label1"))->font());
  const QFontInfo box(form.findChild<QLineEdit*>(QStringLiteral("Text3"))->font());
  const QStringList gothics = {"IPAPGothic",   "Noto Sans CJK JP", "Source Han Sans JP",
                                "VL PGothic",   "TakaoPGothic",     "IPAexGothic",
                                "IPAGothic"};
  for (const QFontInfo* info : {&title, &box}) {
    EXPECT_TRUE(gothics.contains(info->family())) << info->family().toStdString();
  }
  EXPECT_EQ(title.pixelSize(), 32);
  EXPECT_TRUE(title.bold());
  EXPECT_EQ(box.pixelSize(), 19);
}

}  // namespace
}  // namespace vornel::testing

// As the program starts: reading begins before the test environment makes the
// application (a second call while the first still reads changes nothing).
int main(int argc, char* argv[]) {
  vornel::StartReadingFontConfiguration();
  vornel::StartReadingFontConfiguration();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
