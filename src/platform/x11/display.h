#pragma once
// Whether an X display can be reached, asked without Qt (which aborts when it cannot).

namespace quillop::platform {

// The display $DISPLAY names.
bool X11DisplayReachable();

}  // namespace quillop::platform
