// SPDX-License-Identifier: GPL-3.0-or-later
// Presses through the real widgets: keys typed into the two inputs, a mouse
// click on the button, the boxes read back; and the real warning box.

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTimer>
#include <string>
#include <utility>
#include <vector>

#include "tests/ui/form1_harness.h"

namespace vornel::testing {
namespace {

// Every result box starts with a text of its own, so that a box written by
// mistake, or two boxes swapped, shows.
void FillResultBoxes(const QWidget& form) {
  // Text1 and Text2 are left alone, since they are the inputs; Text3 to Text90 each get a distinct
  // text.
  for (int n = 3; n <= 90; ++n) TextBox(form, n)->setText(QStringLiteral("before %1").arg(n));
}

struct PressCase {
  const char* name;
  // Number of the Command button that is clicked.
  int button;
  // Typed into Text1 key by key.
  const char* frequency;
  // Typed into Text2 key by key.
  const char* impedance;
  // Every box the press writes, with its text; all other boxes keep theirs.
  std::vector<std::pair<int, const char*>> written;
};
// Lets googletest show a failing case by its name.
void PrintTo(const PressCase& c, std::ostream* out) { *out << c.name; }

// clang-format off
// Worked examples, checked by hand, whole ladders only.
const PressCase kPresses[] = {
    {"BesselOrder3", 4, "10", "50",
     {{7, "1.75"}, {10, "309.1"}, {8, ".27"}, {11, "701.7"}, {9, ".77"}, {12, "107."}}},
    {"BesselOrder6", 10, "10", "50",
     {{31, "1.8"}, {37, "354.3"}, {32, ".68"}, {38, "203.6"}, {33, ".32"}, {39, "43.5"},
      {40, "721.2"}, {34, ".89"}, {41, "271.9"}, {35, ".51"}, {42, "127."}, {36, ".11"}}},
    {"GaussianOrder3", 5, "10", "50",
     {{7, "1.77"}, {10, "260.1"}, {8, ".21"}, {11, "709."}, {9, ".65"}, {12, "84."}}},
    {"GaussianOrder5", 8, "10", "50",
     {{21, "1.79"}, {26, "311.5"}, {22, ".52"}, {27, "124.1"}, {23, ".1"},
      {28, "717.6"}, {24, ".78"}, {29, "206.5"}, {25, ".31"}, {30, "42."}}},
    {"ConstantKOrder2SeriesFirstOnly", 18, "10", "50", {{3, ".8"}, {5, "318.5"}}},
    {"ConstantKOrder3BothLadders", 19, "10", "50",
     {{7, ".8"}, {8, ".8"}, {9, "1.59"}, {10, "636.9"}, {11, "318.5"}, {12, "318.5"}}},
    {"ConstantKOrder9ShuntFirstOnly", 25, "10", "50",
     {{78, "1.59"}, {79, "1.59"}, {80, "1.59"}, {81, "1.59"}, {86, "318.5"}, {90, "318.5"},
      {87, "636.9"}, {88, "636.9"}, {89, "636.9"}}},
};
// clang-format on

class Form1PressTest : public ::testing::TestWithParam<PressCase> {};

TEST_P(Form1PressTest, WritesExactlyThePlansBoxes) {
  const PressCase& press = GetParam();
  std::vector<std::string> warnings;
  Form1 form([&warnings](std::string_view message) { warnings.emplace_back(message); });
  ASSERT_TRUE(ShowActive(form));
  FillResultBoxes(form);
  // Expected texts start from the filled boxes. The typed inputs, and each written box at index
  // box - 1, are then laid over them.
  BoxTexts expected = ReadBoxes(form);
  TypeInto(TextBox(form, 1), QString::fromUtf8(press.frequency));
  TypeInto(TextBox(form, 2), QString::fromUtf8(press.impedance));
  expected[0] = QString::fromUtf8(press.frequency);
  expected[1] = QString::fromUtf8(press.impedance);
  for (const auto& [box, text] : press.written) {
    expected[static_cast<std::size_t>(box - 1)] = QString::fromUtf8(text);
  }

  // The click is handled before mouseClick returns, so the boxes can be read straight after.
  QTest::mouseClick(Button(form, press.button), Qt::LeftButton);

  EXPECT_TRUE(warnings.empty());
  const BoxTexts shown = ReadBoxes(form);
  // Every box is compared on its own, so a failure names the exact box that differs.
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i], expected[i]) << "Text" << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(OnePerFamily, Form1PressTest, ::testing::ValuesIn(kPresses),
                         [](const auto& info) { return std::string(info.param.name); });

// What the dismissing timer saw of one warning box.
struct SeenBox {
  QString title;
  QMessageBox::Icon icon;
  QString text;
  QList<QMessageBox::StandardButton> buttons;
  // Compared with the form, so the box must be parented to the window.
  const QWidget* parent;
  // Records whether the box was the active modal widget when the timer found it.
  bool modal;
};

struct WarningCase {
  const char* name;
  int button;
  const char* frequency;
  const char* impedance;
  // Expected text of the first box shown.
  const char* first;
  // Expected text of the second box shown.
  const char* second;
};
void PrintTo(const WarningCase& c, std::ostream* out) { *out << c.name; }

const WarningCase kWarnings[] = {
    {"FrequencyBelowOne", 1, "0.5", "50", "１ＭＨｚ以上再入力", "１Ω以上再入力"},
    {"EmptyImpedanceGaussianOrder8", 15, "10", "", "１ＭＨｚ以上再入力", "１Ω以上を再入力"},
};

class Form1WarningBoxTest : public ::testing::TestWithParam<WarningCase> {};

// Form1 without a warning recorder shows its own modal boxes; a timer finds
// each open box, notes what it shows and presses its OK button.
TEST_P(Form1WarningBoxTest, ShowsTwoModalBoxesAndChangesNothing) {
  const WarningCase& press = GetParam();
  Form1 form;
  ASSERT_TRUE(ShowActive(form));
  FillResultBoxes(form);
  TypeInto(TextBox(form, 1), QString::fromUtf8(press.frequency));
  TypeInto(TextBox(form, 2), QString::fromUtf8(press.impedance));
  // Read after typing, so the inputs are included and must survive the press as well.
  const BoxTexts before = ReadBoxes(form);

  std::vector<SeenBox> seen;
  QTimer dismisser;
  // A modal box runs its own event loop inside the click, so this timer keeps firing while
  // mouseClick has not yet returned.
  dismisser.setInterval(5);
  QObject::connect(&dismisser, &QTimer::timeout, [&seen] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(window);
      // Skips windows that are not message boxes, and boxes already closed.
      if (box == nullptr || !box->isVisible()) continue;
      SeenBox& s = seen.emplace_back(SeenBox{box->windowTitle(),
                                             box->icon(),
                                             box->text(),
                                             {},
                                             box->parentWidget(),
                                             QApplication::activeModalWidget() == box});
      // Each button is noted as its standard button value, so the test can expect OK alone.
      for (QAbstractButton* button : box->buttons()) s.buttons << box->standardButton(button);
      // Closes the box either way, so its event loop ends and the press can go on to the next box
      // or return.
      if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
        ok->click();
      } else {
        box->reject();
      }
    }
  });
  // Runs across the whole click, covering both boxes as they appear one after the other.
  dismisser.start();
  QTest::mouseClick(Button(form, press.button), Qt::LeftButton);
  dismisser.stop();

  // Exactly two boxes, taken in the order they appeared, must have been seen.
  ASSERT_EQ(seen.size(), 2u);
  const char* const texts[] = {press.first, press.second};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE("box " + std::to_string(i + 1));
    EXPECT_EQ(seen[i].title, "Vornel");
    EXPECT_EQ(seen[i].icon, QMessageBox::Warning);
    EXPECT_EQ(seen[i].text, QString::fromUtf8(texts[i]));
    EXPECT_EQ(seen[i].buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    EXPECT_EQ(seen[i].parent, &form);
    EXPECT_TRUE(seen[i].modal);
  }
  EXPECT_EQ(ReadBoxes(form), before);
  EXPECT_TRUE(form.isVisible());
}

INSTANTIATE_TEST_SUITE_P(OutOfRange, Form1WarningBoxTest, ::testing::ValuesIn(kWarnings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vornel::testing
