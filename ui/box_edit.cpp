// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/box_edit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <algorithm>
#include <limits>

namespace vornel {
namespace {

// Pixels Qt keeps free between a line edit's contents and its text, each side.
constexpr int kTextSideMargin = 2;
// A longer text is named in part: every result text is far shorter, and a
// tooltip of a pasted megabyte would take seconds to lay out.
constexpr qsizetype kDescribedLength = 1000;
// Characters either side of the cursor an input method is told of.
constexpr qsizetype kSurroundingLength = 256;

// X11's Ctrl+Shift+Insert pastes the selection; every other paste key the clipboard.
QClipboard::Mode PasteMode(const QKeyEvent* event) {
  const bool selection = event->key() == Qt::Key_Insert &&
                         event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                         QGuiApplication::clipboard()->supportsSelection();
  return selection ? QClipboard::Selection : QClipboard::Clipboard;
}

// A key that types its text, as Qt's line edit takes one.
bool TypesText(const QKeyEvent* event) {
  const QString text = event->text();
  if (text.isEmpty()) return false;
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
    return false;
  }
  const QChar first = text.at(0);
  return first.isPrint() || first.category() == QChar::Other_Format ||
         first.category() == QChar::Other_PrivateUse;
}

int PixelSize(const QFont& font) {
  return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

int Int(qsizetype position) { return static_cast<int>(position); }

}  // namespace

BoxEdit::BoxEdit(QWidget* parent, Kind kind) : QLineEdit(parent), kind_(kind), own_font_(font()) {
  // A box has no length limit: any text can be typed or pasted.
  setMaxLength(std::numeric_limits<int>::max());
  fit_ = {PixelSize(own_font_), 0, false};
  connect(this, &QLineEdit::textChanged, this, &BoxEdit::OnTextChanged);
  connect(this, &QLineEdit::selectionChanged, this, [this] {
    selection_length_ = selectionLength();
    if (long_) update();
  });
  connect(this, &QLineEdit::cursorPositionChanged, this, [this] {
    if (!long_) return;
    if (editing_) view_.Follow(text(), cursorPosition(), font(), TextArea().width());
    ShowCursor();
  });
}

void BoxEdit::ShowNewText(const QString& text) {
  Write(text, 0);
  view_.ShowStart();
}

QRect BoxEdit::ContentsArea() const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  return style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
}

QRect BoxEdit::TextArea() const {
  return ContentsArea().adjusted(kTextSideMargin, 0, -kTextSideMargin, 0);
}

bool BoxEdit::ShowsWholeText() const {
  return text().size() <= kDescribedLength && FitsWidth(text(), own_font_, TextArea().width());
}

// ---- every text change

void BoxEdit::OnTextChanged(const QString& text) {
  if (!writing_) CountQtEdit(text.size());
  last_length_ = text.size();
  SetLong(text.size() > kLongText);
  DescribeHiddenText();
  if (!editing_) Refit();
  if (long_) {
    if (editing_) view_.Follow(text, cursorPosition(), font(), TextArea().width());
    update();
  }
}

void BoxEdit::Write(const QString& text, qsizetype cursor) {
  // A long text is never handed to Qt's line edit to lay out.
  if (text.size() > kLongText) SetLong(true);
  writing_ = true;
  setText(text);
  writing_ = false;
  qt_history_ = 0;
  setCursorPosition(Int(cursor));
}

void BoxEdit::Replace(qsizetype start, qsizetype end, const QString& text) {
  const QString before = this->text();
  EditHistory::Step step{start, before.mid(start, end - start), text};
  Write(before.left(start) + text + before.mid(end), start + text.size());
  if (long_) history_.Record(std::move(step));
}

bool BoxEdit::EditsItself(qsizetype inserted) const {
  return long_ || text().size() - selectionLength() + inserted > kLongText;
}

bool BoxEdit::PasteItself(QClipboard::Mode mode) {
  if (isReadOnly()) return false;
  const QString pasted = QGuiApplication::clipboard()->text(mode);
  if (!EditsItself(pasted.size())) return false;
  const qsizetype start = hasSelectedText() ? selectionStart() : cursorPosition();
  Replace(start, start + selectionLength(), pasted);
  return true;
}

