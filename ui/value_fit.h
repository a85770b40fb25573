// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a result box draws a text wider than itself: whole, in the smallest
// step down of its own face that holds it; or, where even the floor size
// cannot, its start and a mark at the cut end. A digit is never cut off
// unmarked.

#include <QFont>
#include <QString>
#include <QStringView>

namespace vornel {

// The smallest pixel size a value is drawn at. At 10 px IPAPGothic and Noto
// Sans CJK JP, the faces the window takes first, draw every digit 7 px tall,
// the height of a 5 x 7 dot-matrix digit, and any two of the digits and the
// point differ in at least 3 pixels, unhinted at scale 1. At 9 px IPAPGothic's
// "1" fades to a pale stroke that half-ink reading sees as 1 px.
inline constexpr int kFloorPixels = 10;

// Drawn after the characters shown of a text cut at the floor size.
inline constexpr QChar kCutMark{u'…'};

// No text longer than this fits any box at the floor size: at most this many
// characters are measured, so a pasted megabyte costs no more than a value.
inline constexpr qsizetype kMeasuredLength = 256;

struct ValueFit {
  int pixels = 0;       // the face's pixel size the text is drawn at
  qsizetype shown = 0;  // characters drawn from the start: all of them unless cut
  bool cut = false;     // kCutMark follows the characters shown
};

// The face of `font` at `pixels` pixels, every other property kept.
[[nodiscard]] QFont SizedFont(const QFont& font, int pixels);

// Whether `text` in `font` fits a text area `width` pixels wide by a line
// edit's own rule: the text's advance, rounded, and one pixel for the cursor.
[[nodiscard]] bool FitsWidth(QStringView text, const QFont& font, int width);

// How `text` is drawn in a text area `width` pixels wide whose own font is
// `normal`, a font sized in pixels: at its own size when it fits, else at the
// largest smaller pixel size down to kFloorPixels that holds it whole, else at
// kFloorPixels cut after the most whole characters that leave room for the
// mark.
[[nodiscard]] ValueFit FitValue(const QString& text, const QFont& normal, int width);

}  // namespace vornel
