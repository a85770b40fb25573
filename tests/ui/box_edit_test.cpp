// SPDX-License-Identifier: GPL-3.0-or-later
// The window's text boxes as a person sees them: a written value is shown
// from its first character, a value wider than its box is named in full in
// the tooltip and the accessible description, and a huge paste keeps no undo
// history while an ordinary one can be undone.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTextDocumentFragment>
#include <memory>
#include <string>

#include "tests/ui/box_pixels.h"
#include "tests/ui/form1_harness.h"
#include "ui/box_edit.h"

namespace vornel::testing {
namespace {

QString PlainToolTip(const QWidget* widget) {
  return QTextDocumentFragment::fromHtml(widget->toolTip()).toPlainText();
}

struct ShownCase {
  const char* name;
  int button;
  const char* frequency;
  const char* impedance;
  int box;
  const char* text;  // worked out with Python decimal
  bool wider_than_box;
};
void PrintTo(const ShownCase& c, std::ostream* out) { *out << c.name; }

// clang-format off
const ShownCase kShownCases[] = {
  // name                    button  f     R     box  text      wider
  {"Gaussian7Text51",        13,     "10", "50", 51,  "178.5",  true},
  {"Gaussian8Text67",        15,     "10", "50", 67,  "107.9",  true},
  {"Gaussian9Text83",        17,     "10", "50", 83,  "195.3",  true},
  {"Bessel7At1MHzText51",    12,     "1",  "50", 51,  "2235.7", true},  // six characters, 735 twips
  {"Bessel2Text4",            1,     "10", "50",  4,  ".46",    false},
};
// clang-format on

class BoxShownTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(BoxShownTest, ValueIsShownFromItsFirstCharacterAndNamedInFull) {
  const ShownCase& c = GetParam();
  Form1 form([](std::string_view) { FAIL() << "unexpected warning"; });
  ASSERT_TRUE(ShowActive(form));
  TypeInto(TextBox(form, 1), QString::fromUtf8(c.frequency));
  TypeInto(TextBox(form, 2), QString::fromUtf8(c.impedance));
  QTest::mouseClick(Button(form, c.button), Qt::LeftButton);

  auto* box = Control<BoxEdit>(form, QStringLiteral("Text%1").arg(c.box));
  ASSERT_NE(box, nullptr);
  const QString text = QString::fromUtf8(c.text);
  ASSERT_EQ(box->text(), text);
  EXPECT_TRUE(DrawsFromFirstCharacter(box));
  EXPECT_EQ(!box->ShowsWholeText(), c.wider_than_box);
  EXPECT_EQ(PlainToolTip(box), c.wider_than_box ? text : QString());
  EXPECT_EQ(box->accessibleDescription(), c.wider_than_box ? text : QString());
}

INSTANTIATE_TEST_SUITE_P(Presses, BoxShownTest, ::testing::ValuesIn(kShownCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ShowsWholeText agrees with what Qt draws: a text that fits looks the same
// with the cursor at its start and at its end; one that does not is
// scrolled when the cursor goes to its end.
TEST(BoxEditTest, ShowsWholeTextAgreesWithTheDrawing) {
  Form1 form([](std::string_view) {});
  BoxEdit* model = TextBox(form, 51) != nullptr ? Control<BoxEdit>(form, "Text51") : nullptr;
  ASSERT_NE(model, nullptr);
  int fitting = 0;
  int hidden = 0;
  for (const int width : {49, 57, 65}) {  // 735, 855 and 975 twips
    BoxEdit box(nullptr);
    box.setFont(model->font());
    box.setPalette(model->palette());
    box.resize(width, model->height());
    for (const char* text : {".", "1.8", ".46", "78.5", "7777", "178.5", "707.9", "1785.4",
                             "11908.6", "1111", "11111", "44.44", "4444.4"}) {
      SCOPED_TRACE(std::to_string(width) + " px, " + text);
      box.ShowNewText(QString::fromLatin1(text));
      const QImage at_start = box.grab().toImage();
      box.setCursorPosition(static_cast<int>(box.text().size()));
      const QImage at_end = box.grab().toImage();
      EXPECT_EQ(box.ShowsWholeText(), at_start == at_end);
      (box.ShowsWholeText() ? fitting : hidden) += 1;
    }
  }
  EXPECT_GT(fitting, 5);
  EXPECT_GT(hidden, 5);
}

// A typed text is named in full too, once it no longer fits.
TEST(BoxEditTest, TypedTextIsNamedOnceItIsWiderThanTheBox) {
  Form1 form([](std::string_view) {});
  ASSERT_TRUE(ShowActive(form));
  auto* box = Control<BoxEdit>(form, "Text51");
  TypeInto(box, QStringLiteral("1"));
  EXPECT_TRUE(box->toolTip().isEmpty());
  TypeInto(box, QStringLiteral("23456789<b>"));
  EXPECT_EQ(PlainToolTip(box), QStringLiteral("123456789<b>")) << "shown as typed, not as markup";
  EXPECT_EQ(box->accessibleDescription(), QStringLiteral("123456789<b>"));
}

// ---- pastes and the undo history

QString Repeated(qsizetype count) { return QString(count, u'7'); }

class BoxPasteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ShowActive(form_));
    box_ = Control<BoxEdit>(form_, "Text1");
    ASSERT_NE(box_, nullptr);
    box_->setFocus();
  }
  void TearDown() override { QGuiApplication::clipboard()->clear(); }

  // Ctrl+V with `text` on the clipboard, over "ab|cd" with "c" selected.
  void PasteOverSelection(const QString& text) {
    TypeInto(box_, QStringLiteral("abcd"));
    box_->setSelection(2, 1);
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(box_, Qt::Key_V, Qt::ControlModifier);
  }

  Form1 form_{[](std::string_view) {}};
  BoxEdit* box_ = nullptr;
};

TEST_F(BoxPasteTest, HugePasteReplacesTheSelectionAndKeepsNoUndoHistory) {
  const QString huge = Repeated(1024 * 1024);
  PasteOverSelection(huge);
  // Compared, not printed: a failure would print a megabyte.
  EXPECT_TRUE(box_->text() == QStringLiteral("ab") + huge + QStringLiteral("d"))
      << box_->text().size() << " characters";
  EXPECT_EQ(box_->cursorPosition(), 2 + huge.size()) << "after the pasted text, as a paste puts it";
  EXPECT_FALSE(box_->hasSelectedText());
  EXPECT_FALSE(box_->CanUndo());
}

TEST_F(BoxPasteTest, OrdinaryPasteCanBeUndone) {
  PasteOverSelection(QStringLiteral("0123456789"));
  EXPECT_EQ(box_->text(), QStringLiteral("ab0123456789d"));
  EXPECT_TRUE(box_->CanUndo());
  QTest::keyClick(box_, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(box_->text(), QStringLiteral("abcd"));
}

TEST_F(BoxPasteTest, HugeDropKeepsNoUndoHistory) {
  const QString huge = Repeated(BoxEdit::kUndoHistoryLimit + 1);
  QMimeData data;
  data.setText(huge);
  // Qt delivers a drop only to a widget that took the drag as it entered.
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box_, &enter);
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box_, &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_TRUE(box_->text() == huge) << box_->text().size() << " characters";
  EXPECT_FALSE(box_->CanUndo());
}

}  // namespace
}  // namespace vornel::testing
