#pragma once
// A label that shows an e-mail address and works as a link: a click, or Enter or Space while
// it has the keyboard focus, hands the shell a "mailto:" URL with a subject, so the user's mail
// program opens a new message. Its text colour changes while the mouse is over it, and stays
// readable on a dark theme.

#include <QColor>
#include <QLabel>
#include <string>

#include "platform/platform.h"

class QEnterEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;

namespace quillop {

namespace platform {
class FixedTextColor;
}

class MailLink final : public QLabel {
  Q_OBJECT

 public:
  explicit MailLink(platform::Platform& platform, QWidget* parent = nullptr);

  // Address and subject are bytes (UTF-8 where valid, else Windows-1252): the label shows the
  // address decoded, as plain text; the URL carries both as they are.
  void SetAddress(const std::string& address);
  const std::string& Address() const { return address_; }
  void SetSubject(const std::string& subject) { subject_ = subject; }
  const std::string& Subject() const { return subject_; }

  // The text colour, and the one while the mouse is over the link.
  void SetColors(const QColor& normal, const QColor& hovered);

  // "mailto:" + address + "?Subject=" + subject + "&cc=&bcc=", nothing escaped: the empty
  // copy lists are kept, as mail programs have always been handed them.
  std::string MailUrl() const;
  // Hands the shell the URL; an error goes to the default error handler.
  void Open();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  platform::Platform& platform_;
  platform::FixedTextColor* textColor_ = nullptr;  // a Qt child of the label
  QColor normal_;
  QColor hovered_;
  bool pressed_ = false;
  std::string address_;
  std::string subject_;
};

}  // namespace quillop
