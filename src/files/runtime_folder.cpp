/*
 * Tries up to two candidate folders in order, creating each if missing and then checking its owner
 * and mode through one open descriptor.
 */
#include "files/runtime_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/unique_fd.h"

namespace quillop {
namespace {

constexpr mode_t kPrivate = 0700;

// The checks look at the folder opened, not at the name again: the name may change meanwhile.
bool UsableFolder(const std::string& folder) {
  // Anything that already has the name passes here; the open and the checks after it decide
  // whether it will do.
  if (::mkdir(folder.c_str(), kPrivate) != 0 && errno != EEXIST) return false;
  const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.valid()) return false;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return false;
  // The mask picks the group and other bits: 0750 leaves 050, so the mode is reset to 0700, while
  // 0700 leaves 0 and stays.
  return (info.st_mode & 077) == 0 || ::fchmod(fd.get(), kPrivate) == 0;
}

}  // namespace

std::optional<std::string> PrivateRuntimeFolder(const char* runtimeDir, const std::string& tmpDir,
                                                std::string_view program) {
  if (runtimeDir && runtimeDir[0] == '/') {
    std::string folder = std::string(runtimeDir) + "/" + std::string(program);
    if (UsableFolder(folder)) return folder;
  }
  std::string folder = tmpDir + "/" + std::string(program) + "-" + std::to_string(::geteuid());
  if (UsableFolder(folder)) return folder;
  return std::nullopt;
}

}  // namespace quillop
