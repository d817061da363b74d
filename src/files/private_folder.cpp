/*
 * Creates a missing folder path from the nearest existing ancestor down, stopping at the first
 * part that fails.
 */
#include "files/private_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

namespace quillop {
namespace {

constexpr mode_t kPrivate = 0700;

bool IsFolder(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool MakePrivateFolders(const std::string& folder) {
  const std::filesystem::path path(folder);
  if (path.empty() || IsFolder(path)) return true;
  const std::filesystem::path parent = path.parent_path();
  // A relative name such as "a" ends the recursion at its empty parent, which counts as present.
  if (parent != path && !MakePrivateFolders(parent.string())) return false;
  if (::mkdir(path.c_str(), kPrivate) == 0) return true;
  // Made by someone else in the meantime: as good as made here.
  if (errno == EEXIST && IsFolder(path)) return true;
  // Something other than a folder holds the name, which EEXIST alone would not tell the caller.
  if (errno == EEXIST) errno = ENOTDIR;
  return false;
}

}  // namespace quillop
