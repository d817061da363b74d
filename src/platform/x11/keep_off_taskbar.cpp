#include "platform/x11/keep_off_taskbar.h"

#include <xcb/xcb.h>

#include <QWidget>
#include <algorithm>
#include <array>
#include <vector>

#include "platform/x11/qt_connection.h"
#include "platform/x11/xcb_connection.h"

namespace quillop::platform {

void KeepOffTaskbar(QWidget& window) {
  xcb_connection_t* connection = xcb::QtConnection();
  if (!connection) return;  // another platform (offscreen, wayland) runs the windows
  const auto id = static_cast<xcb_window_t>(window.winId());
  const auto atoms = xcb::InternAtoms(
      connection, {"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
  if (std::find(atoms.begin(), atoms.end(), XCB_ATOM_NONE) != atoms.end()) return;
  const xcb_atom_t state = atoms[0];
  // Only what is missing is appended, so calling this before every show never piles up
  // states; Qt merges what it finds here with its own states when it maps the window.
  std::vector<xcb_atom_t> missing(atoms.begin() + 1, atoms.end());
  if (const auto present = xcb::ReadProperty(connection, id, state, 64 * 4)) {
    const auto items = xcb::Cardinals(*present);
    std::erase_if(missing, [&](xcb_atom_t a) {
      return std::find(items.begin(), items.end(), a) != items.end();
    });
  }
  if (missing.empty()) return;
  xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(missing.size()), missing.data());
  xcb_flush(connection);
}

}  // namespace quillop::platform
