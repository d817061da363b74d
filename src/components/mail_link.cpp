#include "components/mail_link.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "platform/qt/accessible_roles.h"
#include "platform/qt/readable_color.h"
#include "platform/qt/text_codec.h"

namespace quillop {

MailLink::MailLink(platform::Platform& platform, QWidget* parent)
    : QLabel(parent), platform_(platform) {
  // Addresses are shown as they are, never read as markup.
  setTextFormat(Qt::PlainText);
  // Reached with Tab like any link, so the keyboard can open it too.
  setFocusPolicy(Qt::StrongFocus);
  platform::MarkAsLink(*this);
}

void MailLink::SetAddress(const std::string& address) {
  address_ = address;
  setText(platform::DecodeBytes(address));
}

void MailLink::SetColors(const QColor& normal, const QColor& hovered) {
  normal_ = normal;
  hovered_ = hovered;
  const QColor now = underMouse() ? hovered_ : normal_;
  if (textColor_) {
    textColor_->SetColor(now);
  } else {
    textColor_ = new platform::FixedTextColor(*this, now);
  }
}

std::string MailLink::MailUrl() const {
  return "mailto:" + address_ + "?Subject=" + subject_ + "&cc=&bcc=";
}

void MailLink::Open() {
  platform::Dispatch(platform_.app, [this] { platform_.shell.OpenUrl(MailUrl()); });
}

void MailLink::enterEvent(QEnterEvent* event) {
  if (textColor_) textColor_->SetColor(hovered_);
  QLabel::enterEvent(event);
}

void MailLink::leaveEvent(QEvent* event) {
  if (textColor_) textColor_->SetColor(normal_);
  QLabel::leaveEvent(event);
}

void MailLink::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      event->accept();
      Open();
      return;
    default:
      QLabel::keyPressEvent(event);
  }
}

void MailLink::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QLabel::mousePressEvent(event);
    return;
  }
  // Accepting the press makes the release come here too.
  pressed_ = true;
  event->accept();
}

void MailLink::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) {
    QLabel::mouseReleaseEvent(event);
    return;
  }
  pressed_ = false;
  event->accept();
  if (rect().contains(event->position().toPoint())) Open();
}

void MailLink::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (!hasFocus()) return;
  // A label draws no focus of its own; the style's focus frame shows where Enter goes.
  QPainter painter(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.backgroundColor = palette().color(backgroundRole());
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

}  // namespace quillop
