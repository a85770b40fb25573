#include "ui/symbol_picture_widget.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

#include "ui/symbol_pictures.h"

namespace vornel {
namespace {

// The picture for one symbol and device pixel ratio, drawn once and shared by
// every picture widget on screens of that ratio.
QPixmap SymbolPixmap(layout::Symbol symbol, double ratio) {
  const bool inductor = symbol == layout::Inductor;
  // The ratio's bytes complete the key: formatting it cost more than the
  // copy each of the 88 widgets looks up.
  QString key = inductor ? QStringLiteral("vornel-inductor@") : QStringLiteral("vornel-capacitor@");
  key.append(reinterpret_cast<const QChar*>(&ratio), sizeof ratio / sizeof(QChar));
  QPixmap pixmap;
  if (!QPixmapCache::find(key, &pixmap)) {
    pixmap = QPixmap::fromImage(inductor ? InductorPicture(ratio) : CapacitorPicture(ratio));
    QPixmapCache::insert(key, pixmap);
  }
  return pixmap;
}

}  // namespace

SymbolPictureWidget::SymbolPictureWidget(layout::Symbol symbol, QWidget* parent)
    : QWidget(parent), symbol_(symbol) {
  setFocusPolicy(Qt::NoFocus);
}

void SymbolPictureWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, SymbolPixmap(symbol_, devicePixelRatioF()));
}

}  // namespace vornel
