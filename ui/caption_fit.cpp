// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/caption_fit.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QLabel>
#include <algorithm>
#include <cmath>

namespace vornel {
namespace {

// The ideographic em box stands this far above the baseline in CJK faces.
constexpr double kEmBoxAscent = 0.88;
constexpr double kSmallestScale = 0.6;
// Where the caption's ink may fall in `label`: the outline of its glyphs, set
// on the baseline as the label draws it (the contents' top-left corner, the
// font's ascent below it), widened to whole pixels, then by one more on each
// side for the antialiased edge and the rasteriser's rounding, and by what a
// face without a bold weight gains when its glyphs are emboldened (FreeType
// thickens them by 1/24 em).
QRect CaptionInk(const QLabel& label) {
  const QFont& font = label.font();
  QPainterPath outline;
  outline.addText(0, 0, font, label.text());
  const QRect contents = label.contentsRect();
  const int edge = 1 + (font.bold() ? static_cast<int>(std::ceil(font.pixelSize() / 24.0)) : 0);
  return outline.boundingRect()
      .translated(contents.left(), contents.top() + QFontMetricsF(font).ascent())
      .toAlignedRect()
      .adjusted(-edge, -edge, edge, edge);
}

// Whether the caption's ink lies inside the label and under no control in
// front of it, and the label, widened from `laid_out`, covers no other label
// it did not cover as laid out.
bool IsWhole(const QLabel& label, const QRect& laid_out) {
  const QRect ink = CaptionInk(label);
  if (!QRect(QPoint(), label.size()).contains(ink)) return false;
  const QRect in_parent = ink.translated(label.pos());
  const QObjectList& siblings = label.parentWidget()->children();
  const qsizetype own = siblings.indexOf(&label);
  for (qsizetype i = 0; i < siblings.size(); ++i) {
    const auto* sibling = qobject_cast<const QWidget*>(siblings[i]);
    if (sibling == nullptr || i == own) continue;
    const QRect other = sibling->geometry();
    if (i > own && other.intersects(in_parent)) return false;
    if (qobject_cast<const QLabel*>(sibling) != nullptr && other.intersects(label.geometry()) &&
        !other.intersects(laid_out)) {
      return false;
    }
  }
  return true;
}

// Sets the caption's font at `pixels`, raised onto its em box and moved by
// `nudge` within the label, and widens the label to the right as far as the
// caption needs.
void PlaceCaption(QLabel& label, const QRect& laid_out, int pixels, QPoint nudge) {
  QFont font = label.font();
  font.setPixelSize(pixels);
  label.setFont(font);
  const QFontMetricsF metrics(font);
  const int raise =
      std::max(0, static_cast<int>(std::floor(metrics.ascent() - kEmBoxAscent * pixels)));
  label.setContentsMargins(nudge.x(), nudge.y() - raise, 0, 0);
  const int caption =
      nudge.x() + static_cast<int>(std::ceil(metrics.horizontalAdvance(label.text())));
  label.setGeometry(laid_out.x(), laid_out.y(), std::max(laid_out.width(), caption),
                    laid_out.height());
}

}  // namespace

void FitCaption(QLabel& label, const QRect& laid_out) {
  // A pixel or two within the label clears a neighbour's edge that the
  // stand-in's bearings reach; beyond that the caption gets smaller.
  constexpr QPoint kNudges[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {0, 2}, {2, 2}};
  const int nominal = label.font().pixelSize();
  const int smallest = static_cast<int>(std::ceil(kSmallestScale * nominal));
  for (int pixels = nominal; pixels >= smallest; --pixels) {
    for (const QPoint nudge : kNudges) {
      PlaceCaption(label, laid_out, pixels, nudge);
      if (IsWhole(label, laid_out)) return;
    }
  }
}

}  // namespace vornel
