#pragma once
// Keeps a top-level window off the taskbar and the pager. Call before the window is first
// shown; does nothing on platforms other than xcb.

class QWidget;

namespace quillop::platform {

void KeepOffTaskbar(QWidget& window);

}  // namespace quillop::platform
