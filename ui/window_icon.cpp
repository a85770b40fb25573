#include "ui/window_icon.h"

#include <QImage>
#include <QPixmap>

#include "ui/window_icon_pixels.h"

namespace vornel {

QIcon WindowIcon() {
  // Wraps the compiled-in pixels without copying; fromImage converts them.
  const QImage pixels(reinterpret_cast<const uchar*>(kWindowIconPixels), kWindowIconSide,
                      kWindowIconSide, QImage::Format_ARGB32);
  return QIcon(QPixmap::fromImage(pixels));
}

}  // namespace vornel
