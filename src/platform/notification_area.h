#pragma once
// The notification area (Shell_NotifyIconA). One icon per (hWnd, uID); mouse activity over
// it is posted to hWnd as uCallbackMessage with LParam = the mouse message number
// (WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONUP) and WParam = uID.

#include <array>
#include <cstdint>

#include "platform/handles.h"

namespace quillop::platform {

enum class NotifyOp : std::uint32_t { Add = 0, Modify = 1, Delete = 2 };

inline constexpr std::uint32_t NIF_MESSAGE = 1;
inline constexpr std::uint32_t NIF_ICON = 2;
inline constexpr std::uint32_t NIF_TIP = 4;

struct NotifyIconData {
  std::uint32_t cbSize = 88;
  WindowHandle hWnd = 0;
  std::uint32_t uID = 0;
  std::uint32_t uFlags = 0;
  std::uint32_t uCallbackMessage = 0;
  // The address of a live QIcon for the duration of the call (see TIcon), 0 for none.
  IconHandle hIcon = 0;
  std::array<char, 64> szTip{};  // NUL-terminated bytes
};

class NotificationArea {
 public:
  NotificationArea() = default;
  NotificationArea(const NotificationArea&) = delete;
  NotificationArea& operator=(const NotificationArea&) = delete;
  virtual ~NotificationArea() = default;

  // True on success.
  virtual bool ShellNotifyIcon(NotifyOp op, const NotifyIconData& data) = 0;
};

}  // namespace quillop::platform
