// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/symbol_picture_widget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <utility>

#include "ui/response_windows.h"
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

// A picture as a screen reader sees it: a graphic whose one action opens its
// drawing's response window.
class PictureAccessible final : public QAccessibleWidget {
 public:
  explicit PictureAccessible(SymbolPictureWidget* picture)
      : QAccessibleWidget(picture, QAccessible::Graphic) {}

  [[nodiscard]] QStringList actionNames() const override {
    return Picture()->Opens() ? QStringList{pressAction()} : QStringList{};
  }
  [[nodiscard]] QString localizedActionName(const QString& action) const override {
    return action == pressAction() ? OpenResponseText() : QAccessibleWidget::localizedActionName(action);
  }
  [[nodiscard]] QString localizedActionDescription(const QString& action) const override {
    return localizedActionName(action);
  }
  void doAction(const QString& action) override {
    if (action == pressAction()) Picture()->Open();
  }

 private:
  [[nodiscard]] SymbolPictureWidget* Picture() const { return static_cast<SymbolPictureWidget*>(widget()); }
};

// The picture class has no meta-object of its own, so it is told from other
// widgets by its type, whichever class name Qt asks with.
QAccessibleInterface* PictureAccessibleFactory(const QString& /*class_name*/, QObject* object) {
  if (auto* picture = dynamic_cast<SymbolPictureWidget*>(object)) return new PictureAccessible(picture);
  return nullptr;
}

}  // namespace

SymbolPictureWidget::SymbolPictureWidget(layout::Symbol symbol, QWidget* parent)
    : QWidget(parent), symbol_(symbol) {
  static const bool installed = [] {
    QAccessible::installFactory(PictureAccessibleFactory);
    return true;
  }();
  (void)installed;
  setFocusPolicy(Qt::NoFocus);
}

void SymbolPictureWidget::OnOpen(std::function<void()> open) {
  open_ = std::move(open);
  setToolTip(QStringLiteral("ダブルクリックで周波数特性を表示"));
  setCursor(Qt::PointingHandCursor);
}

bool SymbolPictureWidget::Open() {
  if (!open_) return false;
  open_();
  return true;
}

void SymbolPictureWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!Open()) QWidget::mouseDoubleClickEvent(event);
}

void SymbolPictureWidget::contextMenuEvent(QContextMenuEvent* event) {
  if (!Opens()) {
    QWidget::contextMenuEvent(event);
    return;
  }
  auto* menu = new QMenu(this);
  menu->addAction(OpenResponseText(), this, [this] { Open(); });
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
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
