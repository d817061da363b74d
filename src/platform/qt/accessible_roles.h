#pragma once
// What screen readers are told about the program's windows and list boxes, where Qt's own
// answer misleads: a window made of a plain QWidget reads as a "filler" rather than a frame, and
// on Linux a closed list box is named by the item it shows rather than by what it is for.

namespace quillop::platform {

// Once the application object exists; calling it again changes nothing.
void InstallAccessibleRoles();

}  // namespace quillop::platform
