#include "ui/caption_fit.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <algorithm>
#include <cmath>

namespace vornel {
namespace {

// The ideographic em box stands this far above the baseline in CJK faces.
constexpr double kEmBoxAscent = 0.88;
constexpr double kSmallestScale = 0.6;
// Room around a caption drawn to find its ink.
constexpr int kInkRoom = 200;

// The caption drawn at the top left of a roomy label like `label`: the
// rectangle of the pixels its text changes.
QRect CaptionInk(const QLabel& label) {
  QLabel copy(label.text());
  copy.setTextFormat(label.textFormat());
  copy.setFont(label.font());
  copy.setAlignment(label.alignment());
  copy.setContentsMargins(label.contentsMargins());
  copy.setAutoFillBackground(true);
  copy.resize(label.size() + QSize(kInkRoom, kInkRoom));
  const QImage drawn = copy.grab().toImage();
  copy.setText({});
  const QImage blank = copy.grab().toImage();
  QRect ink;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      if (drawn.pixel(x, y) != blank.pixel(x, y)) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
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
