// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/box_edit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <limits>

namespace vornel {
namespace {

// Pixels Qt keeps free between a line edit's contents and its text, each side.
constexpr int kTextSideMargin = 2;
// A longer text is named in part: every result text is far shorter, and a
// tooltip of a pasted megabyte would take seconds to lay out.
constexpr qsizetype kDescribedLength = 1000;

bool IsHuge(const QString& text) { return text.size() >= BoxEdit::kUndoableInsertLimit; }

// X11's Ctrl+Shift+Insert pastes the selection; every other paste key the clipboard.
QClipboard::Mode PasteMode(const QKeyEvent* event) {
  const bool selection = event->key() == Qt::Key_Insert &&
                         event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                         QGuiApplication::clipboard()->supportsSelection();
  return selection ? QClipboard::Selection : QClipboard::Clipboard;
}

}  // namespace

BoxEdit::BoxEdit(QWidget* parent) : QLineEdit(parent) {
  // A box has no length limit: any text can be typed or pasted.
  setMaxLength(std::numeric_limits<int>::max());
  connect(this, &QLineEdit::textChanged, this, &BoxEdit::DescribeHiddenText);
}

void BoxEdit::ShowNewText(const QString& text) {
  setText(text);
  setCursorPosition(0);
}

QRect BoxEdit::TextArea() const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  return style()
      ->subElementRect(QStyle::SE_LineEditContents, &option, this)
      .marginsRemoved(textMargins())
      .adjusted(kTextSideMargin, 0, -kTextSideMargin, 0);
}

bool BoxEdit::ShowsWholeText() const {
  if (text().size() > kDescribedLength) return false;
  // The text's advance and one pixel for the cursor, as Qt lays out the line.
  const int used = qRound(QFontMetricsF(font()).horizontalAdvance(text())) + 1;
  return used <= TextArea().width();
}

void BoxEdit::ReplaceSelectionInOneStep(const QString& text) {
  const QString before = this->text();
  const qsizetype start = hasSelectedText() ? selectionStart() : cursorPosition();
  const qsizetype removed = hasSelectedText() ? selectedText().size() : 0;
  // setText drops the undo history that insert() would grow by one step per
  // character.
  setText(before.left(start) + text + before.mid(start + removed));
  setCursorPosition(static_cast<int>(start + text.size()));
}

void BoxEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
    const QString text = QGuiApplication::clipboard()->text(PasteMode(event));
    if (IsHuge(text)) {
      ReplaceSelectionInOneStep(text);
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

void BoxEdit::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes the X11 selection.
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (event->button() == Qt::MiddleButton && !isReadOnly() && clipboard->supportsSelection() &&
      rect().contains(event->position().toPoint())) {
    const QString text = clipboard->text(QClipboard::Selection);
    if (IsHuge(text)) {
      deselect();
      ReplaceSelectionInOneStep(text);
      event->accept();
      return;
    }
  }
  QLineEdit::mouseReleaseEvent(event);
}

void BoxEdit::dropEvent(QDropEvent* event) {
  // A drag within the box moves its own text; Qt handles that one.
  const QString text = event->mimeData()->text();
  if (event->source() != this && !isReadOnly() && IsHuge(text)) {
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    ReplaceSelectionInOneStep(text);
    event->acceptProposedAction();
    return;
  }
  QLineEdit::dropEvent(event);
}

void BoxEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  if (menu == nullptr) return;
  // The menu's Paste goes through the same path as Ctrl+V.
  if (auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
    paste->disconnect(this);
    connect(paste, &QAction::triggered, this, &BoxEdit::PasteFromClipboard);
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void BoxEdit::PasteFromClipboard() {
  const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
  if (IsHuge(text)) {
    ReplaceSelectionInOneStep(text);
  } else {
    paste();
  }
}

void BoxEdit::DescribeHiddenText() {
  if (ShowsWholeText()) {
    setToolTip({});
    setAccessibleDescription({});
    return;
  }
  QString whole = text();
  if (whole.size() > kDescribedLength) whole = whole.left(kDescribedLength) + u'…';
  // Escaped, so that a typed "<b>" is shown as typed, never as markup.
  setToolTip(QStringLiteral("<p style=\"white-space:pre\">") + whole.toHtmlEscaped() +
             QStringLiteral("</p>"));
  setAccessibleDescription(whole);
}

}  // namespace vornel
