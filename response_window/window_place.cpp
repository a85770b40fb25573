// SPDX-License-Identifier: GPL-3.0-or-later
#include "response_window/window_place.h"

#include <algorithm>

namespace vornel::response {

QPoint WindowPlace(const QRect& screen, const QRect& main, const QSize& size, int open) {
  // QRect's right() is its last pixel: x + width − 1.
  QPoint at;
  // The right side fits when the window's last pixel, main.right() + width, stays on screen: main
  // right 999, width 400, screen right 1919 gives 1399 ≤ 1919, so x = 1000.
  if (main.right() + size.width() <= screen.right()) {
    at = {main.right() + 1, main.top()};
  } else if (main.left() - size.width() >= screen.left()) {
    at = {main.left() - size.width(), main.top()};
  } else {
    at = {screen.right() + 1 - size.width(), main.top()};
  }
  // A negative count of open windows moves nothing.
  at += QPoint(kCascadeStep, kCascadeStep) * std::max(open, 0);
  // The max keeps the clamp's range valid when the window is larger than the screen, pinning it to
  // the left or top edge.
  const int last_x = std::max(screen.left(), screen.right() + 1 - size.width());
  const int last_y = std::max(screen.top(), screen.bottom() + 1 - size.height());
  return {std::clamp(at.x(), screen.left(), last_x), std::clamp(at.y(), screen.top(), last_y)};
}

}  // namespace vornel::response
