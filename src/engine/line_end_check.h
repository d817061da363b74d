#pragma once
// Whether a text file ends its lines with LF alone. By the line rules such a file is one long
// line, which surprises whoever made it on this platform; the windows and quillop-pick say so.

#include <string>

#include "files/input_file.h"

namespace quillop {

// True when the regular file at path holds an LF and no CR before its end or its first Ctrl-Z
// (what follows a Ctrl-Z is never read). False for anything else, also for a file that cannot
// be opened or read, and for devices and FIFOs, which cannot be read twice. Read within bounds;
// what bounds.atEachStep throws goes to the caller.
bool HasOnlyLfLineEnds(const std::string& path, const ReadBounds& bounds = {});

}  // namespace quillop
