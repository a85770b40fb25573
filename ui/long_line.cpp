// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/long_line.h"

#include <QFont>
#include <QTextLine>
#include <QTextOption>
#include <algorithm>

namespace vornel {

// The text is laid out as a single left-to-right line. The preedit is placed at preedit_at only
// when it is non-empty.
QTextLine LayOut(QTextLayout& layout, const QString& text, const QFont& font, qsizetype preedit_at,
                 const QString& preedit) {
  layout.setText(text);
  if (!preedit.isEmpty()) layout.setPreeditArea(static_cast<int>(preedit_at), preedit);
  layout.setFont(font);
  QTextOption option = layout.textOption();
  option.setTextDirection(Qt::LeftToRight);
  // IncludeTrailingSpaces gives trailing spaces their width, so a cursor after them gets its own
  // x.
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  return line;
}

namespace {

// The characters within kLaidOutLength of a position, with the character
// and word boundaries Qt's text layout finds in them; nothing is shaped.
class NearbyText {
 public:
  // The window runs from kLaidOutLength before the position to kLaidOutLength after it, clipped to
  // the text. from_ records where the window starts.
  NearbyText(const QString& text, qsizetype position)
      : from_(std::max<qsizetype>(0, position - kLaidOutLength)),
        layout_(text.mid(from_, std::min(text.size(), position + kLaidOutLength) - from_)) {}

  [[nodiscard]] qsizetype Next(qsizetype position, QTextLayout::CursorMode mode) const {
    // The boundary is found inside the window and then shifted back to a position in the whole
    // text.
    return from_ + layout_.nextCursorPosition(Local(position), mode);
  }
  [[nodiscard]] qsizetype Previous(qsizetype position, QTextLayout::CursorMode mode) const {
    return from_ + layout_.previousCursorPosition(Local(position), mode);
  }

 private:
  [[nodiscard]] int Local(qsizetype position) const { return static_cast<int>(position - from_); }

  qsizetype from_;
  QTextLayout layout_;
};

}  // namespace

void LongLine::Follow(const QString& text, qsizetype cursor, const QFont& font, int width) {
  cursor = std::clamp<qsizetype>(cursor, 0, text.size());
  // If the cursor or the end of the text lies left of first_, the view scrolls left to it.
  first_ = std::min({first_, cursor, text.size()});
  // The first character from which `stop` lies inside the width.
  const auto first_showing = [&](qsizetype stop) {
    const qsizetype from = std::max<qsizetype>(0, stop - kLaidOutLength);
    QTextLayout layout;
    const QTextLine line = LayOut(layout, DisplayForm(text.mid(from, stop - from)), font);
    // `left` is the x that must lie at the left edge for `stop` to sit at the last pixel inside
    // the width.
    const qreal left = line.cursorToX(static_cast<int>(stop - from)) - (width - 1);
    int start = line.xToCursor(left, QTextLine::CursorBetweenCharacters);
    // xToCursor can round to a position left of `left`. Stepping one position right keeps `stop`
    // inside the width.
    if (line.cursorToX(start) < left) start = layout.nextCursorPosition(start);
    return from + start;
  };
  // The view scrolls right only as far as needed to show the cursor.
  first_ = std::max(first_, first_showing(cursor));
  // When the tail of the text is short, first_ moves back until the text's end reaches the right
  // edge. This keeps empty space from opening up after deletions at the end.
  if (text.size() - first_ <= kLaidOutLength) first_ = std::min(first_, first_showing(text.size()));
}

void LongLine::Lay(QTextLayout& layout, const QString& text, const QFont& font, qsizetype cursor,
                   const QString& preedit) const {
  // At most kLaidOutLength characters from first_ are laid out.
  const qsizetype length = std::min(kLaidOutLength, text.size() - first_);
  // A preedit at a cursor outside the laid-out slice is left out.
  const bool preedit_in_view = cursor >= first_ && cursor <= first_ + length;
  LayOut(layout, DisplayForm(text.mid(first_, length)), font, cursor - first_,
         preedit_in_view ? preedit : QString());
}

qsizetype LongLine::PositionAt(const QString& text, const QFont& font, qreal x) const {
  QTextLayout layout;
  Lay(layout, text, font);
  // x is measured within the slice, so first_ is added to turn the result into a position in the
  // whole text.
  return first_ + layout.lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters);
}

qsizetype NextCharacter(const QString& text, qsizetype position) {
  return NearbyText(text, position).Next(position, QTextLayout::SkipCharacters);
}

qsizetype PreviousCharacter(const QString& text, qsizetype position) {
  return NearbyText(text, position).Previous(position, QTextLayout::SkipCharacters);
}

qsizetype PreviousCodePoint(const QString& text, qsizetype position) {
  if (position <= 0) return 0;
  // A low surrogate that follows a high one is half of one code point, so the step back is two
  // units.
  const bool pair = position >= 2 && text.at(position - 1).isLowSurrogate() &&
                    text.at(position - 2).isHighSurrogate();
  return position - (pair ? 2 : 1);
}

qsizetype NextWord(const QString& text, qsizetype position) {
  return NearbyText(text, position).Next(position, QTextLayout::SkipWords);
}

qsizetype PreviousWord(const QString& text, qsizetype position) {
  return NearbyText(text, position).Previous(position, QTextLayout::SkipWords);
}

std::pair<qsizetype, qsizetype> WordAround(const QString& text, qsizetype position) {
  const NearbyText nearby(text, position);
  // Moving forward one word and then back lands on the start of the word that holds the position,
  // even when the position is already at that start.
  const qsizetype start =
      nearby.Previous(nearby.Next(position, QTextLayout::SkipWords), QTextLayout::SkipWords);
  qsizetype end = nearby.Next(start, QTextLayout::SkipWords);
  while (end > start && text.at(end - 1).isSpace()) --end;
  return {start, end};
}

QString DisplayForm(QString text) {
  for (QChar& c : text) {
    // Each replacement swaps one unit for one unit, so positions in the display form still match
    // the original text.
    if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator ||
        c == QChar::ParagraphSeparator || c == QChar::ObjectReplacementCharacter) {
      c = u' ';
    }
  }
  return text;
}

}  // namespace vornel
