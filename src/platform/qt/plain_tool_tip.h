#pragma once
// Qt's own tooltips (a widget's hint, the tip of an icon on an XEmbed tray) show a text that
// looks like markup as rich text. Text from files is never markup.

#include <QString>

namespace quillop::platform {

// The text as a tooltip shows it as it is: unchanged when Qt would take it as plain text,
// else escaped in a paragraph that keeps its blanks and line breaks.
QString PlainToolTip(const QString& text);

}  // namespace quillop::platform
