#include "platform/qt/one_line_text.h"

#include <array>

namespace quillop::platform {
namespace {

struct Mark {
  char16_t character;
  char16_t shown;
};

// LF as the control picture for LF; the separators as the picture for newline and a reversed
// pilcrow, characters that text hardly holds, so a mark is read back as what it stands for.
constexpr std::array<Mark, 3> kMarks = {{
    {u'\n', 0x240A},
    {QChar::LineSeparator, 0x2424},
    {QChar::ParagraphSeparator, 0x204B},
}};

}  // namespace

QString OneLineText(QString text) {
  for (const Mark& m : kMarks) text.replace(QChar(m.character), QChar(m.shown));
  return text;
}

QString UnmarkedText(QString shown) {
  for (const Mark& m : kMarks) shown.replace(QChar(m.shown), QChar(m.character));
  return shown;
}

}  // namespace quillop::platform
