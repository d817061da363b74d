#pragma once
// The copies of this program on the X display, found and activated on a connection of our
// own.
//
// Candidates are the children of the root that carry a WM_CLASS, mapped or not (a reparenting
// window manager's frames carry none and are skipped). A window's class name is the class part
// of WM_CLASS, its title _NET_WM_NAME, else WM_NAME, both as the bytes they hold. Bringing a
// copy forward raises its window, asks the window manager to activate it and sends the copy
// our activation message (see activation_filter.h), so it can un-minimise, show and raise its
// own windows even without a window manager. What the program has just set on its own
// windows through Qt is seen at once.

#include <xcb/xcb.h>

#include <string>
#include <vector>

#include "platform/windows.h"
#include "platform/x11/xcb_connection.h"

namespace quillop::platform {

class X11Windows final : public Windows {
 public:
  // applicationWindow: this copy's application window, whose class name and title the copies
  // share. Connects to the display named, or to $DISPLAY for nullptr. Without a display no
  // copy is found and nothing is brought forward.
  explicit X11Windows(WindowId applicationWindow, const char* displayName = nullptr);

  bool Connected() const { return connection_.Ok(); }

  std::vector<ProgramCopy> ProgramCopies() override;
  void BringForward(WindowId window) override;

 private:
  struct Names {
    std::string className;
    std::string title;
  };
  // Root children with a WM_CLASS, topmost first.
  std::vector<xcb_window_t> TopLevelWindows();
  Names NamesOf(xcb_window_t window);
  void Raise(xcb_window_t window);
  void Activate(xcb_window_t window);

  xcb::Connection connection_;
  xcb_window_t applicationWindow_ = XCB_WINDOW_NONE;
  xcb_atom_t netWmName_ = XCB_ATOM_NONE;
  xcb_atom_t netActiveWindow_ = XCB_ATOM_NONE;
  xcb_atom_t activate_ = XCB_ATOM_NONE;
};

}  // namespace quillop::platform
