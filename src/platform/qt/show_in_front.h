#pragma once
// Bringing one of the program's own windows to the front, as a desktop user expects of
// "show": a minimised window comes back, and the window is shown, raised and activated.

class QWidget;

namespace quillop::platform {

// show(), raise() and activateWindow() alone leave a minimised (iconic) window minimised, so
// the minimised state is cleared first; a maximised window stays maximised.
void ShowInFront(QWidget& window);

}  // namespace quillop::platform
