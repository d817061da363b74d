#pragma once
// A window list with no windows: other copies of the program are never found, and every
// operation on a window fails.

#include "platform/windows.h"

namespace quillop::platform {

class NullWindows final : public Windows {
 public:
  void EnumWindows(const std::function<bool(WindowHandle)>&) override {}
  int GetClassName(WindowHandle, char* buffer, int size) override { return Empty(buffer, size); }
  int GetWindowText(WindowHandle, char* buffer, int size) override { return Empty(buffer, size); }
  WindowHandle GetLastActivePopup(WindowHandle) override { return 0; }
  bool BringWindowToTop(WindowHandle) override { return false; }
  bool IsIconic(WindowHandle) override { return false; }
  bool ShowWindow(WindowHandle, int) override { return false; }
  bool SetForegroundWindow(WindowHandle) override { return false; }

 private:
  static int Empty(char* buffer, int size) {
    if (buffer && size > 0) buffer[0] = '\0';
    return 0;
  }
};

}  // namespace quillop::platform
