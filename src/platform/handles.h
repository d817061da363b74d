#pragma once
// Handles and message records of the platform layer. A handle is an opaque number; 0 is none.

#include <cstdint>

namespace quillop::platform {

using WindowHandle = std::uintptr_t;
using IconHandle = std::uintptr_t;
using CursorHandle = std::uintptr_t;

struct WindowMessage {
  std::uint32_t Msg = 0;
  std::uintptr_t WParam = 0;
  std::intptr_t LParam = 0;
  std::intptr_t Result = 0;
};

inline constexpr std::uint32_t WM_USER = 0x0400;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x0205;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SW_SHOWDEFAULT = 10;

}  // namespace quillop::platform
