// SPDX-License-Identifier: GPL-3.0-or-later
// The symbol pictures at several device pixel ratios, and Form1 on a doubled
// screen: this program runs with QT_SCALE_FACTOR=2, so the window keeps its
// layout in logical pixels while every logical pixel is 2 x 2 device pixels.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ui/control_table.h"
#include "ui/form1.h"
#include "ui/symbol_pictures.h"
#include "tests/ui/qt_environment.h"

namespace vornel {
namespace {

using namespace layout;

constexpr QRgb kBlack = 0xff000000;
constexpr QRgb kWhite = 0xffffffff;

bool Ink(const QImage& image, int x, int y) { return image.pixel(x, y) == kBlack; }

// An inclusive rectangle of logical pixels, columns x0..x1 and rows y0..y1.
struct Cells {
  int x0, y0, x1, y1;
};

// The same rectangle in device pixels at `scale`, half-open.
QRect DeviceRect(const Cells& cells, double scale) {
  const auto device = [scale](int logical) {
    return static_cast<int>(std::lround(logical * scale));
  };
  return QRect(QPoint(device(cells.x0), device(cells.y0)),
               QPoint(device(cells.x1 + 1) - 1, device(cells.y1 + 1) - 1));
}

// The picture's inked pixels 8-connected to (x, y), counted by flood fill.
int ConnectedInk(const QImage& image, int x, int y) {
  std::vector<bool> seen(static_cast<std::size_t>(image.width() * image.height()));
  std::vector<QPoint> todo{{x, y}};
  int count = 0;
  while (!todo.empty()) {
    const QPoint p = todo.back();
    todo.pop_back();
    if (!image.rect().contains(p) || !Ink(image, p.x(), p.y())) continue;
    const auto at = static_cast<std::size_t>(p.y() * image.width() + p.x());
    if (seen[at]) continue;
    seen[at] = true;
    ++count;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) todo.emplace_back(p.x() + dx, p.y() + dy);
    }
  }
  return count;
}

int CountInk(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += Ink(image, x, y) ? 1 : 0;
  }
  return count;
}

// Some 2 x 2 block on the even device grid holds both black and white: the
// picture has detail finer than a logical pixel, so it is no doubled bitmap.
bool HasFinerDetailThanLogicalPixels(const QImage& image, const QRect& area) {
  for (int y = area.top(); y + 1 <= area.bottom(); y += 2) {
    for (int x = area.left(); x + 1 <= area.right(); x += 2) {
      const int inked =
          Ink(image, x, y) + Ink(image, x + 1, y) + Ink(image, x, y + 1) + Ink(image, x + 1, y + 1);
      if (inked != 0 && inked != 4) return true;
    }
  }
  return false;
}

bool OnlyBlackAndWhite(const QImage& image, const QRect& area) {
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (pixel != kBlack && pixel != kWhite) return false;
    }
  }
  return true;
}

constexpr Cells kLeftLead{2, 19, 17, 20};
constexpr Cells kRightLead{66, 21, 84, 22};
constexpr Cells kCoilAndLeads{2, 5, 84, 26};
constexpr Cells kCapacitorInk[] = {
    {15, 0, 16, 30}, {6, 31, 25, 34}, {5, 39, 26, 42}, {15, 44, 16, 73}};

class ScaledPictureTest : public ::testing::TestWithParam<double> {};

TEST_P(ScaledPictureTest, CoversItsLogicalSizeAtDeviceResolution) {
  const double scale = GetParam();
  for (const QImage& image : {InductorPicture(scale), CapacitorPicture(scale)}) {
    EXPECT_DOUBLE_EQ(image.devicePixelRatio(), scale);
    EXPECT_FALSE(image.hasAlphaChannel());
    EXPECT_TRUE(OnlyBlackAndWhite(image, image.rect()));
  }
  EXPECT_EQ(InductorPicture(scale).size(), DeviceRect({0, 0, 89, 37}, scale).size());
  EXPECT_EQ(CapacitorPicture(scale).size(), DeviceRect({0, 0, 32, 73}, scale).size());
}

TEST_P(ScaledPictureTest, CapacitorIsExactlyItsLeadsAndPlates) {
  const double scale = GetParam();
  const QImage image = CapacitorPicture(scale);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      bool inked = false;
      for (const Cells& cells : kCapacitorInk) {
        inked = inked || DeviceRect(cells, scale).contains(x, y);
      }
      ASSERT_EQ(Ink(image, x, y), inked) << x << "," << y;
    }
  }
}

