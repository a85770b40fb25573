// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One of Form1's ninety text boxes: a single-line edit that shows what it is
// given from its first character, never hides what does not fit, and keeps
// no per-character undo history of a huge paste.

#include <QLineEdit>

namespace vornel {

class BoxEdit final : public QLineEdit {
 public:
  // A paste or drop of at least this many characters replaces the text in one
  // step that Ctrl+Z cannot undo: Qt records one undo step per character, so a
  // 1 MB paste would otherwise pin about 31 MB until the next calculation.
  static constexpr qsizetype kUndoableInsertLimit = 64 * 1024;

  explicit BoxEdit(QWidget* parent);

  // Replaces the whole text, as a calculation does, and shows it from its
  // first character, as a desktop text box given a new text does.
  void ShowNewText(const QString& text);

  // The rectangle the text is drawn in, inside the frame and its margins.
  [[nodiscard]] QRect TextArea() const;

  // Whether the box, scrolled to its start, shows every character: Qt's own
  // rule for scrolling a line edit, the text's advance and a cursor's pixel
  // against the width of the text area.
  [[nodiscard]] bool ShowsWholeText() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void PasteFromClipboard();
  // `text` in place of the selection, or at the cursor, as a paste puts it,
  // in one step that leaves no undo history.
  void ReplaceSelectionInOneStep(const QString& text);
  // The tooltip and accessible description name the whole text while it is
  // wider than the box, and nothing otherwise.
  void DescribeHiddenText();
};

}  // namespace vornel
