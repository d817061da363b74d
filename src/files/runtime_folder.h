#pragma once
// Where the running copies of the program meet: a folder of the user's own that nobody else
// may enter, so that no other user can pose as a copy, or keep one from starting.

#include <optional>
#include <string>
#include <string_view>

namespace quillop {

// The program's folder in runtimeDir ($XDG_RUNTIME_DIR) when that names an absolute path and
// the folder can be used there, else "<program>-<user id>" in tmpDir. A missing folder is
// made with mode 0700. A folder is used only when it is a folder of this user's (a link is
// not followed); one that others may enter is closed to them first. None when neither can be
// used.
std::optional<std::string> PrivateRuntimeFolder(const char* runtimeDir, const std::string& tmpDir,
                                                std::string_view program);

}  // namespace quillop
