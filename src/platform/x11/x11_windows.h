#pragma once
// The top-level windows of every program on the X display, on a connection of our own.
//
// Top-level windows are the children of the root that carry a WM_CLASS, mapped or not (a
// reparenting window manager's frames carry none and are skipped). A window's class name is
// the class part of WM_CLASS, its text _NET_WM_NAME, else WM_NAME, both as the bytes they hold.
// Showing or bringing forward a window of another program asks the window manager to activate
// it and sends the window's owner our activation message (see activation_filter.h), so another
// copy of this program can show its own windows even without a window manager. What the
// program has just set on its own windows through Qt is seen at once.

#include <xcb/xcb.h>

#include <string>

#include "platform/windows.h"
#include "platform/x11/xcb_connection.h"

namespace quillop::platform {

class X11Windows final : public Windows {
 public:
  // Connects to the display named, or to $DISPLAY for nullptr. Without a display every call
  // fails quietly: no windows, no text, false.
  explicit X11Windows(const char* displayName = nullptr);

  bool Connected() const { return connection_.Ok(); }

  void EnumWindows(const std::function<bool(WindowHandle)>& visit) override;
  int GetClassName(WindowHandle window, char* buffer, int size) override;
  int GetWindowText(WindowHandle window, char* buffer, int size) override;
  // The popups of another program are unknown here: the window itself.
  WindowHandle GetLastActivePopup(WindowHandle window) override;
  bool BringWindowToTop(WindowHandle window) override;
  // In the iconic state by WM_STATE, or hidden by _NET_WM_STATE.
  bool IsIconic(WindowHandle window) override;
  // SW_RESTORE, SW_SHOWNORMAL and SW_SHOWDEFAULT activate the window; other commands are not
  // offered for windows of other programs and return false.
  bool ShowWindow(WindowHandle window, int command) override;
  bool SetForegroundWindow(WindowHandle window) override;

 private:
  bool Activate(xcb_window_t window, int command);

  xcb::Connection connection_;
  xcb_atom_t wmState_ = XCB_ATOM_NONE;
  xcb_atom_t netWmName_ = XCB_ATOM_NONE;
  xcb_atom_t netWmState_ = XCB_ATOM_NONE;
  xcb_atom_t netWmStateHidden_ = XCB_ATOM_NONE;
  xcb_atom_t netActiveWindow_ = XCB_ATOM_NONE;
  xcb_atom_t activate_ = XCB_ATOM_NONE;
};

}  // namespace quillop::platform
