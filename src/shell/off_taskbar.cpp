#include "shell/off_taskbar.h"

#include <QEvent>
#include <QWidget>

#include "platform/x11/keep_off_taskbar.h"

namespace quillop {

OffTaskbar::OffTaskbar(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

bool OffTaskbar::eventFilter(QObject* watched, QEvent* event) {
  // Qt sends the show event before it maps the window, so the state is there when the
  // window manager first looks; a show from the window system (un-minimising) is not a map.
  if (event->type() == QEvent::Show && !event->spontaneous()) {
    platform::KeepOffTaskbar(*static_cast<QWidget*>(watched));
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace quillop
