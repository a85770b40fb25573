// SPDX-License-Identifier: GPL-3.0-or-later
// A repeatable random soak through the real widgets: random texts typed, pasted or set
// into random boxes, Tab and Shift+Tab, and clicks on the calculation
// buttons. After every click the window shows one of the two outcomes of a
// press, and agrees with the calculation run on a copy of the same texts.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QInputMethodEvent>
#include <algorithm>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "calc/plans.h"
#include "tests/ui/form1_harness.h"

namespace vornel::testing {
namespace {

constexpr std::mt19937::result_type kSeed = 20240611;
constexpr int kEvents = 2000;

class RandomInput {
 public:
  explicit RandomInput(std::mt19937& random) : random_(random) {}

  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool OneIn(int n) { return Between(1, n) == 1; }
  template <std::size_t N>
  QString Pick(const char* const (&texts)[N]) {
    return QString::fromUtf8(texts[Between(0, static_cast<int>(N) - 1)]);
  }

  // A short text a user might type: mostly numbers, some of them out of
  // range or beyond the double range, full-width digits, junk, and bytes that
  // are not UTF-8.
  QString Text() {
    static const char* const kNumbers[] = {"10", "50",   "1",     "1.5",  "3.5",      "75",
                                           ".5", "0.99", "1E3",   "7",    "10MHz",    "2e1",
                                           "0",  "-10",  "1E999", "1e-9", "999999999"};
    static const char* const kWide[] = {"１０", "５０", "１．５", "１", "０"};
    switch (Between(0, 5)) {
      case 0:
      case 1:
        return Pick(kNumbers);
      case 2:
        return QString::number(std::uniform_real_distribution<double>(0.5, 2000)(random_));
      case 3:
        return Pick(kWide);
      case 4: {
        static const QString kJunk = QStringLiteral("0123456789.,+-eE xyzＭＨｚΩμあ定ｋ\\/%#");
        QString junk;
        for (int n = Between(0, 20); n > 0; --n) {
          junk += kJunk.at(Between(0, static_cast<int>(kJunk.size()) - 1));
        }
        return junk;
      }
      default: {
        QByteArray bytes;
        for (int n = Between(1, 16); n > 0; --n) bytes += static_cast<char>(Between(0x80, 0xff));
        if (OneIn(2)) bytes.prepend("12");
        return QString::fromUtf8(bytes);
      }
    }
  }

  // 100 KB to 1 MB: a short start (often a number) and one character repeated.
  QString Huge() {
    static const char* const kFillers[] = {"0", "9", " ", "x", "あ"};
    QString text = Text();
    const QString filler = Pick(kFillers);
    text += filler.repeated(Between(100'000, 1'000'000) / filler.toUtf8().size());
    return text;
  }

 private:
  std::mt19937& random_;
};

class Form1SoakTest : public ::testing::Test {
 protected:
  Form1SoakTest() : form_([this](std::string_view message) { warnings_.emplace_back(message); }) {}

  static QWidget* Focus() { return QApplication::focusWidget(); }

  // Puts `text` into the box as a user would: typed key by key (Latin-1),
  // committed by an input method (anything else), or pasted; or set directly.
  void Enter(QLineEdit* box, const QString& text, int how) {
    QTest::mouseClick(box, Qt::LeftButton);
    if (how != 3) QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);  // type over the old text
    const bool latin1 = std::all_of(text.begin(), text.end(), [](QChar c) {
      return c.unicode() >= 0x20 && c.unicode() < 0x7f;
    });
    if (how == 0 && latin1) {
      QTest::keyClicks(box, text);
    } else if (how <= 1) {
      QInputMethodEvent commit;
      commit.setCommitString(text);
      QApplication::sendEvent(box, &commit);
    } else if (how == 2) {
      QApplication::clipboard()->setText(text);
      QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
      box->setText(text);
    }
  }

  std::vector<std::string> warnings_;
  Form1 form_;
};

TEST_F(Form1SoakTest, EveryClickWritesThePlanOrWarnsAndChangesNothing) {
  ASSERT_TRUE(ShowActive(form_));
  std::mt19937 random(kSeed);
  RandomInput input(random);
  int written = 0;
  int warned = 0;
  int huge = 0;

  for (int event = 0; event < kEvents; ++event) {
    SCOPED_TRACE("event " + std::to_string(event));
    const int kind = input.Between(0, 99);
    if (kind < 45) {
      // Half of the typing goes to the two inputs, so that many presses run.
      const int box = input.OneIn(2) ? input.Between(1, 2) : input.Between(3, 90);
      const bool big = input.OneIn(100);
      huge += big ? 1 : 0;
      // A huge text is pasted or set, never typed key by key.
      Enter(TextBox(form_, box), big ? input.Huge() : input.Text(), input.Between(big ? 2 : 0, 3));
    } else if (kind < 55) {
      QTest::keyClick(Focus(), Qt::Key_Tab);
    } else if (kind < 65) {
      QTest::keyClick(Focus(), Qt::Key_Backtab, Qt::ShiftModifier);
    } else {
      int number = input.Between(1, 24);
      if (number >= 3) ++number;  // any button but the end button
      const LadderPlan* plan = FindPlan(static_cast<Command>(number));
      ASSERT_NE(plan, nullptr);

      const BoxTexts before = ReadBoxes(form_);
      FormTexts copy;
      for (int n = 1; n <= 90; ++n) {
        copy.SetText(BoxFromNumber(n).value(), before[static_cast<std::size_t>(n - 1)].toStdString());
      }
      std::vector<std::string> copy_warnings;
      RunLadderPlan(*plan, copy, [&](std::string_view m) { copy_warnings.emplace_back(m); });

      warnings_.clear();
      QTest::mouseClick(Button(form_, number), Qt::LeftButton);
      const BoxTexts after = ReadBoxes(form_);

      std::set<int> plan_boxes;
      for (const ElementOutput& output : ExpandPlan(*plan)) {
        plan_boxes.insert(BoxNumber(output.box));
      }
      if (warnings_.empty()) {
        ++written;
        for (int n = 1; n <= 90; ++n) {
          const auto i = static_cast<std::size_t>(n - 1);
          if (plan_boxes.contains(n)) {
            ASSERT_EQ(after[i].toStdString(), copy.Text(BoxFromNumber(n).value())) << "Text" << n;
          } else {
            ASSERT_EQ(after[i], before[i]) << "Text" << n << " is not the plan's";
          }
        }
      } else {
        ++warned;
        const std::vector<std::string> both{std::string(plan->frequencyMessage),
                                            std::string(plan->impedanceMessage)};
        ASSERT_EQ(warnings_, both);
        ASSERT_EQ(after, before);
      }
      ASSERT_EQ(warnings_, copy_warnings) << "the window and the calculation disagree";
      QCoreApplication::processEvents();  // let the window repaint
    }
  }
  // The fixed generator gives both outcomes often; a new generator must too.
  EXPECT_GT(written, 50);
  EXPECT_GT(warned, 50);
  EXPECT_GT(huge, 2);
  RecordProperty("presses_written", written);
  RecordProperty("presses_warned", warned);
}

}  // namespace
}  // namespace vornel::testing
