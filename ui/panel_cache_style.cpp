#include "ui/panel_cache_style.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <memory>

namespace vornel {
namespace {

// A copy of `option` (its own type, so nothing the style reads is lost) at
// the origin; null for an element that is not cached.
std::unique_ptr<QStyleOption> AtOrigin(QStyle::PrimitiveElement element,
                                       const QStyleOption* option, unsigned& features) {
  std::unique_ptr<QStyleOption> copy;
  if (element == QStyle::PE_FrameLineEdit) {
    if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
      features = static_cast<unsigned>(frame->features);
      copy = std::make_unique<QStyleOptionFrame>(*frame);
    }
  } else if (element == QStyle::PE_PanelButtonCommand) {
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
      features = static_cast<unsigned>(button->features);
      copy = std::make_unique<QStyleOptionButton>(*button);
    }
  }
  if (copy) copy->rect.moveTo(0, 0);
  return copy;
}

}  // namespace

PanelCacheStyle* PanelCacheStyle::Instance() {
  static QPointer<PanelCacheStyle> style;  // null again once its application is gone
  if (style.isNull()) {
    style = new PanelCacheStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(qApp);
  }
  return style;
}

void PanelCacheStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const {
  unsigned features = 0;
  const std::unique_ptr<QStyleOption> at_origin = AtOrigin(element, option, features);
  const QPaintDevice* device = painter->device();
  if (!at_origin || device == nullptr ||
      painter->worldTransform().type() > QTransform::TxTranslate) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  // Everything the picture depends on: element, size, ratio, state, colours.
  const qreal ratio = device->devicePixelRatio();
  const QPalette& palette = option->palette;
  const QString key = QStringLiteral("vornel-panel-%1-%2x%3@%4-%5-%6-%7-%8-%9")
                          .arg(static_cast<int>(element))
                          .arg(option->rect.width())
                          .arg(option->rect.height())
                          .arg(qRound(ratio * 100))  // a whole number is cheaper to format
                          .arg(static_cast<unsigned>(option->state))
                          .arg(features)
                          .arg(palette.color(QPalette::Window).rgba())
                          .arg(palette.color(QPalette::Button).rgba())
                          .arg(palette.color(QPalette::Highlight).rgba());
  QPixmap picture;
  if (!QPixmapCache::find(key, &picture)) {
    picture = QPixmap(option->rect.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter picture_painter(&picture);
    QProxyStyle::drawPrimitive(element, at_origin.get(), &picture_painter, widget);
    picture_painter.end();
    QPixmapCache::insert(key, picture);
  }
  painter->drawPixmap(option->rect.topLeft(), picture);
}

}  // namespace vornel