void BoxEdit::SetLong(bool on) {
  if (on == long_) return;
  // No echo leaves Qt's line edit nothing to lay out or draw; the hints it
  // sets for a password are put back, so input methods work as before.
  const Qt::InputMethodHints hints = inputMethodHints();
  long_ = on;
  setEchoMode(on ? QLineEdit::NoEcho : QLineEdit::Normal);
  setInputMethodHints(hints);
  history_.Clear();
  preedit_.clear();
  if (on) {
    // Qt's own undo would clear the whole line without echo.
    if (!writing_) QMetaObject::invokeMethod(this, &BoxEdit::ClearQtHistory, Qt::QueuedConnection);
    view_.ShowStart();
    ShowCursor();
  } else {
    blink_.stop();
  }
  update();
}

void BoxEdit::CountQtEdit(qsizetype length) {
  // A change of Qt's removes the selection, if any, else what the text lost;
  // Qt records every character removed and inserted.
  const qsizetype removed =
      selection_length_ > 0 ? selection_length_ : std::max<qsizetype>(0, last_length_ - length);
  qt_history_ += removed + (length - last_length_ + removed);
  if (qt_history_ > kUndoHistoryLimit) {
    qt_history_ = 0;
    // Not from within the change Qt is still finishing.
    QMetaObject::invokeMethod(this, &BoxEdit::ClearQtHistory, Qt::QueuedConnection);
  }
}

void BoxEdit::ClearQtHistory() {
  const qsizetype anchor = Anchor();
  const qsizetype cursor = cursorPosition();
  writing_ = true;
  setText(text());  // the same text: Qt drops its undo history, and no change is signalled
  writing_ = false;
  qt_history_ = 0;
  setSelection(Int(anchor), Int(cursor - anchor));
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

// ---- drawing a result while it is not edited

void BoxEdit::Refit() {
  if (editing_) return;
  if (kind_ == Kind::Input || text().isEmpty()) {
    ApplyFont(own_font_);
    fit_ = {PixelSize(own_font_), text().size(), false};
    return;
  }
  fit_ = FitValue(text(), own_font_, TextArea().width());
  ApplyFont(fit_.pixels == PixelSize(own_font_) ? own_font_ : SizedFont(own_font_, fit_.pixels));
  if (fit_.cut && !long_) ScrollQtToStart();
  update();
}

void BoxEdit::ScrollQtToStart() {
  // Qt's line edit works its scrolling out only as it draws; drawn out of
  // sight with the cursor at the start, it is at the start when the box is
  // next edited, where the cut text was shown. Its rule can take two
  // drawings to come back from a longer text scrolled to its end.
  setCursorPosition(0);
  scrolling_qt_ = true;
  QImage sink(size(), QImage::Format_ARGB32_Premultiplied);
  render(&sink);
  render(&sink);
  scrolling_qt_ = false;
}

void BoxEdit::ApplyFont(const QFont& font) {
  if (font == this->font()) return;
  applying_font_ = true;
  setFont(font);
  applying_font_ = false;
}

void BoxEdit::BeginEditing(Qt::FocusReason reason) {
  if (editing_) return;
  editing_ = true;
  // A click is aimed at what was drawn, which the click itself then moves
  // the cursor in; any other way in shows where the cursor is.
  const bool clicked = reason == Qt::MouseFocusReason;
  if (clicked && (font() != own_font_ || fit_.cut)) seen_font_ = font();
  ApplyFont(own_font_);
  if (long_ && !clicked) view_.Follow(text(), cursorPosition(), font(), TextArea().width());
}

void BoxEdit::EndEditing() {
  editing_ = false;
  seen_font_.reset();
  selecting_ = false;
  blink_.stop();
  preedit_.clear();
  view_.ShowStart();
  Refit();
  update();
}

qsizetype BoxEdit::PositionSeenAt(qreal x) const {
  const QString seen = fit_.cut ? text().left(fit_.shown) + kCutMark : text();
  QTextLayout layout;
  const QTextLine line = LayOut(layout, DisplayForm(seen), *seen_font_);
  const qsizetype position = line.xToCursor(x - TextArea().left(), QTextLine::CursorBetweenCharacters);
  return std::min(position, fit_.cut ? fit_.shown : text().size());
}

// ---- events

void BoxEdit::paintEvent(QPaintEvent* event) {
  if (!scrolling_qt_ && (long_ || (fit_.cut && !editing_))) {
    PaintOwnLine();
  } else {
    QLineEdit::paintEvent(event);
  }
}

void BoxEdit::keyPressEvent(QKeyEvent* event) {
  // Shift+F10 opens the context menu, as the Menu key does through the
  // desktop: the keyboard's way to a box's menu entries.
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
    const QPoint at = long_ ? TextArea().center() : cursorRect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, mapToGlobal(at));
    contextMenuEvent(&menu);
    event->accept();
    return;
  }
  if (event->matches(QKeySequence::Paste) && PasteItself(PasteMode(event))) {
    event->accept();
    return;
  }
  if (long_ && KeyPressOnLongText(event)) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void BoxEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (!long_) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  if (isReadOnly()) {
    event->ignore();
    return;
  }
  if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
    qsizetype start = hasSelectedText() ? selectionStart() : cursorPosition();
    qsizetype end = start + selectionLength();
    if (event->replacementLength() > 0 || event->replacementStart() != 0) {
      start = std::clamp<qsizetype>(cursorPosition() + event->replacementStart(), 0, text().size());
      end = std::clamp<qsizetype>(start + event->replacementLength(), start, text().size());
    }
    Replace(start, end, event->commitString());
  }
  preedit_ = event->preeditString();
  update();
}

