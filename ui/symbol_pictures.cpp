#include "ui/symbol_pictures.h"

#include <cmath>
#include <numbers>

namespace vornel {
namespace {

constexpr QRgb kInk = 0xff000000;
constexpr QRgb kPaper = 0xffffffff;

QImage BlankPicture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(kPaper);
  return image;
}

// Inclusive pixel rectangle, columns x0..x1 and rows y0..y1.
void FillCells(QImage& image, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) image.setPixel(x, y, kInk);
  }
}

// The coil is a prolate trochoid, x = x0 + r t - d sin t, y = yc + a cos t:
// where cos t = -1 it sweeps forward over the top (the four arches), where
// cos t = 1 it runs backwards and closes a narrow loop (the three loops
// below). It starts at the left lead's end, rising, and ends on the way down
// to the right lead, drawn with a 2-pixel pen like the leads.
void DrawCoil(QImage& image) {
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
  constexpr int kSteps = 4000;
  for (int i = 0; i <= kSteps; ++i) {
    const double t = t0 + (t1 - t0) * i / kSteps;
    const int x = static_cast<int>(std::floor(x0 + kPitch * t - kSwing * std::sin(t)));
    const int y = static_cast<int>(std::floor(kMiddle + kRadius * std::cos(t)));
    FillCells(image, x, y, x + 1, y + 1);
  }
}

}  // namespace

QImage InductorPicture() {
  QImage image = BlankPicture(90, 38);
  FillCells(image, 2, 19, 17, 20);   // left lead
  FillCells(image, 66, 21, 84, 22);  // right lead
  DrawCoil(image);
  return image;
}

QImage CapacitorPicture() {
  QImage image = BlankPicture(33, 74);
  FillCells(image, 15, 0, 16, 30);   // upper lead
  FillCells(image, 6, 31, 25, 34);   // upper plate
  FillCells(image, 5, 39, 26, 42);   // lower plate
  FillCells(image, 15, 44, 16, 73);  // lower lead
  return image;
}

}  // namespace vornel
