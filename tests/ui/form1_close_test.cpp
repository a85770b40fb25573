// SPDX-License-Identifier: GPL-3.0-or-later
// Ending the program: the end button and the window's close request both
// quit the event loop at once, without a question.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "tests/ui/form1_harness.h"

namespace vornel::testing {
namespace {

// Runs the event loop with Form1 open, does `end` once the loop runs, and
// returns the loop's exit code; 2 if the loop was still running after 10 s.
int RunUntilEnd(Form1& form, const std::function<void()>& end) {
  QTimer::singleShot(0, &form, end);
  QTimer::singleShot(10'000, [] { QCoreApplication::exit(2); });
  return QApplication::exec();
}

struct EndCase {
  const char* name;
  std::function<void(Form1&)> end;
};
void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

const EndCase kEnds[] = {
    {"EndButtonClicked", [](Form1& form) { QTest::mouseClick(Button(form, 3), Qt::LeftButton); }},
    {"EndButtonBySpace",
     [](Form1& form) {
       Button(form, 3)->setFocus();
       QTest::keyClick(Button(form, 3), Qt::Key_Space);
     }},
    // What the frame's close button does: the window system asks the window to close.
    {"WindowClosed", [](Form1& form) { form.windowHandle()->close(); }},
};

class Form1CloseTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(Form1CloseTest, QuitsTheEventLoopAtOnce) {
  std::vector<std::string> warnings;
  Form1 form([&warnings](std::string_view message) { warnings.emplace_back(message); });
  ASSERT_TRUE(ShowActive(form));
  // Results on show change nothing: nothing is asked or saved.
  TextBox(form, 1)->setText(QStringLiteral("10"));
  TextBox(form, 2)->setText(QStringLiteral("50"));
  QTest::mouseClick(Button(form, 1), Qt::LeftButton);
  ASSERT_FALSE(TextBox(form, 3)->text().isEmpty());

  QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
  const EndCase& end = GetParam();
  const int code = RunUntilEnd(form, [&form, &end] { end.end(form); });

  EXPECT_EQ(code, 0) << "the event loop kept running";
  EXPECT_EQ(quitting.count(), 1);
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(QApplication::topLevelWidgets().size(), 1) << "no question box was opened";
}

INSTANTIATE_TEST_SUITE_P(Ends, Form1CloseTest, ::testing::ValuesIn(kEnds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vornel::testing
