#pragma once
// The xcb connection of the running Qt application, when it runs on xcb.

#include <xcb/xcb.h>

namespace quillop::platform::xcb {

// Null when there is no QGuiApplication or it does not run on xcb.
xcb_connection_t* QtConnection();

}  // namespace quillop::platform::xcb
