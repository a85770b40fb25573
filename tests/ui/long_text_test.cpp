// SPDX-License-Identifier: GPL-3.0-or-later
// A box holding a text too long for Qt's line edit draws and edits it itself.
// Edited by keys, it does what Qt's own line edit does to the same short text
// followed by the rest; drawn, it looks as Qt draws the characters in view;
// its undo history, and Qt's for short texts, stay bounded.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFontMetricsF>
#include <QImage>
#include <QInputMethodEvent>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/form1_harness.h"
#include "ui/box_edit.h"
#include "ui/edit_history.h"

namespace vornel::testing {
namespace {

// A key as a script names it: "C-" Ctrl, "S-" Shift, then a key name, or
// "'text'" typed key by key.
void Press(QWidget* widget, std::string key) {
  if (key.front() == '\'') {
    QTest::keyClicks(widget, QString::fromStdString(key.substr(1, key.size() - 2)));
    return;
  }
  Qt::KeyboardModifiers modifiers;
  while (key.size() > 2 && key[1] == '-') {
    modifiers |= key[0] == 'C' ? Qt::ControlModifier : Qt::ShiftModifier;
    key.erase(0, 2);
  }
  // clang-format off
  static const std::pair<const char*, Qt::Key> kKeys[] = {
    {"Left", Qt::Key_Left},  {"Right", Qt::Key_Right}, {"Home", Qt::Key_Home},
    {"BS", Qt::Key_Backspace}, {"Del", Qt::Key_Delete}, {"z", Qt::Key_Z},
    {"x", Qt::Key_X},        {"c", Qt::Key_C},         {"v", Qt::Key_V},
    {"a", Qt::Key_A},
  };
  // clang-format on
  for (const auto& [name, code] : kKeys) {
    if (key == name) {
      QTest::keyClick(widget, code, modifiers);
      return;
    }
  }
  ADD_FAILURE() << "no key " << key;
}

struct Script {
  const char* name;
  const char* text;  // the short text the keys edit, from its start
  std::vector<std::string> keys;
};
void PrintTo(const Script& s, std::ostream* out) { *out << s.name; }

// clang-format off
const Script kScripts[] = {
  {"TypeAtTheStart",        "12.5",          {"Home", "'9.'"}},
  {"BackspaceAndDelete",    "12345",         {"Home", "Right", "Right", "Right", "BS", "Del"}},
  {"SelectAndTypeOver",     "1000.25",       {"Home", "Right", "S-Right", "S-Right", "S-Right", "'5'"}},
  {"SelectBackwards",       "1000.25",       {"Home", "Right", "Right", "Right", "S-Left", "S-Left", "BS"}},
  {"WordsAndWordDeletes",   "alpha beta gamma delta", {"Home", "C-Right", "C-Right", "C-BS", "C-Del"}},
  {"UndoAndRedoTyping",     "50",            {"Home", "Right", "'777'", "C-z", "C-S-z", "C-z"}},
  {"UndoADeletion",         "abcdef",        {"Home", "S-Right", "S-Right", "S-Right", "Del", "C-z"}},
  {"CutAndPaste",           "abcdef",        {"Home", "S-Right", "S-Right", "C-x", "Right", "Right", "C-v"}},
  {"CopyAndPaste",          "abcdef",        {"Home", "S-Right", "C-c", "Right", "C-v", "C-v"}},
  {"SurrogatePairs",        "1\U0001D7D92\U0001D7DA3", {"Home", "Right", "Right", "BS", "Right", "Del"}},
  {"CombiningMarks",        "e\u0301e\u0301x", {"Home", "Right", "S-Right", "'o'", "BS", "BS"}},
};
// clang-format on

class LongTextKeysTest : public ::testing::TestWithParam<Script> {
 protected:
  void TearDown() override { QGuiApplication::clipboard()->clear(); }
};

// The same keys on a short text in Qt's own line edit, and on that text
// followed by 5000 more characters in a box that edits it itself.
TEST_P(LongTextKeysTest, KeysDoWhatQtsLineEditDoes) {
  const Script& script = GetParam();
  const QString rest = QStringLiteral(" tail") + QString(5000, u'7');
  QWidget window;
  window.resize(400, 100);
  auto* qt_edit = new QLineEdit(&window);
  auto* box = new BoxEdit(&window);
  qt_edit->setGeometry(0, 0, 120, 30);
  box->setGeometry(0, 40, 120, 30);
  ASSERT_TRUE(ShowActive(window));
  qt_edit->setText(QString::fromUtf8(script.text));
  box->ShowNewText(QString::fromUtf8(script.text) + rest);
  ASSERT_TRUE(box->HoldsLongText());

  for (QLineEdit* edit : {qt_edit, static_cast<QLineEdit*>(box)}) {
    edit->setFocus();
    for (const std::string& key : script.keys) Press(edit, key);
  }
  EXPECT_EQ(box->text(), qt_edit->text() + rest);
  EXPECT_EQ(box->cursorPosition(), qt_edit->cursorPosition());
  EXPECT_EQ(box->selectedText(), qt_edit->selectedText());
}

INSTANTIATE_TEST_SUITE_P(Scripts, LongTextKeysTest, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

QString Digits(qsizetype count) {
  QString text;
  text.reserve(count);
  for (qsizetype i = 0; i < count; ++i) text += QChar(static_cast<char16_t>(u'0' + i % 10));
  return text;
}

class LongTextBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ShowActive(form_));
    box_ = Control<BoxEdit>(form_, QStringLiteral("Text1"));
    ASSERT_NE(box_, nullptr);
  }
  void TearDown() override { QGuiApplication::clipboard()->clear(); }

