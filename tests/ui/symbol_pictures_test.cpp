// SPDX-License-Identifier: GPL-3.0-or-later
// The two symbol pictures, pixel by pixel where their shape is fixed.

#include "ui/symbol_pictures.h"

#include <gtest/gtest.h>

#include <QColor>
#include <string>

namespace vornel {
namespace {

struct Cells {
  int x0, y0, x1, y1;  // inclusive
};

bool Ink(const QImage& image, int x, int y) { return image.pixel(x, y) == QColor(Qt::black).rgb(); }

bool Inside(const Cells& cells, int x, int y) {
  return x >= cells.x0 && x <= cells.x1 && y >= cells.y0 && y <= cells.y1;
}

// Opaque, and every pixel either black or white.
void ExpectBlackOnWhite(const QImage& image) {
  EXPECT_FALSE(image.hasAlphaChannel());
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      ASSERT_TRUE(pixel == 0xff000000 || pixel == 0xffffffff) << x << "," << y;
    }
  }
}

// Inked runs along one row.
int Runs(const QImage& image, int y) {
  int runs = 0;
  for (int x = 0; x < image.width(); ++x) {
    if (Ink(image, x, y) && (x == 0 || !Ink(image, x - 1, y))) ++runs;
  }
  return runs;
}

TEST(SymbolPicturesTest, CapacitorIsExactlyItsLeadsAndPlates) {
  const QImage image = CapacitorPicture();
  ASSERT_EQ(image.size(), QSize(33, 74));
  ExpectBlackOnWhite(image);
  const Cells kInk[] = {{15, 0, 16, 30}, {6, 31, 25, 34}, {5, 39, 26, 42}, {15, 44, 16, 73}};
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      bool inked = false;
      for (const Cells& cells : kInk) inked = inked || Inside(cells, x, y);
      ASSERT_EQ(Ink(image, x, y), inked) << x << "," << y;
    }
  }
}

TEST(SymbolPicturesTest, InductorHasItsLeadsAndACoilBetween) {
  const QImage image = InductorPicture();
  ASSERT_EQ(image.size(), QSize(90, 38));
  ExpectBlackOnWhite(image);
  const Cells kLeftLead{2, 19, 17, 20};
  const Cells kRightLead{66, 21, 84, 22};
  const Cells kCoil{16, 5, 67, 26};  // the coil and its 2-pixel pen
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const bool lead = Inside(kLeftLead, x, y) || Inside(kRightLead, x, y);
      if (lead) {
        ASSERT_TRUE(Ink(image, x, y)) << "lead " << x << "," << y;
      } else if (!Inside(kCoil, x, y)) {
        ASSERT_FALSE(Ink(image, x, y)) << "stray ink at " << x << "," << y;
      }
    }
  }
  // Leads 2 pixels thick: the rows just above and below them are blank
  // outside the coil.
  for (int x = 2; x < 16; ++x) {
    EXPECT_FALSE(Ink(image, x, 18));
    EXPECT_FALSE(Ink(image, x, 21));
  }
  for (int x = 68; x <= 84; ++x) {
    EXPECT_FALSE(Ink(image, x, 20));
    EXPECT_FALSE(Ink(image, x, 23));
  }
  EXPECT_EQ(Runs(image, 5), 4) << "four arches along the top";
  EXPECT_EQ(Runs(image, 25), 3) << "three loops below";
}

}  // namespace
}  // namespace vornel
