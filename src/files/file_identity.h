#pragma once
// Which file an open descriptor denotes, so that two names for one file (another spelling,
// a symbolic or a hard link) are recognised as the same file, and whether a file is still
// as it was when it was last looked at.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>

namespace quillop {

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool regular = false;
  std::int64_t size = 0;
  std::int64_t modifiedNanoseconds = 0;
  // Set anew by every change to the file; unlike the modification time no program can set it
  // back, so a rewrite that restores the old time and size is still seen.
  std::int64_t changedNanoseconds = 0;
  std::uint64_t links = 0;
  uid_t owner = 0;

  bool SameFileAs(const FileIdentity& other) const {
    return device == other.device && inode == other.inode;
  }
  bool UnchangedFrom(const FileIdentity& other) const {
    return SameFileAs(other) && regular && other.regular && size == other.size &&
           modifiedNanoseconds == other.modifiedNanoseconds &&
           changedNanoseconds == other.changedNanoseconds;
  }
};

// Identity of an open descriptor; throws IoError (naming path) when fstat fails.
FileIdentity IdentityOf(int fd, const char* path);
// Identity from what stat or fstat told.
FileIdentity IdentityOf(const struct stat& status);

}  // namespace quillop
