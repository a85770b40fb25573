#pragma once

// The boxes' and buttons' style: the application's own, except that a box
// frame or a button panel is drawn once per size, state and colours and then
// copied. Ninety boxes and 25 buttons each stroking antialiased rounded
// outlines were a large share of the first paint.

#include <QProxyStyle>

namespace vornel {

class PanelCacheStyle final : public QProxyStyle {
 public:
  // The one instance for this application, owned by it.
  static PanelCacheStyle* Instance();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

 private:
  using QProxyStyle::QProxyStyle;
};

}  // namespace vornel
