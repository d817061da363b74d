#pragma once
// Whether every text of a window shows whole: the room each control gives its text against what
// the text needs in the control's own font, to the fraction of a pixel.

class QWidget;

namespace quillop::testing {

// The scale factor this process was started with (QT_SCALE_FACTOR; 1 without it). Qt reads it
// once, when the application object is made, so a test cannot change it for itself.
double ProcessScaleFactor();

// Fails the running test once for each text of the window or of its children that its control
// cuts: labels, buttons, check boxes, tab captions, combo box items, menu bar and menu items.
void ExpectNoTextClipped(QWidget& window);

}  // namespace quillop::testing
