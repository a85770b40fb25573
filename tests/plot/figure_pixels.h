// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the tests look for in a drawn response figure: the colours each value
// set and the Monte Carlo band are promised, and a count of pixels near one.

#include <QImage>
#include <QRect>
#include <cstdlib>

namespace vornel::testing {

// clang-format off
// The colours of the chosen values, the ideal ones and the E24 ones (Okabe–Ito
// blue, vermilion, reddish purple), and the band's light blue (sky blue at 90
// of 255 over white).
constexpr QRgb kSetColours[] = {qRgb(0x00, 0x72, 0xb2), qRgb(0xd5, 0x5e, 0x00), qRgb(0xcc, 0x79, 0xa7)};
constexpr QRgb kBandOnWhite = qRgb(195, 229, 247);
// clang-format on

// Pixels of `image` within `rect` no further than `tolerance` from `colour`
// in any channel.
inline int CountNear(const QImage& image, const QRect& rect, QRgb colour, int tolerance) {
  int count = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) {
      const QRgb p = image.pixel(x, y);
      count += std::abs(qRed(p) - qRed(colour)) <= tolerance &&
               std::abs(qGreen(p) - qGreen(colour)) <= tolerance &&
               std::abs(qBlue(p) - qBlue(colour)) <= tolerance;
    }
  }
  return count;
}

}  // namespace vornel::testing
