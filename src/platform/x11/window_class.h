#pragma once
// WM_CLASS of one of our own windows.

#include <cstdint>
#include <string_view>

namespace quillop::platform {

// Sets the window's WM_CLASS to instance and className. Qt gives every window of a process the
// same WM_CLASS when it creates the native window and does not set it again, so call it after
// winId() and before the window maps. Goes through the application's xcb connection, which
// created the window; false when the request failed or no X display is there.
bool SetWindowClass(std::uint32_t window, std::string_view instance, std::string_view className);

}  // namespace quillop::platform
