#pragma once

// The boxes' style: the application's own, except that a box frame is drawn
// once per size, state and colours and then copied. Ninety boxes each
// stroking an antialiased rounded frame is a large share of the first paint.

#include <QProxyStyle>

namespace vornel {

class BoxFrameStyle final : public QProxyStyle {
 public:
  // The one instance for this application, owned by it.
  static BoxFrameStyle* Instance();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

 private:
  using QProxyStyle::QProxyStyle;
};

}  // namespace vornel
