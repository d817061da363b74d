#pragma once
// Fonts and colours of the windows. The design font "MS Sans Serif" at height -11 becomes an
// 11-pixel font of the design face's stand-ins (platform/qt/font_families.h).

#include <QColor>
#include <QFont>
#include <cstdint>

#include "platform/dialogs.h"

namespace quillop {

// Layout sizes are pixels at this resolution; font points convert with it.
inline constexpr int kDesignPixelsPerInch = 96;

QFont DesignFont();

// A font as the font dialog and the settings describe it: a negative Height is the character
// height in pixels, else Size in points counts.
QFont ToQFont(const platform::Font& font);

// A colour of the form designer (0x00BBGGRR); system colours (high byte 0x80) give an invalid
// QColor, meaning "keep the palette's own".
QColor ToQColor(std::uint32_t color);

inline const QColor kNavy{0, 0, 128};
inline const QColor kMaroon{128, 0, 0};
inline const QColor kBlue{0, 0, 255};

}  // namespace quillop
