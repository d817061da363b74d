/*
 * Condenses what stat reports into a FileIdentity; the descriptor overload runs fstat and passes
 * its result on.
 */
#include "files/file_identity.h"

#include <sys/stat.h>

#include <cerrno>

#include "files/io_error.h"

namespace quillop {

FileIdentity IdentityOf(const struct stat& status) {
  // Joins seconds and nanoseconds into one integer, so times compare with a single test: 2 s and 5
  // ns become 2000000005.
  const auto nanoseconds = [](const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
  };
  return FileIdentity{status.st_dev,
                      status.st_ino,
                      S_ISREG(status.st_mode),
                      static_cast<std::int64_t>(status.st_size),
                      nanoseconds(status.st_mtim),
                      nanoseconds(status.st_ctim),
                      static_cast<std::uint64_t>(status.st_nlink),
                      status.st_uid};
}

FileIdentity IdentityOf(int fd, const char* path) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw MakeIoError("Cannot examine", path, errno);
  return IdentityOf(info);
}

}  // namespace quillop