  // The box against Qt's own drawing of `shown` in a box of the same size,
  // font and colours.
  ::testing::AssertionResult LooksLikeQtDrawing(const QString& shown) {
    const auto reference = std::make_unique<BoxEdit>(&form_);
    reference->setGeometry(box_->geometry());
    reference->setPalette(box_->palette());
    reference->setFont(box_->font());
    reference->ShowNewText(shown);
    if (reference->HoldsLongText()) return ::testing::AssertionFailure() << "reference too long";
    if (box_->grab().toImage() == reference->grab().toImage()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "drawn otherwise than \"" << shown.left(40).toStdString()
                                         << "\"";
  }

  Form1 form_{[](std::string_view) {}};
  BoxEdit* box_ = nullptr;
};

// After a megabyte is pasted and a button pressed, the box shows the
// pasted text's start, drawn as Qt draws it.
TEST_F(LongTextBoxTest, HugePasteIsShownFromItsStartOnceLeft) {
  const QString huge = QStringLiteral("10") + Digits(1024 * 1024);
  box_->setFocus();
  box_->selectAll();
  QGuiApplication::clipboard()->setText(huge);
  QTest::keyClick(box_, Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(box_->text() == huge) << box_->text().size() << " characters";
  EXPECT_TRUE(box_->HoldsLongText());
  EXPECT_FALSE(box_->CanUndo()) << "a paste beyond the undo limit";
  QTest::mouseClick(Button(form_, 1), Qt::LeftButton);
  EXPECT_TRUE(LooksLikeQtDrawing(huge.left(kLaidOutLength)));
  EXPECT_EQ(box_->accessibleDescription().size(), 1001) << "named in part, with a mark";
}

// A click lands on the character under the pointer; editing at the end
// scrolls the end into view; the input method hears of the text near the
// cursor only, and of no password.
TEST_F(LongTextBoxTest, ClickScrollAndInputMethodWorkOnTheTextInView) {
  box_->ShowNewText(Digits(20000));
  box_->setCursorPosition(20000);  // left at the end, as a paste leaves it
  Button(form_, 3)->setFocus();
  const QFontMetricsF metrics(box_->font());
  const qreal x = box_->TextArea().left() + metrics.horizontalAdvance(QStringLiteral("01234")) +
                  metrics.horizontalAdvance(QLatin1Char('5')) * 0.3;
  QTest::mouseClick(box_, Qt::LeftButton, {}, QPoint(qRound(x), box_->height() / 2));
  EXPECT_EQ(box_->cursorPosition(), 5);

  QTest::keyClick(box_, Qt::Key_End);
  EXPECT_EQ(box_->cursorPosition(), 20000);
  const QRect cursor = box_->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  EXPECT_TRUE(box_->TextArea().adjusted(0, 0, 1, 0).contains(cursor.center()))
      << "cursor at x " << cursor.x();
  const QString around = box_->inputMethodQuery(Qt::ImSurroundingText).toString();
  EXPECT_LE(around.size(), 512);
  EXPECT_TRUE(box_->text().endsWith(around));
  EXPECT_EQ(box_->inputMethodQuery(Qt::ImCursorPosition).toInt(), around.size());
  EXPECT_FALSE(box_->inputMethodHints() & (Qt::ImhHiddenText | Qt::ImhSensitiveData));

  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("５"));
  QApplication::sendEvent(box_, &commit);
  EXPECT_TRUE(box_->text().endsWith(QStringLiteral("9５")));
  EXPECT_TRUE(box_->CanUndo());
  QTest::keyClick(box_, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(box_->text() == Digits(20000));
}

// Select all and delete leaves an empty box that Qt edits again.
TEST_F(LongTextBoxTest, DeletingTheLongTextHandsTheBoxBackToQt) {
  box_->ShowNewText(Digits(5000));
  box_->setFocus();
  QTest::keyClick(box_, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box_, Qt::Key_Delete);
  EXPECT_TRUE(box_->text().isEmpty());
  EXPECT_FALSE(box_->HoldsLongText());
  EXPECT_EQ(box_->echoMode(), QLineEdit::Normal);
  QTest::keyClicks(box_, QStringLiteral("12"));
  EXPECT_EQ(box_->text(), QStringLiteral("12"));
}

// Pastes under the long-text length into Qt's own line edit: its undo
// history is cleared once it holds more than the limit, so that undo never
// reaches back past the last pastes, while a small edit can be undone.
TEST_F(LongTextBoxTest, QtsUndoHistoryIsBounded) {
  box_->setFocus();
  QTest::keyClicks(box_, QStringLiteral("1"));
  const QString block(4000, u'8');
  for (int i = 0; i < 20; ++i) {
    box_->selectAll();
    QGuiApplication::clipboard()->setText(block);
    QTest::keyClick(box_, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
  }
  ASSERT_FALSE(box_->HoldsLongText());
  for (int i = 0; i < 50; ++i) QTest::keyClick(box_, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(box_->text(), block) << "undo reached back over 160,000 characters of edits";
  box_->end(false);
  QTest::keyClicks(box_, QStringLiteral("5"));
  QTest::keyClick(box_, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(box_->text().endsWith(u'5'));
}

// ---- the long text's own undo history

TEST(EditHistoryTest, TypingIsOneStepAndTheOldestStepsGoFirst) {
  EditHistory history(10);
  history.Record({0, {}, QStringLiteral("a")});
  history.Record({1, {}, QStringLiteral("b")});
  history.Record({2, {}, QStringLiteral("c")});
  EXPECT_EQ(history.Characters(), 3);
  const auto typed = history.Undo();
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->inserted, QStringLiteral("abc"));
  EXPECT_FALSE(history.CanUndo());
  EXPECT_TRUE(history.CanRedo());

  history.Record({0, QStringLiteral("xyz"), QStringLiteral("1234")});  // forgets the redo
  EXPECT_FALSE(history.CanRedo());
  history.Record({0, QStringLiteral("12"), QStringLiteral("ab")});
  EXPECT_EQ(history.Characters(), 4) << "the 7-character step went to keep within 10";
  ASSERT_TRUE(history.Undo());
  EXPECT_FALSE(history.CanUndo());
}

TEST(EditHistoryTest, AStepOverTheLimitLeavesNothingToUndo) {
  EditHistory history(10);
  history.Record({0, {}, QStringLiteral("abc")});
  history.Record({0, QString(6, u'x'), QString(5, u'y')});
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(history.Characters(), 0);
}

}  // namespace
}  // namespace vornel::testing