QVariant BoxEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (!long_) return QLineEdit::inputMethodQuery(query);
  // Only the text near the cursor, not a pasted megabyte at every keystroke.
  const QString whole = text();
  const qsizetype cursor = cursorPosition();
  const qsizetype from = std::max<qsizetype>(0, cursor - kSurroundingLength);
  const qsizetype to = std::min(whole.size(), cursor + kSurroundingLength);
  const qsizetype anchor = std::clamp(Anchor(), from, to);
  switch (query) {
    case Qt::ImCursorRectangle: {
      QTextLayout layout;
      view_.Lay(layout, whole, font());
      const QRect area = TextArea();
      const QFontMetrics metrics(font());
      const int top = ContentsArea().y() + (ContentsArea().height() - metrics.height() + 1) / 2;
      const qreal x = layout.lineAt(0).cursorToX(Int(std::max(cursor - view_.First(), qsizetype{0})));
      return QRect(area.left() + qRound(x), top, 1, metrics.height());
    }
    case Qt::ImSurroundingText:
      return whole.mid(from, to - from);
    case Qt::ImCursorPosition:
      return Int(cursor - from);
    case Qt::ImAnchorPosition:
      return Int(anchor - from);
    case Qt::ImCurrentSelection:
      return whole.mid(std::min(cursor, anchor), std::abs(cursor - anchor));
    case Qt::ImTextBeforeCursor:
      return whole.mid(from, cursor - from);
    case Qt::ImTextAfterCursor:
      return whole.mid(cursor, to - cursor);
    default:
      return QLineEdit::inputMethodQuery(query);
  }
}

void BoxEdit::mousePressEvent(QMouseEvent* event) {
  const std::optional<QFont> seen = std::exchange(seen_font_, std::nullopt);
  const qreal x = event->position().x();
  if (!long_) {
    if (!seen || event->button() != Qt::LeftButton) {
      QLineEdit::mousePressEvent(event);
      return;
    }
    // The same character at the box's own size, which Qt's line edit, at
    // its start, finds at this x.
    seen_font_ = seen;
    const qsizetype position = PositionSeenAt(x);
    seen_font_.reset();
    QTextLayout layout;
    const QTextLine line = LayOut(layout, DisplayForm(text()), font());
    const QPointF at(TextArea().left() + line.cursorToX(Int(position)), event->position().y());
    QMouseEvent aimed(event->type(), at, event->scenePosition(), event->globalPosition(),
                      event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
    QLineEdit::mousePressEvent(&aimed);
    return;
  }
  if (event->button() == Qt::RightButton) {
    event->ignore();
    return;
  }
  if (triple_click_.isActive() &&
      (event->position().toPoint() - triple_click_at_).manhattanLength() <
          QApplication::startDragDistance()) {
    selectAll();
    return;
  }
  seen_font_ = seen;
  const qsizetype position = seen ? PositionSeenAt(x) : PositionAt(x);
  seen_font_.reset();
  const bool mark = event->modifiers() & Qt::ShiftModifier;
  MoveCursorTo(position, mark);
  selecting_ = event->button() == Qt::LeftButton;
  drag_anchor_ = Anchor();
}

void BoxEdit::mouseMoveEvent(QMouseEvent* event) {
  if (!long_) {
    QLineEdit::mouseMoveEvent(event);
    return;
  }
  if (selecting_ && (event->buttons() & Qt::LeftButton)) {
    const qsizetype position = PositionAt(event->position().x());
    setSelection(Int(drag_anchor_), Int(position - drag_anchor_));
  }
}

void BoxEdit::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes the X11 selection.
  QClipboard* clipboard = QGuiApplication::clipboard();
  const bool middle_paste = event->button() == Qt::MiddleButton && !isReadOnly() &&
                            clipboard->supportsSelection();
  if (!long_) {
    if (middle_paste && rect().contains(event->position().toPoint()) &&
        EditsItself(clipboard->text(QClipboard::Selection).size())) {
      deselect();
      PasteItself(QClipboard::Selection);
      return;
    }
    QLineEdit::mouseReleaseEvent(event);
    return;
  }
  if (event->button() == Qt::LeftButton) {
    selecting_ = false;
    if (clipboard->supportsSelection()) CopySelection(QClipboard::Selection);
  } else if (middle_paste) {
    deselect();
    PasteItself(QClipboard::Selection);
  }
}

void BoxEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!long_ || event->button() != Qt::LeftButton) {
    QLineEdit::mouseDoubleClickEvent(event);
    return;
  }
  const auto [start, end] = WordAround(text(), PositionAt(event->position().x()));
  setSelection(Int(start), Int(end - start));
  triple_click_.start(QApplication::doubleClickInterval(), this);
  triple_click_at_ = event->position().toPoint();
}

void BoxEdit::dragEnterEvent(QDragEnterEvent* event) {
  if (!long_) {
    QLineEdit::dragEnterEvent(event);
    return;
  }
  dragMoveEvent(event);
}

void BoxEdit::dragMoveEvent(QDragMoveEvent* event) {
  if (!long_) {
    QLineEdit::dragMoveEvent(event);
    return;
  }
  if (isReadOnly() || !event->mimeData()->hasText()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  setCursorPosition(Int(PositionAt(event->position().x())));
}

void BoxEdit::dropEvent(QDropEvent* event) {
  // A drag within the box moves its own text; Qt handles that one.
  const QString dropped = event->mimeData()->text();
  if (event->source() == this || isReadOnly() || !EditsItself(dropped.size())) {
    QLineEdit::dropEvent(event);
    return;
  }
  const int x = qRound(event->position().x());
  const qsizetype position =
      long_ ? PositionAt(x) : cursorPositionAt(QPoint(x, qRound(event->position().y())));
  Replace(position, position, dropped);
  event->acceptProposedAction();
}

void BoxEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  if (menu == nullptr) return;
  const auto rewire = [this, menu](const char* name, bool enabled, auto slot) {
    if (auto* action = menu->findChild<QAction*>(QString::fromLatin1(name))) {
      QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
      action->setEnabled(enabled);
      connect(action, &QAction::triggered, this, slot);
    }
  };
  // The menu's Paste goes through the same path as Ctrl+V.
  if (auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
    QObject::disconnect(paste, &QAction::triggered, nullptr, nullptr);
    connect(paste, &QAction::triggered, this, [this] {
      if (!PasteItself(QClipboard::Clipboard)) this->paste();
    });
  }
  if (long_) {
    // Without echo Qt's menu disables copying and would clear the whole
    // line for Undo: the box's own edits take their place.
    const bool editable = !isReadOnly();
    const bool selected = hasSelectedText();
    const auto remove_selection = [this] {
      Replace(selectionStart(), selectionStart() + selectionLength(), {});
    };
    rewire("edit-undo", editable && history_.CanUndo(), [this] { UndoOwnEdit(); });
    rewire("edit-redo", editable && history_.CanRedo(), [this] { RedoOwnEdit(); });
    rewire("edit-cut", editable && selected, [this, remove_selection] {
      CopySelection(QClipboard::Clipboard);
      remove_selection();
    });
    rewire("edit-copy", selected, [this] { CopySelection(QClipboard::Clipboard); });
    rewire("edit-delete", editable && selected, remove_selection);
  }
  if (!menu_entries_.empty()) menu->addSeparator();
  for (const auto& [text, run] : menu_entries_) menu->addAction(text, this, run);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void BoxEdit::AddMenuEntry(const QString& text, std::function<void()> run) {
  menu_entries_.emplace_back(text, std::move(run));
}

void BoxEdit::focusInEvent(QFocusEvent* event) {
  BeginEditing(event->reason());
  QLineEdit::focusInEvent(event);
  if (long_) ShowCursor();
}

void BoxEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // The box stays its window's focus widget while a menu is open or another
  // window is active; it is edited again when focus comes back.
  if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) {
    EndEditing();
  } else {
    blink_.stop();
    update();
  }
}

void BoxEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange && !applying_font_) {
    own_font_ = font();
    Refit();
  }
}

void BoxEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  Refit();
}

void BoxEdit::timerEvent(QTimerEvent* event) {
  if (event->timerId() == blink_.timerId()) {
    cursor_shown_ = !cursor_shown_;
    update(ContentsArea());
    return;
  }
  if (event->timerId() == triple_click_.timerId()) {
    triple_click_.stop();
    return;
  }
  QLineEdit::timerEvent(event);
}

// ---- a long text, drawn and edited by the box

bool BoxEdit::KeyPressOnLongText(QKeyEvent* event) {
  using Key = QKeySequence;
  const QString whole = text();
  const qsizetype cursor = cursorPosition();
  const qsizetype start = hasSelectedText() ? selectionStart() : cursor;
  const qsizetype end = start + selectionLength();
  const bool selected = end > start;

  struct Step {
    Key::StandardKey move;
    Key::StandardKey select;
    qsizetype (*to)(const QString&, qsizetype);
  };
  // clang-format off
  static constexpr Step kSteps[] = {
    // move                      select                       to
    {Key::MoveToNextChar,        Key::SelectNextChar,         NextCharacter},
    {Key::MoveToPreviousChar,    Key::SelectPreviousChar,     PreviousCharacter},
    {Key::MoveToNextWord,        Key::SelectNextWord,         NextWord},
    {Key::MoveToPreviousWord,    Key::SelectPreviousWord,     PreviousWord},
  };
  // clang-format on
  for (const Step& step : kSteps) {
    if (event->matches(step.move) || event->matches(step.select)) {
      MoveCursorTo(step.to(whole, cursor), event->matches(step.select));
      return true;
    }
  }
  if (event->matches(Key::Copy)) {
    CopySelection(QClipboard::Clipboard);
    return true;
  }
  if (isReadOnly()) return false;
  if (event->matches(Key::Undo)) {
    UndoOwnEdit();
    return true;
  }
  if (event->matches(Key::Redo)) {
    RedoOwnEdit();
    return true;
  }

  // What a deleting key removes when nothing is selected.
  struct Deletion {
    Key::StandardKey key;
    bool copies;
    qsizetype (*from)(const QString&, qsizetype);
    qsizetype (*to)(const QString&, qsizetype);
  };
  const auto here = [](const QString&, qsizetype at) { return at; };
  const auto line_start = [](const QString&, qsizetype) { return qsizetype{0}; };
  const auto line_end = [](const QString& text, qsizetype) { return text.size(); };
  // clang-format off
  const Deletion deletions[] = {
    // key                       copies  from               to
    {Key::Cut,                   true,   here,              here},
    {Key::Delete,                false,  here,              NextCharacter},
    {Key::DeleteEndOfWord,       false,  here,              NextWord},
    {Key::DeleteStartOfWord,     false,  PreviousWord,      here},
    {Key::DeleteEndOfLine,       true,   here,              line_end},
    {Key::DeleteCompleteLine,    true,   line_start,        line_end},
  };
  // clang-format on
  for (const Deletion& deletion : deletions) {
    if (!event->matches(deletion.key)) continue;
    const bool whole_line = deletion.key == Key::DeleteCompleteLine;
    const qsizetype from = selected && !whole_line ? start : deletion.from(whole, cursor);
    const qsizetype to = selected && !whole_line ? end : deletion.to(whole, cursor);
    if (deletion.copies && to > from) {
      setSelection(Int(from), Int(to - from));
      CopySelection(QClipboard::Clipboard);
    }
    if (to > from) Replace(from, to, {});
    return true;
  }
  if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) {
    if (selected) {
      Replace(start, end, {});
    } else if (cursor > 0) {
      Replace(PreviousCodePoint(whole, cursor), cursor, {});
    }
    return true;
  }
  if (TypesText(event)) {
    Replace(start, end, event->text());
    return true;
  }
  return false;
}

