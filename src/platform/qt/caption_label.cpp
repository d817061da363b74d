#include "platform/qt/caption_label.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

namespace quillop::platform {
namespace {

// Watches the label; a left click on it clicks the button.
class ClickThrough final : public QObject {
 public:
  ClickThrough(QLabel& label, QAbstractButton& button) : QObject(&label), button_(&button) {
    label.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto type = event->type();
    if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) || !button_)
      return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    auto* label = static_cast<QLabel*>(watched);
    if (type == QEvent::MouseButtonRelease && label->rect().contains(mouse->position().toPoint()) &&
        button_->isEnabled()) {
      button_->setFocus(Qt::MouseFocusReason);
      button_->click();
    }
    // Taken, so the press does not go on to the page below.
    return true;
  }

 private:
  QPointer<QAbstractButton> button_;
};

}  // namespace

QString WithoutMnemonic(const QString& text) {
  QString shown;
  shown.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

void SetCaption(QLabel& label, QWidget& control) {
  label.setBuddy(&control);
  // Qt names a button by its own text alone, which these have none of.
  if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
    if (button->accessibleName().isEmpty())
      button->setAccessibleName(WithoutMnemonic(label.text()));
    new ClickThrough(label, *button);
  }
}

}  // namespace quillop::platform
