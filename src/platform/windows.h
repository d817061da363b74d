#pragma once
// Top-level windows of every program on the display (EnumWindows and friends).

#include <functional>

#include "platform/handles.h"

namespace quillop::platform {

class Windows {
 public:
  Windows() = default;
  Windows(const Windows&) = delete;
  Windows& operator=(const Windows&) = delete;
  virtual ~Windows() = default;

  // Calls visit for each top-level window, hidden ones included, while it returns true.
  virtual void EnumWindows(const std::function<bool(WindowHandle)>& visit) = 0;
  // Copy at most size - 1 bytes and a NUL into buffer; return the number of bytes copied
  // (0 when there is none or on failure).
  virtual int GetClassName(WindowHandle window, char* buffer, int size) = 0;
  virtual int GetWindowText(WindowHandle window, char* buffer, int size) = 0;
  virtual WindowHandle GetLastActivePopup(WindowHandle window) = 0;
  virtual bool BringWindowToTop(WindowHandle window) = 0;
  virtual bool IsIconic(WindowHandle window) = 0;
  virtual bool ShowWindow(WindowHandle window, int command) = 0;
  virtual bool SetForegroundWindow(WindowHandle window) = 0;
};

}  // namespace quillop::platform
