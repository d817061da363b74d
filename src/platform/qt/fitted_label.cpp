/*
 * Places labels by a design rectangle and their current size hint, and hands a font to a window's
 * widgets. Except for ToText, FitToText starts from the stored design_ and not from the present
 * geometry, so fitting again and again does not make a label drift or keep it too large.
 */
#include "platform/qt/fitted_label.h"

#include <QEvent>
#include <QFont>
#include <QWidget>
#include <algorithm>

namespace quillop::platform {

FittedLabel::FittedLabel(QWidget* parent, Fit fit) : QLabel(parent), fit_(fit) {
  setTextFormat(Qt::PlainText);
}

void FittedLabel::SetDesignGeometry(const QRect& geometry, Qt::Alignment anchor) {
  design_ = geometry;
  anchor_ = anchor;
  FitToText();
}

void FittedLabel::FitToText() {
  const QSize hint = sizeHint();
  if (fit_ == Fit::ToText) {
    resize(hint);
    return;
  }
  const int width =
      fit_ == Fit::DesignWidth ? design_.width() : std::max(design_.width(), hint.width());
  const int height = std::max(design_.height(), hint.height());
  int x = design_.x();
  if (anchor_ & Qt::AlignRight) {
    // QRect::right() is x + width - 1, hence the 1: a design at x 100, 50 wide, with text needing
    // 70, gives 150 - 70 = 80.
    x = design_.right() + 1 - width;
  } else if (anchor_ & Qt::AlignHCenter) {
    // The same label centred starts at 100 - 20 / 2 = 90.
    x = design_.x() - (width - design_.width()) / 2;
  }
  const int y = design_.y() - (height - design_.height()) / 2;
  setGeometry(x, y, width, height);
}

bool FittedLabel::event(QEvent* event) {
  const bool handled = QLabel::event(event);
  // After the label has dropped its cached size for the new font, style or margins.
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
    case QEvent::Polish:
      FitToText();
      break;
    default:
      break;
  }
  return handled;
}

void SetFontOnWidgets(QWidget& window, const QFont& font) {
  window.setFont(font);
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (w->testAttribute(Qt::WA_SetFont)) continue;
    // What a list or text area holds takes the area's own font.
    bool insideArea = false;
    // Starts at the parent, so the area itself still gets the font and passes it on to what it
    // holds.
    for (QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget()) {
      insideArea = insideArea || p->inherits("QAbstractScrollArea");
    }
    if (!insideArea) w->setFont(font);
  }
}

}  // namespace quillop::platform
