#pragma once
// A folder of the user's own, made on first use: each missing folder of the path is created
// with mode 0700 (less what the umask takes), so nobody else may look into what is kept there;
// folders that exist already keep their permissions.

#include <string>

namespace quillop {

// True when the folder exists (made now or before); false with errno set when a part of the
// path cannot be made or is not a folder.
bool MakePrivateFolders(const std::string& folder);

}  // namespace quillop
