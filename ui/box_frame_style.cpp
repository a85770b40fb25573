/*
 * Draws each line-edit frame of the running style through a pixmap cache, and passes every other
 * element straight to the base style. Instance builds one proxy over a fresh copy of the current
 * style and parents it to the application. drawPrimitive renders a frame once at the origin into a
 * pixmap keyed by its look, then copies that pixmap to each frame's place.
 */
#include "ui/box_frame_style.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>

namespace vornel {

BoxFrameStyle* BoxFrameStyle::Instance() {
  static QPointer<BoxFrameStyle> style;  // null again once its application is gone
  if (style.isNull()) {
    style = new BoxFrameStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(qApp);
  }
  return style;
}

void BoxFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
  const auto* frame_option = qstyleoption_cast<const QStyleOptionFrame*>(option);
  const QPaintDevice* device = painter->device();
  // Only a line-edit frame painted under at most a translation is cached, because under scaling or
  // rotation a copied pixmap would not land pixel for pixel.
  if (element != PE_FrameLineEdit || frame_option == nullptr || device == nullptr ||
      painter->worldTransform().type() > QTransform::TxTranslate) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  // Everything the frame's look depends on: size, ratio, state, colours.
  const qreal ratio = device->devicePixelRatio();
  const QPalette& palette = option->palette;
  // The ratio enters the key as a whole percentage, so 1.25 becomes 125 and 1.5 becomes 150.
  const QString key =
      QStringLiteral("vornel-box-frame-%1x%2@%3-%4-%5-%6-%7")
          .arg(option->rect.width())
          .arg(option->rect.height())
          .arg(qRound(ratio * 100))  // a whole number is cheaper to format
          .arg(static_cast<unsigned>(option->state))
          .arg(palette.color(QPalette::Window).rgba())
          .arg(palette.color(QPalette::Highlight).rgba())
          .arg(palette.color(QPalette::Base).rgba());
  QPixmap frame;
  if (!QPixmapCache::find(key, &frame)) {
    frame = QPixmap(option->rect.size() * ratio);
    frame.setDevicePixelRatio(ratio);
    frame.fill(Qt::transparent);
    QPainter frame_painter(&frame);
    QStyleOptionFrame at_origin = *frame_option;
    // Because the frame is drawn at the origin, one pixmap serves every box of that size wherever
    // it sits.
    at_origin.rect.moveTo(0, 0);
    QProxyStyle::drawPrimitive(element, &at_origin, &frame_painter, widget);
    frame_painter.end();
    QPixmapCache::insert(key, frame);
  }
  painter->drawPixmap(option->rect.topLeft(), frame);
}

}  // namespace vornel
