/*
 * Opens a connection just for the question and closes it again.
 */
#include "platform/x11/display.h"

#include "platform/x11/xcb_connection.h"

namespace quillop::platform {

bool X11DisplayReachable() { return xcb::Connection().Ok(); }

}  // namespace quillop::platform
