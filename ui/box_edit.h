// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One of Form1's ninety text boxes: a single-line edit that takes any text of
// any length and shows it from its first character.
//
// A result box draws a value wider than itself whole, in a smaller size of
// its face, while it is not being edited; a text that even the floor size
// cannot hold shows its start and a cut mark. Every box holding more than
// kLongText characters draws and edits it itself (LongLine), a screen's width
// at a time, with an undo history of its own; below that, Qt's line edit does
// everything, its undo history cleared once it holds kUndoHistoryLimit
// characters of edits.

#include <QBasicTimer>
#include <QClipboard>
#include <QFont>
#include <QLineEdit>
#include <QPoint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "ui/edit_history.h"
#include "ui/long_line.h"
#include "ui/value_fit.h"

namespace vornel {

class BoxEdit final : public QLineEdit {
 public:
  enum class Kind {
    Input,   // Text1 and Text2: shown as typed, at their own size
    Result,  // Text3 to Text90: a value too wide is drawn smaller, or cut with a mark
  };

  // Characters of edits a box's undo history holds at most: an edit of more
  // characters (a huge paste, or typing over a huge selection) cannot be
  // undone, and older edits are forgotten first.
  static constexpr qsizetype kUndoHistoryLimit = 64 * 1024;
  // Longest text left to Qt's line edit to lay out and draw.
  static constexpr qsizetype kLongText = 4096;

  explicit BoxEdit(QWidget* parent, Kind kind = Kind::Input);

  // Replaces the whole text, as a calculation does, and shows it from its
  // first character, whatever was shown or selected before.
  void ShowNewText(const QString& text);

  // The rectangle the text is drawn in, inside the frame and its margins.
  [[nodiscard]] QRect TextArea() const;

  // Whether the box, scrolled to its start, shows every character at its
  // own size: Qt's rule for scrolling a line edit, the text's advance and a
  // cursor's pixel against the width of the text area.
  [[nodiscard]] bool ShowsWholeText() const;

  // How the text is drawn while the box is not being edited.
  [[nodiscard]] const ValueFit& Fit() const { return fit_; }
  // The box's own font, which it edits in.
  [[nodiscard]] const QFont& OwnFont() const { return own_font_; }
  // Whether the box draws and edits its text itself.
  [[nodiscard]] bool HoldsLongText() const { return long_; }
  // A long text tells an input method of the characters near the cursor only.
  [[nodiscard]] QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  // Whether Ctrl+Z would take an edit back.
  [[nodiscard]] bool CanUndo() const { return long_ ? history_.CanUndo() : isUndoAvailable(); }

  // An entry the box's context menu ends with, below the editing entries.
  void AddMenuEntry(const QString& text, std::function<void()> run);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  // ---- every text change
  void OnTextChanged(const QString& text);
  // Sets the text in one step, with no undo of its own, and the cursor.
  void Write(const QString& text, qsizetype cursor);
  // Replaces [start, end) by `text` as one undoable edit of the box's own.
  void Replace(qsizetype start, qsizetype end, const QString& text);
  // Whether inserting `inserted` characters over the selection is an edit of
  // the box's own: the box holds, or will hold, a long text.
  [[nodiscard]] bool EditsItself(qsizetype inserted) const;
  // Pastes from `mode` as an edit of the box's own, where it is one.
  bool PasteItself(QClipboard::Mode mode);
  void SetLong(bool on);
  // Counts the characters a change of Qt's own put in its undo history, and
  // clears that history once it holds more than kUndoHistoryLimit.
  void CountQtEdit(qsizetype length);
  void ClearQtHistory();
  void DescribeHiddenText();

  // ---- drawing a result while it is not edited
  void Refit();
  void ApplyFont(const QFont& font);
  void ScrollQtToStart();
  void BeginEditing(Qt::FocusReason reason);
  void EndEditing();
  // The first click into a box drawn smaller or cut lands on the character
  // the user saw under the pointer.
  [[nodiscard]] qsizetype PositionSeenAt(qreal x) const;

  // ---- a long text, drawn and edited by the box
  [[nodiscard]] bool KeyPressOnLongText(QKeyEvent* event);
  void MoveCursorTo(qsizetype position, bool mark);
  [[nodiscard]] qsizetype Anchor() const;
  void CopySelection(QClipboard::Mode mode) const;
  void UndoOwnEdit();
  void RedoOwnEdit();
  [[nodiscard]] qsizetype PositionAt(qreal x) const;
  void ShowCursor();
  void PaintOwnLine();
  // The rectangle a line edit clips its text to, and its text's baseline.
  [[nodiscard]] QRect ContentsArea() const;

  Kind kind_;
  QFont own_font_;
  bool applying_font_ = false;
  bool scrolling_qt_ = false;
  ValueFit fit_;
  // The box is its window's focus widget: at its own size, scrolled as edited.
  bool editing_ = false;
  std::optional<QFont> seen_font_;  // what the first click after focus was aimed at

  // Qt's own undo history.
  qsizetype qt_history_ = 0;
  qsizetype last_length_ = 0;
  qsizetype selection_length_ = 0;
  bool writing_ = false;

  // A long text.
  bool long_ = false;
  LongLine view_;
  EditHistory history_{kUndoHistoryLimit};
  QString preedit_;
  QBasicTimer blink_;
  bool cursor_shown_ = true;
  bool selecting_ = false;
  qsizetype drag_anchor_ = 0;
  QBasicTimer triple_click_;
  QPoint triple_click_at_;

  std::vector<std::pair<QString, std::function<void()>>> menu_entries_;
};

}  // namespace vornel
