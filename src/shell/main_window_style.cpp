/*
 * Turns the platform's font and colour descriptions into Qt's own types. Sizes end up in pixels,
 * whether given as a height or in points.
 */
#include "shell/main_window_style.h"

#include <limits>

#include "platform/qt/font_families.h"
#include "platform/qt/text_codec.h"

namespace quillop {
namespace {

// Rounded like MulDiv(points, 96, 72): 8 points are 11 pixels. 0 when out of range.
int PointsToPixels(int points) {
  // Adding 36, half the divisor, rounds to nearest: 5 points give 516 / 72 = 7, not 6. The wide
  // type keeps the product from overflowing.
  const long long pixels = (static_cast<long long>(points) * kDesignPixelsPerInch + 36) / 72;
  return pixels > 0 && pixels <= std::numeric_limits<int>::max() ? static_cast<int>(pixels) : 0;
}

}  // namespace

QFont DesignFont() { return ToQFont(platform::Font{}); }

QFont ToQFont(const platform::Font& font) {
  QFont f;
  f.setFamilies(platform::FontFamilies(platform::DecodeBytes(font.Name)));
  // The smallest int has no positive counterpart, so negating it would overflow; Size is used
  // instead.
  const int pixels = font.Height < 0 && font.Height > std::numeric_limits<int>::min()
                         ? -font.Height
                         : PointsToPixels(font.Size);
  if (pixels > 0) f.setPixelSize(pixels);
  f.setBold(font.Bold);
  f.setItalic(font.Italic);
  f.setUnderline(font.Underline);
  f.setStrikeOut(font.StrikeOut);
  return f;
}

QColor ToQColor(std::uint32_t color) {
  if ((color & 0xFF000000u) != 0) return {};
  // Red is the lowest byte: 0x00800000 gives (0, 0, 128), the same as kNavy.
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

}  // namespace quillop
