#include "settings/settings_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "settings/whole_file.h"

namespace quillop {

SettingsLock::SettingsLock(const std::string& settingsFile) {
  const std::optional<std::string> target = ResolveFileLinks(settingsFile);
  if (!target) return;
  const std::filesystem::path folder = std::filesystem::path(*target).parent_path();
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

SettingsLock::~SettingsLock() {
  // Closing the only descriptor of the open folder gives the lock back.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace quillop
