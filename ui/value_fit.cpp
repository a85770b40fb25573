// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/value_fit.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

namespace vornel {

QFont SizedFont(const QFont& font, int pixels) {
  QFont sized(font);
  sized.setPixelSize(pixels);
  return sized;
}

bool FitsWidth(QStringView text, const QFont& font, int width) {
  return qRound(QFontMetricsF(font).horizontalAdvance(text.toString())) + 1 <= width;
}

ValueFit FitValue(const QString& text, const QFont& normal, int width) {
  const int normal_pixels = normal.pixelSize();
  // The floor is never above the font's own size: a normal font of 8 px gives a floor of 8, so
  // only 8 px is tried before cutting.
  const int floor = std::min(kFloorPixels, normal_pixels);
  // A text longer than kMeasuredLength is never measured whole; it goes straight to the cut.
  if (text.size() <= kMeasuredLength) {
    for (int pixels = normal_pixels; pixels >= floor; --pixels) {
      if (FitsWidth(text, SizedFont(normal, pixels), width)) return {pixels, text.size(), false};
    }
  }

  // Cut between whole characters, as a reader sees them.
  const QString start = text.left(kMeasuredLength);
  // The leading 0 is the fallback: when even one character and the mark overflow, partition_point
  // stops at ends.begin() + 1 and none is shown.
  std::vector<qsizetype> ends{0};
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, start);
  // toNextBoundary gives -1 after the last boundary, which ends the loop.
  for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
    ends.push_back(end);
  }
  const QFont floor_font = SizedFont(normal, floor);
  const auto fits_with_mark = [&](qsizetype shown) {
    return FitsWidth(QString(start.left(shown)).append(kCutMark), floor_font, width);
  };
  // The advance grows with each character, so the last end that fits is found
  // by halving.
  const auto first_too_wide =
      std::partition_point(ends.begin() + 1, ends.end(), fits_with_mark);
  // The end just before the first that is too wide is the longest start that still fits with the
  // mark.
  return {floor, *(first_too_wide - 1), true};
}

}  // namespace vornel
