#pragma once
// Whether an XEmbed tray runs on the display: it owns the tray selection of the screen.

namespace quillop::platform::xcb {

// False when no tray owns the selection, or the program does not run on xcb.
bool EmbeddingTrayPresent();

}  // namespace quillop::platform::xcb
