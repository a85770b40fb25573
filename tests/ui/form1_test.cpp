// SPDX-License-Identifier: GPL-3.0-or-later
// Form1 on the offscreen platform: its controls, their captions, one press.

#include "ui/form1.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ui/control_table.h"
#include "tests/ui/qt_environment.h"

namespace vornel {
namespace {

using namespace layout;

// Each test builds a fresh Form1 whose warning callback appends to warnings_; warnings_ is
// declared before form_, so it already exists when form_ is constructed and can receive messages
// from then on.
class Form1Test : public ::testing::Test {
 protected:
  Form1Test() : form_([this](std::string_view message) { warnings_.emplace_back(message); }) {}

  // Finds a control by object name among the form's direct children only, so nested widgets are
  // not matched; the result is null when no child has that name and type.
  template <typename T>
  T* Child(std::string_view name) {
    return form_.findChild<T*>(
        QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())),
        Qt::FindDirectChildrenOnly);
  }

  std::vector<std::string> warnings_;
  Form1 form_;
};

// Converts a table row from twips to pixels at 15 twips per pixel, truncating; for example, a left
// of 480 and a width of 1215 become 32 and 81.
QRect Pixels(const ControlRow& row) {
  return {row.left / 15, row.top / 15, row.width / 15, row.height / 15};
}

TEST_F(Form1Test, HasEveryControlAtItsPlace) {
  EXPECT_EQ(form_.objectName(), "Form1");
  EXPECT_EQ(form_.windowTitle(), "Form1");
  EXPECT_EQ(form_.size(), QSize(1272, 766));

  std::set<QString> names;
  for (const QObject* child : form_.children()) {
    if (child->isWidgetType()) names.insert(child->objectName());
  }
  // The set holds distinct names, so two widgets sharing a name would lower this count.
  EXPECT_EQ(names.size(), 229u);
  EXPECT_FALSE(names.contains("Image79"));

  for (const ControlRow& row : kControls) {
    SCOPED_TRACE(std::string(row.name));
    QWidget* control = Child<QWidget>(row.name);
    ASSERT_NE(control, nullptr);
    const QRect expected = Pixels(row);
    if (row.kind == Label) {
      // A label may only grow to the right, to keep its caption on one line.
      EXPECT_EQ(control->pos(), expected.topLeft());
      EXPECT_EQ(control->height(), expected.height());
      EXPECT_GE(control->width(), expected.width());
    } else {
      EXPECT_EQ(control->geometry(), expected);
    }
    // Only text boxes and buttons may take focus; every other control kind must have Qt::NoFocus.
    const bool focusable = row.kind == TextBox || row.kind == Button;
    EXPECT_EQ(control->focusPolicy() != Qt::NoFocus, focusable);
  }
}

TEST_F(Form1Test, EveryCaptionFitsOnOneLine) {
  for (const ControlRow& row : kControls) {
    SCOPED_TRACE(std::string(row.name));
    if (row.kind == Label) {
      const auto* label = Child<QLabel>(row.name);
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->text().toStdString(), row.caption);
      EXPECT_FALSE(label->wordWrap());
      const QFontMetrics metrics(label->font());
      // The caption's full advance must fit the label's width and its ascent the label's height,
      // since word wrap is off.
      EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width());
      EXPECT_LE(metrics.ascent(), label->height());
    } else if (row.kind == Button) {
      const auto* button = Child<QPushButton>(row.name);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->text().toStdString(), row.caption);
      const QFontMetrics metrics(button->font());
      // Room for the caption and a few pixels of bevel on either side.
      EXPECT_LE(metrics.horizontalAdvance(button->text()) + 8, button->width());
      EXPECT_LE(metrics.height(), button->height() - 2);
    }
  }
}

TEST_F(Form1Test, BesselOrder2PressThroughTheWidgets) {
  form_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
  QTest::keyClicks(Child<QLineEdit>("Text1"), "10");
  QTest::keyClicks(Child<QLineEdit>("Text2"), "50");
  QTest::mouseClick(Child<QPushButton>("Command1"), Qt::LeftButton);

  // The expected strings show the output format: no leading zero (".46") and a kept trailing point
  // ("684.").
  EXPECT_EQ(Child<QLineEdit>("Text3")->text(), "1.71");
  EXPECT_EQ(Child<QLineEdit>("Text5")->text(), "183.3");
  EXPECT_EQ(Child<QLineEdit>("Text6")->text(), "684.");
  EXPECT_EQ(Child<QLineEdit>("Text4")->text(), ".46");
  // The press must leave its input unchanged and raise no warning.
  EXPECT_EQ(Child<QLineEdit>("Text1")->text(), "10");
  EXPECT_TRUE(warnings_.empty());
}

}  // namespace
}  // namespace vornel
