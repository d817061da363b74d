#pragma once
// What Qt's own tooltip shows for a tooltip string: one that looks like markup is read as
// rich text, anything else as it is.

#include <QString>
#include <QTextDocument>

namespace quillop::testing {

inline QString ToolTipAsShown(const QString& tip) {
  if (!Qt::mightBeRichText(tip)) return tip;
  QTextDocument document;
  document.setHtml(tip);
  return document.toPlainText();
}

}  // namespace quillop::testing
