/*
 * Asks the X server, over Qt's connection, who owns the tray selection. Each call asks afresh, so
 * a tray that starts or ends later is noticed.
 */
#include "platform/x11/tray_selection.h"

#include <cstdlib>
#include <memory>

#include "platform/x11/qt_connection.h"
#include "platform/x11/xcb_connection.h"

namespace quillop::platform::xcb {

bool EmbeddingTrayPresent() {
  xcb_connection_t* connection = QtConnection();
  if (!connection) return false;
  // The 0 is the screen number: a tray of screen 0 counts.
  const xcb_atom_t selection = InternAtoms(connection, {"_NET_SYSTEM_TRAY_S0"}).front();
  if (selection == XCB_ATOM_NONE) return false;
  const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection),
                                    nullptr),
      &std::free);
  return reply && reply->owner != XCB_WINDOW_NONE;
}

}  // namespace quillop::platform::xcb
