#include "ui/symbol_picture_widget.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <utility>

#include "ui/symbol_pictures.h"

namespace vornel {
namespace {

// The picture for one symbol, device pixel ratio and pair of colours, drawn
// once and shared by every picture widget that shows it.
QPixmap SymbolPixmap(layout::Symbol symbol, double ratio, QRgb ink, QRgb paper) {
  const bool inductor = symbol == layout::Inductor;
  // The key's bytes complete the key: formatting the numbers cost more than
  // the copy each of the 88 widgets looks up.
  struct Key {
    double ratio;
    QRgb ink;
    QRgb paper;
  } const fields{ratio, ink, paper};
  static_assert(sizeof(Key) == 16 && sizeof(Key) % sizeof(QChar) == 0, "no padding in the key");
  QString key = inductor ? QStringLiteral("vornel-inductor@") : QStringLiteral("vornel-capacitor@");
  key.append(reinterpret_cast<const QChar*>(&fields), sizeof fields / sizeof(QChar));
  QPixmap pixmap;
  if (!QPixmapCache::find(key, &pixmap)) {
    pixmap = QPixmap::fromImage(inductor ? InductorPicture(ratio, ink, paper)
                                         : CapacitorPicture(ratio, ink, paper));
    QPixmapCache::insert(key, pixmap);
  }
  return pixmap;
}

}  // namespace

SymbolPictureWidget::SymbolPictureWidget(layout::Symbol symbol, QWidget* parent)
    : QWidget(parent), symbol_(symbol) {
  setFocusPolicy(Qt::NoFocus);
}

void SymbolPictureWidget::OnDoubleClick(std::function<void()> open) {
  open_ = std::move(open);
  setToolTip(QStringLiteral("ダブルクリックで周波数特性を表示"));
}

void SymbolPictureWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (open_) {
    open_();
  } else {
    QWidget::mouseDoubleClickEvent(event);
  }
}

void SymbolPictureWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  // The window's own colours: black on white under a light palette, light
  // strokes on the dark background under a dark one.
  const QPalette& colours = palette();
  painter.drawPixmap(0, 0, SymbolPixmap(symbol_, devicePixelRatioF(),
                                        colours.color(QPalette::WindowText).rgb(),
                                        colours.color(QPalette::Window).rgb()));
}

}  // namespace vornel
