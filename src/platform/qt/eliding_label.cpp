/*
 * Draws a label's text cut to its present width. ShownText cuts text() afresh on each call, and
 * both the painting and the tooltip's test use it, so they agree on what is cut; text() itself
 * stays whole.
 */
#include "platform/qt/eliding_label.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace quillop::platform {

ElidingLabel::ElidingLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QString ElidingLabel::ShownText() const {
  const int margin = this->margin();
  // Must match the width of the rectangle in paintEvent: 100 pixels with a margin of 4 leave 92.
  const int room = contentsRect().width() - 2 * margin;
  return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(room, 0));
}

QSize ElidingLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

bool ElidingLabel::event(QEvent* event) {
  // A tooltip set on the label itself goes to QLabel as usual.
  if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
    auto* help = static_cast<QHelpEvent*>(event);
    if (IsElided()) {
      QToolTip::showText(help->globalPos(), text(), this);
    } else {
      QToolTip::hideText();
      event->ignore();
    }
    return true;
  }
  return QLabel::event(event);
}

void ElidingLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int margin = this->margin();
  const QRect room = contentsRect().adjusted(margin, margin, -margin, -margin);
  style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(),
                        ShownText(), foregroundRole());
}

}  // namespace quillop::platform
