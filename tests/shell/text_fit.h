#pragma once
// Whether every text of a window shows whole: the room each control gives its text against what
// the text needs in the control's own font, to the fraction of a pixel.

class QWidget;

namespace quillop::testing {

// Where QT_SCALE_FACTOR is set, that the window is drawn at that scale. Qt reads it once, when
// the application object is made, so a test cannot change it for itself.
void ExpectDrawnAtTheRequestedScale(const QWidget& window);

// Fails the running test once for each text shown in the window or its children that its
// control cuts: labels, buttons, check boxes, tab captions, combo box items, menu bar and menu
// items.
void ExpectNoTextClipped(QWidget& window);

}  // namespace quillop::testing
