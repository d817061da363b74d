#pragma once
// MailLink: a label that shows an e-mail address and, when clicked, hands the shell a
// "mailto:" URL with a subject, so the user's mail program opens a new message. Its text
// colour follows the mouse (lighter on a dark theme, so it stays readable).
// Every string is bytes (UTF-8 where valid, else Windows-1252), shown decoded.

#include <QLabel>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/cursor_table.h"
#include "platform/platform.h"
#include "platform/qt/readable_color.h"

class QEnterEvent;
class QMouseEvent;

namespace quillop {

// A colour as the form designer stores it: 0x00BBGGRR.
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clBlue = 0xFF0000;

class MailLink : public QLabel {
  Q_OBJECT

 public:
  // The font becomes "Arial" in black.
  MailLink(platform::Platform& platform, platform::CursorTable& cursors, QWidget* owner = nullptr);

  // The label as a control: its name, cursor number, tooltip and text colour.
  std::string Name() const;  // the object name
  int Cursor() const { return cursor_; }
  void SetCursor(int number);  // shows what the cursor table holds under number
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);  // the tooltip text
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool show) { showHint_ = show; }  // whether the tooltip appears
  TColor FontColor() const { return fontColor_; }
  void SetFontColor(TColor color);

  // The field; the object name while the field is empty.
  std::string MailTo() const;
  // The caption, then the field; the label fits the caption.
  void SetMailTo(const std::string& address);
  const std::string& MailSubject() const { return mailSubject_; }
  void SetMailSubject(const std::string& subject) { mailSubject_ = subject; }
  TColor ColorLeave() const { return colorLeave_; }
  void SetColorLeave(TColor color);  // recolours the text at once
  TColor ColorEnter() const { return colorEnter_; }
  void SetColorEnter(TColor color) { colorEnter_ = color; }  // used at the next entry
  // Switches ShowHint off, and on again only when the field is non-empty.
  std::string MailHint();
  void SetMailHint(const std::string& hint);  // the tooltip, then the field

  // "mailto:" + address + "?Subject=" + subject + "&cc=&bcc=", nothing escaped; the address
  // field is used even when empty.
  std::string MailUrl() const;
  // The click operation: the URL to the shell, then OnClick.
  void Click();

  std::function<void(MailLink&)> OnClick;

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  platform::Platform& platform_;
  platform::CursorTable& cursors_;
  // Owned by the label (its Qt child).
  platform::FixedTextColor* textColor_ = nullptr;
  int cursor_ = 0;
  std::string hint_;
  bool showHint_ = false;
  TColor fontColor_ = clBlack;
  bool pressed_ = false;

  std::string mailTo_;
  std::string mailSubject_;
  TColor colorLeave_ = clBlack;
  TColor colorEnter_ = clBlack;
  std::string mailHint_;
};

}  // namespace quillop
