#pragma once
// The files of a tagline collection: the file named, or the tagline files of the folder named.

#include <optional>
#include <string>
#include <vector>

#include "files/file_identity.h"

namespace quillop {

struct CollectionFiles {
  bool folder = false;
  // In name order for a folder.
  std::vector<std::string> paths;
  // Of a folder, each file's identity as the listing found it.
  std::vector<FileIdentity> identities;
};

// A file stands for itself, whatever it is (opening it tells whether it can be read). A folder
// gives every regular file in it that is not hidden, not a backup (ending in "~") and not a
// fortune index (".dat"), each file once however many links to it the folder holds. Nothing,
// with errno telling why, for a folder that cannot be read.
std::optional<CollectionFiles> ListCollectionFiles(const std::string& path);

// Whether path names a folder (following links).
bool IsFolder(const std::string& path);

}  // namespace quillop
