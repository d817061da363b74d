#include "platform/x11/window_class.h"

#include <xcb/xcb.h>

#include <string>

#include "platform/x11/qt_connection.h"
#include "platform/x11/xcb_connection.h"

namespace quillop::platform {

namespace {

bool Write(xcb_connection_t* connection, xcb_window_t window, const std::string& value) {
  auto cookie = xcb_change_property_checked(connection, XCB_PROP_MODE_REPLACE, window,
                                            XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                                            static_cast<std::uint32_t>(value.size()), value.data());
  xcb::Reply<xcb_generic_error_t> error(xcb_request_check(connection, cookie));
  return !error;
}

}  // namespace

bool SetWindowClass(std::uint32_t window, std::string_view instance, std::string_view className) {
  std::string value;
  value.append(instance).push_back('\0');
  value.append(className).push_back('\0');
  // The window's creator may not have flushed its creation yet; on its own connection the
  // requests keep their order.
  if (xcb_connection_t* qt = xcb::QtConnection()) return Write(qt, window, value);
  xcb::Connection own;
  return own.Ok() && Write(own.get(), window, value);
}

}  // namespace quillop::platform
