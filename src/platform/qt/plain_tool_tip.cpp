/*
 * Escapes a tooltip's text only where Qt would guess it to be markup.
 */
#include "platform/qt/plain_tool_tip.h"

#include <QTextDocument>

namespace quillop::platform {

QString PlainToolTip(const QString& text) {
  if (!Qt::mightBeRichText(text)) return text;
  return QStringLiteral("<p style=\"white-space:pre\">") + text.toHtmlEscaped() +
         QStringLiteral("</p>");
}

}  // namespace quillop::platform
