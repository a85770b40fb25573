// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a box shows of a text too long for Qt's line control. That control
// lays its whole text out on every change, and draws all of it on every blink
// of the cursor: a pasted megabyte froze the window for seconds and kept a
// core busy while the box had focus. Here only the characters from the first
// one in view are laid out, a few hundred at most, so drawing, a click or a
// cursor step costs the same for a megabyte as for a value.

#include <QString>
#include <QTextLayout>
#include <QTextLine>
#include <utility>

class QFont;

namespace vornel {

// Characters laid out from the first one in view: more than any box shows.
inline constexpr qsizetype kLaidOutLength = 256;

class LongLine {
 public:
  // The first character in view, at the text area's left edge.
  [[nodiscard]] qsizetype First() const { return first_; }
  void ShowStart() { first_ = 0; }

  // Scrolls as a line edit does, a whole character at a time: the least that
  // brings `cursor` into a text area `width` pixels wide, and no further
  // than leaves the text's end at the right edge.
  void Follow(const QString& text, qsizetype cursor, const QFont& font, int width);

  // Lays out the characters in view as a line edit shows them, with the
  // input method's `preedit` text at `cursor` when it is in view.
  void Lay(QTextLayout& layout, const QString& text, const QFont& font, qsizetype cursor = -1,
           const QString& preedit = {}) const;

  // The position in `text` nearest to `x`, in pixels from the text area's
  // left edge.
  [[nodiscard]] qsizetype PositionAt(const QString& text, const QFont& font, qreal x) const;

 private:
  qsizetype first_ = 0;
};

// Steps through `text` from `position`, looking only at the characters
// nearby: a whole character (grapheme) at a time, one code point back (as
// Backspace deletes), or to the start of the next or previous word.
[[nodiscard]] qsizetype NextCharacter(const QString& text, qsizetype position);
[[nodiscard]] qsizetype PreviousCharacter(const QString& text, qsizetype position);
[[nodiscard]] qsizetype PreviousCodePoint(const QString& text, qsizetype position);
[[nodiscard]] qsizetype NextWord(const QString& text, qsizetype position);
[[nodiscard]] qsizetype PreviousWord(const QString& text, qsizetype position);
// The word (or the run of other characters) around `position`, as a
// double-click selects it: its start and end.
[[nodiscard]] std::pair<qsizetype, qsizetype> WordAround(const QString& text, qsizetype position);

// Lays `text` out as a line edit lays out its one line: left to right,
// trailing spaces kept, with the input method's `preedit` text at
// `preedit_at`.
QTextLine LayOut(QTextLayout& layout, const QString& text, const QFont& font,
                 qsizetype preedit_at = 0, const QString& preedit = {});

// `text` as a line edit draws it: control characters other than tab, line
// and paragraph separators and the object replacement character as spaces.
[[nodiscard]] QString DisplayForm(QString text);

}  // namespace vornel
