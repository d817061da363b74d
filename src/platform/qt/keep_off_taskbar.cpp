/*
 * Asks an X11 window manager to leave a window out of the taskbar and the pager, by adding two
 * atoms to the window's _NET_WM_STATE property. The atoms are looked up by name, those already in
 * the property are dropped, and the rest are appended, which leaves the window's other states
 * alone.
 */
#include "platform/qt/keep_off_taskbar.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace quillop::platform {
namespace {

// Waits for the server's answer. The reply is the caller's to free, with free() and not delete.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

}  // namespace

void KeepOffTaskbar(QWidget& window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return;
  xcb_connection_t* connection = x11->connection();
  if (!connection) return;  // another platform (offscreen, wayland) runs the windows
  // winId() creates the native window if there is none yet, so the property can be set before the
  // first show.
  const auto id = static_cast<xcb_window_t>(window.winId());
  const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
  const std::array<xcb_atom_t, 2> values = {Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                            Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
  if (state == XCB_ATOM_NONE || values[0] == XCB_ATOM_NONE || values[1] == XCB_ATOM_NONE) return;
  // Only what is missing is appended, so calling this before every show never piles up
  // states; Qt merges what it finds here with its own states when it maps the window.
  std::vector<xcb_atom_t> missing(values.begin(), values.end());
  // The length counts 32-bit units, so this reads up to 64 atoms.
  const xcb_get_property_cookie_t cookie =
      xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 64);
  const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> present(
      xcb_get_property_reply(connection, cookie, nullptr), &std::free);
  // A window without the property answers with format 0, and both atoms then stay missing.
  if (present && present->format == 32) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(present.get()));
    // The length is in bytes, four to an atom: 12 bytes are 3 atoms.
    const int count = xcb_get_property_value_length(present.get()) / 4;
    std::erase_if(
        missing, [&](xcb_atom_t a) { return std::find(atoms, atoms + count, a) != atoms + count; });
  }
  if (missing.empty()) return;
  xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(missing.size()), missing.data());
  // xcb buffers its requests; without the flush the change could still be waiting here when the
  // window is shown.
  xcb_flush(connection);
}

}  // namespace quillop::platform
