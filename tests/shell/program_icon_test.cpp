// The program icon as the windows load it from the resources.

#include <gtest/gtest.h>

#include <QImage>
#include <QRgb>
#include <QString>
#include <algorithm>
#include <array>

namespace {

// The classic 16 colours.
constexpr std::array<QRgb, 16> kClassic = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Pixels with an alpha between 0 and 255 are in neither count, so the two can add up to less than
// the picture's area.
struct Pixels {
  int transparent = 0;
  int opaque = 0;
};

Pixels Count(const QImage& image) {
  Pixels p;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const int alpha = qAlpha(image.pixel(x, y));
      if (alpha == 0) ++p.transparent;
      if (alpha == 255) ++p.opaque;
    }
  }
  return p;
}

// The bounds grow with the area: at size 32 there are 1024 pixels, of which more than 341 must be
// opaque and more than 102 fully transparent.
TEST(ProgramIcon, EverySizeIsASquarePictureWithATransparentBackground) {
  for (int size : {32, 48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const QImage image(QString(":/quillop/icon-%1.png").arg(size));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), size);
    EXPECT_EQ(image.height(), size);
    EXPECT_TRUE(image.hasAlphaChannel());
    const Pixels p = Count(image);
    // Neither blank nor a filled square: the picture stands on a see-through background.
    EXPECT_GT(p.opaque, size * size / 3);
    EXPECT_GT(p.transparent, size * size / 10);
  }
}

TEST(ProgramIcon, TrayPictureUsesOnlyTheClassic16Colours) {
  const QImage image(":/quillop/icon-32.png");
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.format(), QImage::Format_Indexed8);
  // A transparent entry in the colour table counts towards the 16.
  EXPECT_LE(image.colorCount(), 16);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb px = image.pixel(x, y);
      // The colour stored under a fully transparent pixel is never seen, so it may be anything.
      if (qAlpha(px) == 0) continue;
      ASSERT_EQ(qAlpha(px), 255) << x << "," << y;
      // The mask drops the alpha byte, which the table's entries lack: 0xFF800000 becomes 0x800000
      // and is found.
      ASSERT_NE(std::find(kClassic.begin(), kClassic.end(), px & 0xFFFFFF), kClassic.end())
          << std::hex << px << " at " << std::dec << x << "," << y;
    }
  }
}

}  // namespace
