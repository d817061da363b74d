/*
 * Passes x and y to QMenu::exec as global screen coordinates.
 */
#include "shell/qt_popup_menu.h"

#include <QMenu>
#include <QPoint>

namespace quillop {

void QtPopupMenu::Popup(int x, int y) { menu_.exec(QPoint(x, y)); }

}  // namespace quillop
