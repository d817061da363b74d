#pragma once
// A QMenu shown as the tray icon's popup menu.

#include "platform/popup_menu.h"

class QMenu;

namespace quillop {

class QtPopupMenu final : public platform::PopupMenu {
 public:
  // menu must outlive the adaptor.
  explicit QtPopupMenu(QMenu& menu) : menu_(menu) {}

  // Runs the menu modally at (x, y); a chosen item's handler has run when this returns.
  void Popup(int x, int y) override;

 private:
  QMenu& menu_;
};

}  // namespace quillop
