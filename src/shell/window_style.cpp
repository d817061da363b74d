/*
 * Converts a face and point size to a QFont through platform::Font.
 */
#include "shell/window_style.h"

#include "platform/dialogs.h"
#include "platform/qt/qt_dialogs.h"

namespace quillop {

std::optional<QFont> MemoFont(const std::string& face, int points) {
  platform::Font font;
  // Both must match: the default face at another size still yields a font.
  if (face == font.Name && points == font.Size) return std::nullopt;
  font.Name = face;
  font.Height = 0;
  font.Size = points;
  return platform::ToQFont(font);
}

}  // namespace quillop
