#pragma once
// Fonts and colours of the windows. The windows are drawn in the desktop's font; the memo font
// setting applies to the memos and the editor.

#include <QColor>
#include <QFont>
#include <optional>
#include <string>

namespace quillop {

// The memos' font from the settings' face and size in points; nothing while the settings hold
// the default, which stands for "the desktop's font".
std::optional<QFont> MemoFont(const std::string& face, int points);

inline const QColor kNavy{0, 0, 128};
inline const QColor kMaroon{128, 0, 0};

}  // namespace quillop
