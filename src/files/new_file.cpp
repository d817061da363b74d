#include "files/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/unique_fd.h"

namespace quillop {
namespace {

// Past this many names taken, something else is making them.
constexpr int kMostNames = 1000;

}  // namespace

NewFile WriteNewFile(const std::function<std::string(int)>& nameFor, mode_t mode,
                     const std::function<bool(int fd)>& fill) {
  NewFile file;
  UniqueFd fd;
  for (int n = 0; n < kMostNames; ++n) {
    file.path = nameFor(n);
    // O_EXCL: a name taken meanwhile, by a link too, is never written through.
    do {
      fd = UniqueFd(
          ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode));
    } while (!fd.valid() && errno == EINTR);
    if (fd.valid() || errno != EEXIST) break;
  }
  if (!fd.valid()) {
    file.error = errno;
    return file;
  }
  // The umask took bits from the mode asked for.
  if (::fchmod(fd.get(), mode) != 0 || !fill(fd.get()) || ::fsync(fd.get()) != 0 || !fd.Close()) {
    file.error = errno;
    ::unlink(file.path.c_str());
    return file;
  }
  file.made = true;
  return file;
}

}  // namespace quillop
