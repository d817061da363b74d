#pragma once
// What screen readers are told about the program's windows, list boxes and links, where Qt's
// own answer misleads: a window made of a plain QWidget reads as a "filler" rather than a frame,
// on Linux a closed list box is named by the item it shows rather than by what it is for, and a
// label that works as a link reads as static text.

class QLabel;

namespace quillop::platform {

// Once the application object exists; calling it again changes nothing.
void InstallAccessibleRoles();

// The label reads as a link, and a screen reader's press on it acts as Space does.
void MarkAsLink(QLabel& label);

}  // namespace quillop::platform
