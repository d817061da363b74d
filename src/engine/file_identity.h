#pragma once
// Which file an open descriptor denotes, so that two names for one file (another spelling,
// a symbolic or a hard link) are recognised as the same file.

#include <sys/types.h>

namespace quillop {

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool regular = false;

  bool SameFileAs(const FileIdentity& other) const {
    return device == other.device && inode == other.inode;
  }
};

// Identity of an open descriptor; throws IoError (naming path) when fstat fails.
FileIdentity IdentityOf(int fd, const char* path);

}  // namespace quillop
