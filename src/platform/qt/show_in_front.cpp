/*
 * Clears just the minimised bit, then shows, raises and activates the window in turn.
 */
#include "platform/qt/show_in_front.h"

#include <QWidget>

namespace quillop::platform {

void ShowInFront(QWidget& window) {
  window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
  window.show();
  window.raise();
  window.activateWindow();
}

}  // namespace quillop::platform
