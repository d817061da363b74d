#include "components/mail_link.h"

#include <QEnterEvent>
#include <QFont>
#include <QMouseEvent>
#include <QToolTip>

#include "platform/qt/font_families.h"
#include "platform/qt/text_codec.h"

namespace quillop {
namespace {

QColor RgbOf(TColor color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

}  // namespace

MailLink::MailLink(platform::Platform& platform, platform::CursorTable& cursors, QWidget* owner)
    : QLabel(owner), platform_(platform), cursors_(cursors) {
  // Addresses are shown as they are, never read as markup.
  setTextFormat(Qt::PlainText);
  QFont labelFont = font();
  platform::SetSansFace(labelFont, QLatin1String(platform::kLinkFace));
  setFont(labelFont);
  textColor_ = new platform::FixedTextColor(*this, RgbOf(clBlack));
}

std::string MailLink::Name() const { return objectName().toStdString(); }

void MailLink::SetCursor(int number) {
  cursor_ = number;
  cursors_.BindControl(*this, number);
}

void MailLink::SetHint(const std::string& hint) {
  hint_ = hint;
  setToolTip(platform::DecodeBytes(hint));
}

void MailLink::SetFontColor(TColor color) {
  fontColor_ = color;
  textColor_->SetColor(RgbOf(color));
}

std::string MailLink::MailTo() const { return mailTo_.empty() ? Name() : mailTo_; }

void MailLink::SetMailTo(const std::string& address) {
  setText(platform::DecodeBytes(address));
  adjustSize();
  mailTo_ = address;
}

void MailLink::SetColorLeave(TColor color) {
  colorLeave_ = color;
  SetFontColor(color);
}

std::string MailLink::MailHint() {
  showHint_ = false;
  if (mailHint_.empty()) return {};
  showHint_ = true;
  return mailHint_;
}

void MailLink::SetMailHint(const std::string& hint) {
  SetHint(hint);
  mailHint_ = hint;
}

std::string MailLink::MailUrl() const {
  // The copy lists are empty, their keys kept as mail programs have always been handed them.
  return "mailto:" + mailTo_ + "?Subject=" + mailSubject_ + "&cc=&bcc=";
}

void MailLink::Click() {
  platform_.shell.OpenUrl(MailUrl());
  if (OnClick) OnClick(*this);
}

bool MailLink::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && !showHint_) {
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  const bool handled = QLabel::event(event);
  // A style sheet's padding or border changes the room the text needs.
  if (event->type() == QEvent::ContentsRectChange) adjustSize();
  return handled;
}

void MailLink::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) adjustSize();
}

void MailLink::enterEvent(QEnterEvent* event) {
  SetFontColor(colorEnter_);
  QLabel::enterEvent(event);
}

void MailLink::leaveEvent(QEvent* event) {
  SetFontColor(colorLeave_);
  QLabel::leaveEvent(event);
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
  if (rect().contains(event->position().toPoint())) {
    platform::Dispatch(platform_.app, [this] { Click(); });
  }
}

}  // namespace quillop
