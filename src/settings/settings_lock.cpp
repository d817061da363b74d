#include "settings/settings_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>

#include "files/file_links.h"

namespace quillop {
namespace {

constexpr std::chrono::milliseconds kRetry(5);

}  // namespace

SettingsLock::SettingsLock(const std::string& settingsFile, std::chrono::milliseconds longestWait) {
  const std::optional<ResolvedName> target = ResolveFileLinks(settingsFile);
  if (!target) return;
  const int fd = ::open(FolderOf(target->path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // A bounded wait: a save normally takes a fraction of a second, and a folder someone keeps
  // locked must not freeze the program at exit; the save then goes on without the lock.
  for (auto waited = std::chrono::milliseconds(0); waited < longestWait; waited += kRetry) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    std::this_thread::sleep_for(kRetry);
  }
  ::close(fd);
}

SettingsLock::~SettingsLock() {
  // Closing the only descriptor of the open folder gives the lock back.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace quillop
