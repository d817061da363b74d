#include "files/pick_memory_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>

#include "files/private_folder.h"
#include "files/unique_fd.h"
#include "files/whole_file.h"

namespace quillop {
namespace {

constexpr std::chrono::milliseconds kRetry(2);

// The lock is given back when the descriptor closes: on return, or when the process dies.
UniqueFd Lock(const std::string& lockPath, std::chrono::milliseconds longestWait) {
  UniqueFd fd;
  do {
    fd = UniqueFd(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  } while (!fd.valid() && errno == EINTR);
  if (!fd.valid()) return fd;
  const auto end = std::chrono::steady_clock::now() + longestWait;
  for (;;) {
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) return fd;
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    if (std::chrono::steady_clock::now() >= end) break;
    std::this_thread::sleep_for(kRetry);
  }
  const int error = errno;
  fd.Reset();
  errno = error;
  return fd;
}

// The file's bytes; nullopt with errno 0 when there are none to use (missing or too large),
// with errno set when it cannot be read.
std::optional<std::string> ReadState(const std::string& path) {
  UniqueFd fd;
  do {
    fd = UniqueFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  } while (!fd.valid() && errno == EINTR);
  if (!fd.valid()) {
    if (errno == ENOENT) errno = 0;
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return std::nullopt;
  // A FIFO or device there would never end or never hold our bytes.
  if (!S_ISREG(info.st_mode)) {
    errno = EINVAL;
    return std::nullopt;
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0) return bytes;
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (bytes.size() + static_cast<std::size_t>(n) > kLongestStateFile) {
      errno = 0;
      return std::nullopt;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

std::optional<IoError> ChangeStateFile(
    const std::string& path,
    const std::function<std::string(std::optional<std::string> old)>& change,
    std::chrono::milliseconds longestWait) {
  std::optional<IoError> failure;
  const auto fail = [&failure](const char* what, const std::string& name, int error) {
    if (!failure) failure = MakeIoError(what, name, error);
  };

  const std::string folder = std::filesystem::path(path).parent_path().string();
  if (!MakePrivateFolders(folder)) fail("Cannot create", folder, errno);

  const std::string lockPath = path + ".lock";
  const UniqueFd lock = Lock(lockPath, longestWait);
  if (!lock.valid()) fail("Cannot lock", lockPath, errno);

  std::optional<std::string> old = ReadState(path);
  if (!old && errno != 0) fail("Cannot read", path, errno);

  // Written even without the lock: a whole replacement cannot tear the file, and at worst
  // another process's change is lost.
  const std::string bytes = change(std::move(old));
  if (!ReplaceWholeFile(path, bytes)) fail("Cannot write", path, errno);
  return failure;
}

}  // namespace quillop
