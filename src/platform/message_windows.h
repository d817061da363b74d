#pragma once
// Hidden utility windows whose posted messages reach a procedure (AllocateHWnd,
// PostMessageA, DefWindowProcA). Posted messages are delivered in order by the event loop.

#include <functional>

#include "platform/handles.h"

namespace quillop::platform {

class MessageWindows {
 public:
  using Procedure = std::function<void(WindowMessage&)>;

  MessageWindows() = default;
  MessageWindows(const MessageWindows&) = delete;
  MessageWindows& operator=(const MessageWindows&) = delete;
  virtual ~MessageWindows() = default;

  virtual WindowHandle AllocateHWnd(Procedure procedure) = 0;
  // Messages still queued for the window are dropped with it.
  virtual void DeallocateHWnd(WindowHandle window) = 0;
  virtual bool PostMessage(WindowHandle window, std::uint32_t msg, std::uintptr_t wParam,
                           std::intptr_t lParam) = 0;
  virtual std::intptr_t DefWindowProc(WindowHandle window, std::uint32_t msg, std::uintptr_t wParam,
                                      std::intptr_t lParam) = 0;
};

}  // namespace quillop::platform
