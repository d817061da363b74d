/*
 * Copies a file's bytes into a new file beside it: KeepOldText opens the source and chooses names
 * and mode, while WriteNewFile creates the copy and calls back into CopyBytes to fill it.
 */
#include "files/kept_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "files/unique_fd.h"

namespace quillop {
namespace {

// A false return leaves errno for WriteNewFile to record.
bool CopyBytes(int from, int to) {
  char buffer[65536];
  off_t offset = 0;
  for (;;) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (!WriteAllAt(to, std::string_view(buffer, static_cast<std::size_t>(n)), offset)) {
      return false;
    }
    offset += n;
  }
}

}  // namespace

NewFile KeepOldText(const std::string& path) {
  UniqueFd from;
  do {
    from = UniqueFd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  } while (!from.valid() && errno == EINTR);
  struct stat info {};
  if (!from.valid() || ::fstat(from.get(), &info) != 0) {
    return NewFile{false, path, errno};
  }
  const std::string copy = path + ".before-quillop";
  // For "a.txt", n = 0 gives "a.txt.before-quillop" and n = 2 "a.txt.before-quillop.2"; the mask
  // drops the file type bits from st_mode.
  return WriteNewFile([&copy](int n) { return n == 0 ? copy : copy + "." + std::to_string(n); },
                      info.st_mode & 07777, [&from](int to) { return CopyBytes(from.get(), to); });
}

}  // namespace quillop
