/*
 * Builds the identity from fstat on the open descriptor, not from the path, so a name that now
 * leads elsewhere cannot change the answer.
 */
#include "engine/file_identity.h"

#include <sys/stat.h>

#include <cerrno>

#include "engine/io_error.h"

namespace quillop {

FileIdentity IdentityOf(int fd, const char* path) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw MakeIoError("Cannot examine", path, errno);
  return FileIdentity{
      info.st_dev, info.st_ino, S_ISREG(info.st_mode), static_cast<std::int64_t>(info.st_size),
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

}  // namespace quillop
