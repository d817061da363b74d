#pragma once
// Text shown on one line. Qt's text widgets break a line at an LF, a line separator (U+2028)
// and, in a text document, a paragraph separator (U+2029); inside a tagline or a template
// line these are ordinary characters, so they are shown as visible marks instead. Each mark
// stands in for one character, so a position in the shown text is the same position in the
// text.

#include <QString>

namespace quillop::platform {

QString OneLineText(QString text);

// The text back from a shown one: each mark becomes the character it stands for.
QString UnmarkedText(QString shown);

}  // namespace quillop::platform
