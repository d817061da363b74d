#pragma once
// A popup menu that can be shown at screen coordinates.

namespace quillop::platform {

class PopupMenu {
 public:
  PopupMenu() = default;
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;
  virtual ~PopupMenu() = default;

  // Shows the menu at (x, y) and returns when it has closed (after the chosen item's
  // handler, if any, has run).
  virtual void Popup(int x, int y) = 0;
};

}  // namespace quillop::platform