// Both leads are whole, the coil meets them, and everything is one stroke
// inside the coil's span.
TEST_P(ScaledPictureTest, InductorIsOneStrokeFromLeadToLead) {
  const double scale = GetParam();
  const QImage image = InductorPicture(scale);
  for (const Cells& lead : {kLeftLead, kRightLead}) {
    const QRect rect = DeviceRect(lead, scale);
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      for (int x = rect.left(); x <= rect.right(); ++x) {
        ASSERT_TRUE(Ink(image, x, y)) << x << "," << y;
      }
    }
  }
  const QRect left = DeviceRect(kLeftLead, scale);
  EXPECT_EQ(ConnectedInk(image, left.left(), left.top()), CountInk(image));
  const QRect span = DeviceRect(kCoilAndLeads, scale);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (!span.contains(x, y)) {
        ASSERT_FALSE(Ink(image, x, y)) << "stray ink at " << x << "," << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Ratios, ScaledPictureTest, ::testing::Values(1.0, 1.25, 1.5, 2.0, 3.0));

TEST(DoubledPictureTest, InductorIsDrawnAfreshNotEnlarged) {
  const QImage doubled = InductorPicture(2.0);
  const QImage enlarged =
      InductorPicture(1.0).scaled(doubled.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  EXPECT_NE(doubled.convertToFormat(QImage::Format_RGB32),
            enlarged.convertToFormat(QImage::Format_RGB32));
  EXPECT_TRUE(HasFinerDetailThanLogicalPixels(doubled, doubled.rect()));
}

class DoubledWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_DOUBLE_EQ(qApp->devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2";
    form_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    grab_ = form_.grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  // Top-left corner of a control, in logical pixels.
  static QPoint Corner(std::string_view name) {
    for (const ControlRow& row : kControls) {
      if (row.name == name) return {row.left / kTwipsPerPixel, row.top / kTwipsPerPixel};
    }
    ADD_FAILURE() << "no control " << name;
    return {};
  }

  // Whether every device pixel of the logical cells, placed at `corner`, is black.
  [[nodiscard]] bool AllInk(QPoint corner, const Cells& cells) const {
    const QRect rect = DeviceRect(cells, 2.0).translated(corner * 2);
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      for (int x = rect.left(); x <= rect.right(); ++x) {
        if (!Ink(grab_, x, y)) return false;
      }
    }
    return true;
  }
  [[nodiscard]] bool NoInk(QPoint corner, const Cells& cells) const {
    const QRect rect = DeviceRect(cells, 2.0).translated(corner * 2);
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      for (int x = rect.left(); x <= rect.right(); ++x) {
        if (Ink(grab_, x, y)) return false;
      }
    }
    return true;
  }

  Form1 form_{[](std::string_view) {}};
  QImage grab_;
};

TEST_F(DoubledWindowTest, KeepsItsLayoutInLogicalPixels) {
  EXPECT_EQ(form_.size(), QSize(1272, 766));
  EXPECT_EQ(grab_.size(), QSize(2544, 1532));
  const QWidget* text1 = form_.findChild<QWidget*>(QStringLiteral("Text1"));
  ASSERT_NE(text1, nullptr);
  EXPECT_EQ(text1->geometry(), QRect(480 / 15, 1560 / 15, 1215 / 15, 375 / 15));
}

TEST_F(DoubledWindowTest, InductorLeadsAtDoubledPositions) {
  const QPoint image1 = Corner("Image1");
  EXPECT_TRUE(AllInk(image1, kLeftLead));
  EXPECT_TRUE(AllInk(image1, kRightLead));
  // Two logical pixels thick: blank just above and below, before the coil.
  EXPECT_TRUE(NoInk(image1, {2, 18, 15, 18}));
  EXPECT_TRUE(NoInk(image1, {2, 21, 15, 21}));
  EXPECT_TRUE(NoInk(image1, {68, 20, 84, 20}));
  EXPECT_TRUE(NoInk(image1, {68, 23, 84, 23}));
}

TEST_F(DoubledWindowTest, CapacitorLeadsAndPlatesAtDoubledPositions) {
  const QPoint image3 = Corner("Image3");
  for (const Cells& cells : kCapacitorInk) EXPECT_TRUE(AllInk(image3, cells));
  EXPECT_TRUE(NoInk(image3, {14, 0, 14, 30}));
  EXPECT_TRUE(NoInk(image3, {17, 0, 17, 30}));
  EXPECT_TRUE(NoInk(image3, {5, 35, 26, 38}));  // the gap between the plates
}

// The coil on screen is the picture drawn for ratio 2, pixel for pixel (the
// upper rows, where no other control lies over Image1), with detail finer
// than a logical pixel.
TEST_F(DoubledWindowTest, CoilIsDrawnAtDeviceResolution) {
  const QPoint corner = Corner("Image1") * 2;
  const QImage picture = InductorPicture(2.0);
  const QRect upper(0, 0, picture.width(), 48);
  for (int y = upper.top(); y <= upper.bottom(); ++y) {
    for (int x = upper.left(); x <= upper.right(); ++x) {
      ASSERT_EQ(grab_.pixel(corner.x() + x, corner.y() + y), picture.pixel(x, y)) << x << "," << y;
    }
  }
  EXPECT_TRUE(OnlyBlackAndWhite(grab_, upper.translated(corner)));
  EXPECT_TRUE(HasFinerDetailThanLogicalPixels(grab_, upper.translated(corner)));
}

}  // namespace
}  // namespace vornel