void BoxEdit::MoveCursorTo(qsizetype position, bool mark) {
  if (mark) {
    const qsizetype anchor = Anchor();
    setSelection(Int(anchor), Int(position - anchor));
  } else {
    setCursorPosition(Int(position));
  }
}

qsizetype BoxEdit::Anchor() const {
  if (!hasSelectedText()) return cursorPosition();
  return cursorPosition() == selectionStart() ? selectionEnd() : selectionStart();
}

void BoxEdit::CopySelection(QClipboard::Mode mode) const {
  if (hasSelectedText()) QGuiApplication::clipboard()->setText(selectedText(), mode);
}

void BoxEdit::UndoOwnEdit() {
  if (const std::optional<EditHistory::Step> step = history_.Undo()) {
    const QString now = text();
    Write(now.left(step->at) + step->removed + now.mid(step->at + step->inserted.size()),
          step->at + step->removed.size());
  }
}

void BoxEdit::RedoOwnEdit() {
  if (const std::optional<EditHistory::Step> step = history_.Redo()) {
    const QString now = text();
    Write(now.left(step->at) + step->inserted + now.mid(step->at + step->removed.size()),
          step->at + step->inserted.size());
  }
}

qsizetype BoxEdit::PositionAt(qreal x) const {
  return view_.PositionAt(text(), font(), x - TextArea().left());
}

void BoxEdit::ShowCursor() {
  cursor_shown_ = true;
  const int flash = QGuiApplication::styleHints()->cursorFlashTime();
  if (editing_ && hasFocus() && flash >= 2) {
    blink_.start(flash / 2, this);
  } else {
    blink_.stop();
  }
  update();
}

void BoxEdit::PaintOwnLine() {
  QPainter painter(this);
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
  const QRect area = ContentsArea();
  painter.setClipRect(area);

  // Being edited, the text from the first character in view; otherwise its
  // start, cut with a mark where it does not fit.
  const bool edited = long_ && editing_;
  const QString whole = text();
  const qsizetype cursor = cursorPosition();
  QTextLayout layout;
  qsizetype first = 0;
  if (edited) {
    view_.Lay(layout, whole, font(), cursor, preedit_);
    first = view_.First();
  } else if (fit_.cut) {
    LayOut(layout, DisplayForm(whole.left(fit_.shown)) + kCutMark, font());
  } else {
    LongLine().Lay(layout, whole, font());
  }
  const QTextLine line = layout.lineAt(0);

  // Placed as Qt's line edit places its line: centred in height, with its
  // baseline where the font's ascent puts it.
  const QFontMetrics metrics(font());
  const int top = area.y() + (area.height() - metrics.height() + 1) / 2;
  const QPoint origin(area.x() + kTextSideMargin, top - (qRound(line.ascent()) - metrics.ascent()));

  QList<QTextLayout::FormatRange> formats;
  if (edited && hasSelectedText()) {
    const qsizetype shown_end = first + line.textLength();
    const qsizetype from = std::clamp<qsizetype>(selectionStart(), first, shown_end);
    const qsizetype to = std::clamp<qsizetype>(selectionEnd(), first, shown_end);
    QTextLayout::FormatRange selection;
    selection.start = Int(from - first);
    selection.length = Int(to - from);
    selection.format.setBackground(palette().brush(QPalette::Highlight));
    selection.format.setForeground(palette().brush(QPalette::HighlightedText));
    formats.append(selection);
  }
  if (edited && !preedit_.isEmpty()) {
    QTextLayout::FormatRange underline;
    underline.start = Int(cursor - first);
    underline.length = Int(preedit_.size());
    underline.format.setFontUnderline(true);
    formats.append(underline);
  }
  painter.setPen(palette().text().color());
  layout.draw(&painter, origin, formats, area);
  if (edited && hasFocus() && cursor_shown_ && !isReadOnly()) {
    layout.drawCursor(&painter, origin, Int(cursor - first + preedit_.size()),
                      style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this));
  }
}

}  // namespace vornel
