#pragma once
// Hidden utility windows: one QObject per handle; posted messages travel as posted events, so
// they arrive in order through whatever event loop runs.

#include <QObject>
#include <map>
#include <memory>

#include "platform/application.h"
#include "platform/message_windows.h"

namespace quillop::platform {

class QtMessageWindows final : public MessageWindows {
 public:
  // Exceptions thrown by a procedure go to app's error handler.
  explicit QtMessageWindows(Application& app);
  ~QtMessageWindows() override;

  WindowHandle AllocateHWnd(Procedure procedure) override;
  void DeallocateHWnd(WindowHandle window) override;
  bool PostMessage(WindowHandle window, std::uint32_t msg, std::uintptr_t wParam,
                   std::intptr_t lParam) override;
  std::intptr_t DefWindowProc(WindowHandle window, std::uint32_t msg, std::uintptr_t wParam,
                              std::intptr_t lParam) override;

  class Receiver;

 private:
  Application& app_;
  WindowHandle next_ = 1;
  std::map<WindowHandle, Receiver*> windows_;  // owned; see DeallocateHWnd
};

}  // namespace quillop::platform
