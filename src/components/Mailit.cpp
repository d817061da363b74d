/*
 * A label that shows a mail address, changes colour under the mouse and opens a mailto URL when
 * clicked. A left press is remembered in pressed_, and a release inside the label sends Click
 * through platform::Dispatch, which opens the URL and then tells OnClick. Text, font and
 * contents-rectangle changes all end in FitToText, which resizes the label while autoSize_ is on.
 */
#include "components/Mailit.h"

#include <QEnterEvent>
#include <QFont>
#include <QMouseEvent>
#include <QToolTip>

#include "platform/qt/font_families.h"
#include "platform/qt/text_codec.h"

namespace quillop {
namespace {

// The cursor number under which the hand is registered.
constexpr int kHandCursorNumber = 1;
constexpr const char* kHandCursorResource = "CRHANDPTN";

// TColor keeps red in the lowest byte, the reverse of the usual RRGGBB notation: 0xFF0000 becomes
// (0, 0, 255), blue.
QColor RgbOf(TColor color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

}  // namespace

TMailit::TMailit(platform::Platform& platform, platform::CursorTable& cursors, QWidget* owner)
    : QLabel(owner), platform_(platform), cursors_(cursors) {
  // Addresses are shown as they are, never read as markup.
  setTextFormat(Qt::PlainText);
  QFont labelFont = font();
  platform::SetSansFace(labelFont, QLatin1String(platform::kLinkFace));
  setFont(labelFont);
  textColor_ = new platform::FixedTextColor(*this, RgbOf(clBlack));
  // The hand is loaded once here, but enters the cursor table when SetMailCursor(true) registers
  // it.
  handCursor_ = cursors_.LoadCursor(kHandCursorResource);
}

std::string TMailit::Name() const { return objectName().toStdString(); }

void TMailit::SetCursor(int number) {
  cursor_ = number;
  cursors_.BindControl(*this, number);
}

void TMailit::SetHint(const std::string& hint) {
  hint_ = hint;
  setToolTip(platform::DecodeBytes(hint));
}

void TMailit::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  FitToText();
}

void TMailit::SetFontColor(TColor color) {
  fontColor_ = color;
  textColor_->SetColor(RgbOf(color));
}

std::string TMailit::MailTo() const { return mailTo_.empty() ? Name() : mailTo_; }

// The label shows decoded text, while mailTo_ keeps the bytes as given for the URL. The size is
// fitted after setText because it depends on the new text.
void TMailit::SetMailTo(const std::string& address) {
  setText(platform::DecodeBytes(address));
  FitToText();
  mailTo_ = address;
}

void TMailit::SetMailCursor(bool on) {
  if (on) {
    // The number is given its cursor before the label is bound to it. Switching off rebinds the
    // label to 0 and leaves the hand registered.
    cursors_.SetCursor(kHandCursorNumber, handCursor_);
    SetCursor(kHandCursorNumber);
  } else {
    SetCursor(0);
  }
  mailCursor_ = on;
}

// Also recolours the label at once, since this is its colour at rest; no leave event is needed
// first.
void TMailit::SetColorLeave(TColor color) {
  colorLeave_ = color;
  SetFontColor(color);
}

// Reading the hint has a side effect: it sets showHint_, by which event() decides whether a
// tooltip may appear. An empty hint turns it off, a non-empty one on.
std::string TMailit::MailHint() {
  showHint_ = false;
  if (mailHint_.empty()) return {};
  showHint_ = true;
  return mailHint_;
}

void TMailit::SetMailHint(const std::string& hint) {
  SetHint(hint);
  mailHint_ = hint;
}

std::string TMailit::MailUrl() const {
  return "mailto:" + mailTo_ + "?Subject=" + mailSubject_ + "&cc=" + mailCC_ + "&bcc=" + mailBCC_;
}

void TMailit::Click() {
  platform_.shell.OpenUrl(MailUrl());
  if (OnClick) OnClick(*this);
}

bool TMailit::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && !showHint_) {
    // Takes down a tip that is still showing. The event is then left ignored, as QWidget does for
    // a widget without a tooltip, so a parent can answer it.
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  const bool handled = QLabel::event(event);
  // A style sheet's padding or border changes the room the text needs.
  if (event->type() == QEvent::ContentsRectChange) FitToText();
  return handled;
}

void TMailit::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) FitToText();
}

void TMailit::enterEvent(QEnterEvent* event) {
  SetFontColor(colorEnter_);
  QLabel::enterEvent(event);
}

void TMailit::leaveEvent(QEvent* event) {
  SetFontColor(colorLeave_);
  QLabel::leaveEvent(event);
}

void TMailit::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QLabel::mousePressEvent(event);
    return;
  }
  // Accepting the press makes the release come here too.
  pressed_ = true;
  event->accept();
}

void TMailit::mouseReleaseEvent(QMouseEvent* event) {
  // A left release without a press that began here goes to the base class and makes no click.
  if (event->button() != Qt::LeftButton || !pressed_) {
    QLabel::mouseReleaseEvent(event);
    return;
  }
  pressed_ = false;
  event->accept();
  // Dragging off the label before letting go cancels the click.
  if (rect().contains(event->position().toPoint())) {
    // The lambda holds a bare this, so the label must stay alive until it has run.
    platform::Dispatch(platform_.app, [this] { Click(); });
  }
}

void TMailit::FitToText() {
  if (autoSize_) adjustSize();
}

}  // namespace quillop
