#pragma once
// A copy of a file's old text kept beside it before the file is replaced: "<name>.before-quillop",
// or "<name>.before-quillop.1", ".2", ... when that name is taken. An existing file is never
// replaced, and the copy has the file's permission bits.

#include <string>

#include "files/new_file.h"

namespace quillop {

// Copies path's bytes (links followed) into a new file beside it (new_file.h).
NewFile KeepOldText(const std::string& path);

}  // namespace quillop
