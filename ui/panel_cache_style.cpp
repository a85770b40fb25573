#include "ui/panel_cache_style.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <cmath>
#include <iterator>
#include <type_traits>

namespace vornel {
namespace {

// Whether `element` is drawn once and copied; its option's features then go
// into `features`.
bool Cached(QStyle::PrimitiveElement element, const QStyleOption* option, unsigned& features) {
  if (element == QStyle::PE_FrameLineEdit) {
    if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
      features = static_cast<unsigned>(frame->features);
      return true;
    }
  } else if (element == QStyle::PE_PanelButtonCommand) {
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
      features = static_cast<unsigned>(button->features);
      return true;
    }
  }
  return false;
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
  const QPaintDevice* device = painter->device();
  // A copy lands on whole device pixels only at a whole ratio and without
  // scaling; anything else is drawn directly, as the style would.
  if (!Cached(element, option, features) || device == nullptr ||
      device->devicePixelRatio() != std::floor(device->devicePixelRatio()) ||
      painter->worldTransform().type() > QTransform::TxTranslate) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  // Everything the picture depends on: element, size, ratio, state, colours.
  struct Key {
    int element, width, height, ratio_percent;
    unsigned state, features;
    QRgb colours[9];
  };
  static_assert(std::has_unique_object_representations_v<Key>, "no padding in the key");
  const qreal ratio = device->devicePixelRatio();
  const QPalette& palette = option->palette;
  Key key_fields{static_cast<int>(element),
                 option->rect.width(),
                 option->rect.height(),
                 qRound(ratio * 100),
                 static_cast<unsigned>(option->state),
                 features,
                 {}};
  // Every shade a style may draw a frame or panel in, not only Fusion's.
  constexpr QPalette::ColorRole kRoles[] = {
      QPalette::Window,   QPalette::Button, QPalette::Base, QPalette::Highlight, QPalette::Light,
      QPalette::Midlight, QPalette::Mid,    QPalette::Dark, QPalette::Shadow};
  static_assert(std::size(kRoles) == std::size(Key{}.colours));
  for (std::size_t i = 0; i < std::size(kRoles); ++i) {
    key_fields.colours[i] = palette.color(kRoles[i]).rgba();
  }
  // The key's bytes as the cache key's text: formatting numbers with arg()
  // cost more than the copy it looks up.
  QString key = QStringLiteral("vornel-panel:");
  key.append(reinterpret_cast<const QChar*>(&key_fields), sizeof key_fields / sizeof(QChar));
  QPixmap picture;
  if (!QPixmapCache::find(key, &picture)) {
    picture = QPixmap(option->rect.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter picture_painter(&picture);
    // A copy of the option in its own type, so nothing the style reads is
    // lost, moved to the origin.
    const auto draw_at_origin = [&](auto copy) {
      copy.rect.moveTo(0, 0);
      QProxyStyle::drawPrimitive(element, &copy, &picture_painter, widget);
    };
    if (element == QStyle::PE_FrameLineEdit) {
      draw_at_origin(*qstyleoption_cast<const QStyleOptionFrame*>(option));
    } else {
      draw_at_origin(*qstyleoption_cast<const QStyleOptionButton*>(option));
    }
    picture_painter.end();
    QPixmapCache::insert(key, picture);
  }
  painter->drawPixmap(option->rect.topLeft(), picture);
}

}  // namespace vornel
