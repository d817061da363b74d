#pragma once
// A label that names the control beside it: its mnemonic moves the focus there, screen
// readers take it as the control's name, and for a check box a click on it toggles the box,
// as a check box's own text would.

#include <QString>

class QLabel;
class QWidget;

namespace quillop::platform {

void SetCaption(QLabel& label, QWidget& control);

// The text as shown: "&&" is one "&", a single "&" marks the mnemonic and is not shown.
QString WithoutMnemonic(const QString& text);

}  // namespace quillop::platform
