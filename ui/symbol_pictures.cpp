// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/symbol_pictures.h"

#include <QRect>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace vornel {
namespace {

// A blank picture of `width` x `height` logical pixels at `scale`.
class Canvas {
 public:
  Canvas(int width, int height, double scale, QRgb ink, QRgb paper)
      : scale_(scale), ink_(ink), image_(Device(width), Device(height), QImage::Format_RGB32) {
    image_.fill(paper);
  }

  // Inclusive logical rectangle, columns x0..x1 and rows y0..y1; at any
  // scale it covers exactly the device pixels of that logical area.
  void FillCells(int x0, int y0, int x1, int y1) {
    FillDevice(Device(x0), Device(y0), Device(x1 + 1), Device(y1 + 1));
  }

  // A square pen `size` logical pixels wide whose top-left corner follows the
  // point (x, y), snapped to the device grid. At scale 1 this is the pixel
  // (floor x, floor y) and its neighbours; at higher scales the corner moves
  // in finer steps, centred on the same spot.
  void Stamp(double x, double y, int size) {
    const double centring = (scale_ - 1.0) / 2.0;
    const int dx = static_cast<int>(std::floor(x * scale_ - centring));
    const int dy = static_cast<int>(std::floor(y * scale_ - centring));
    const int side = Device(size);
    // The coil's samples lie far closer than a device pixel: most repeat the
    // previous square, which is already inked.
    if (dx == last_stamp_.x() && dy == last_stamp_.y() && side == last_stamp_.width()) return;
    last_stamp_ = QRect(dx, dy, side, side);
    FillDevice(dx, dy, dx + side, dy + side);
  }

  [[nodiscard]] double scale() const { return scale_; }

  [[nodiscard]] QImage Take() {
    image_.setDevicePixelRatio(scale_);
    return std::move(image_);
  }

 private:
  [[nodiscard]] int Device(int logical) const {
    return static_cast<int>(std::lround(logical * scale_));
  }

  // Half-open device rectangle, clipped to the picture.
  void FillDevice(int x0, int y0, int x1, int y1) {
    x0 = std::clamp(x0, 0, image_.width());
    x1 = std::clamp(x1, x0, image_.width());
    y0 = std::clamp(y0, 0, image_.height());
    y1 = std::clamp(y1, y0, image_.height());
    for (int y = y0; y < y1; ++y) {
      auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
      std::fill(row + x0, row + x1, ink_);
    }
  }

  double scale_;
  QRgb ink_;
  QImage image_;
  QRect last_stamp_;  // null until the first stamp
};

// The coil is a prolate trochoid, x = x0 + r t - d sin t, y = yc + a cos t:
// where cos t = -1 it sweeps forward over the top (the four arches), where
// cos t = 1 it runs backwards and closes a narrow loop (the three loops
// below). It starts at the left lead's end, rising, and ends on the way down
// to the right lead, drawn with a 2-pixel pen like the leads.
void DrawCoil(Canvas& canvas) {
  constexpr double kPitch = 1.65;   // r, pixels per radian
  constexpr double kSwing = 5.5;    // d, pixels
  constexpr double kMiddle = 15.0;  // yc, row
  constexpr double kRadius = 9.5;   // a, rows
  constexpr double kStartRow = 19.5;
  constexpr double kEndRow = 21.5;
  constexpr double kStartColumn = 17.0;
  const double t0 = std::acos((kStartRow - kMiddle) / kRadius);
  const double t1 = 8 * std::numbers::pi - std::acos((kEndRow - kMiddle) / kRadius);
  const double x0 = kStartColumn - (kPitch * t0 - kSwing * std::sin(t0));
  // Fine enough that neighbouring samples lie well under a device pixel apart.
  const int steps = static_cast<int>(std::ceil(4000 * std::max(1.0, canvas.scale())));
  for (int i = 0; i <= steps; ++i) {
    const double t = t0 + (t1 - t0) * i / steps;
    canvas.Stamp(x0 + kPitch * t - kSwing * std::sin(t), kMiddle + kRadius * std::cos(t), 2);
  }
}

}  // namespace

QImage InductorPicture(double scale, QRgb ink, QRgb paper) {
  Canvas canvas(90, 38, scale, ink, paper);
  canvas.FillCells(2, 19, 17, 20);   // left lead
  canvas.FillCells(66, 21, 84, 22);  // right lead
  DrawCoil(canvas);
  return canvas.Take();
}

QImage CapacitorPicture(double scale, QRgb ink, QRgb paper) {
  Canvas canvas(33, 74, scale, ink, paper);
  canvas.FillCells(15, 0, 16, 30);   // upper lead
  canvas.FillCells(6, 31, 25, 34);   // upper plate
  canvas.FillCells(5, 39, 26, 42);   // lower plate
  canvas.FillCells(15, 44, 16, 73);  // lower lead
  return canvas.Take();
}

}  // namespace vornel
