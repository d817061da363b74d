#include "files/file_identity.h"

#include <sys/stat.h>

#include <cerrno>

#include "files/io_error.h"

namespace quillop {

FileIdentity IdentityOf(int fd, const char* path) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw MakeIoError("Cannot examine", path, errno);
  const auto nanoseconds = [](const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
  };
  return FileIdentity{info.st_dev,
                      info.st_ino,
                      S_ISREG(info.st_mode),
                      static_cast<std::int64_t>(info.st_size),
                      nanoseconds(info.st_mtim),
                      nanoseconds(info.st_ctim),
                      static_cast<std::uint64_t>(info.st_nlink),
                      info.st_uid};
}

}  // namespace quillop
