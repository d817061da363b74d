/*
 * Follows the symbolic links at the end of a path one hop at a time, so that each link's folder
 * and owner can be checked before its target is read.
 */
#include "files/file_links.h"

#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace quillop {

namespace {

bool OnProc(const std::string& folder) {
  struct statfs where {};
  return ::statfs(folder.c_str(), &where) == 0 && where.f_type == PROC_SUPER_MAGIC;
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? std::string(".") : folder;
}

bool ForeignInSharedFolder(const struct stat& entry, const std::string& folder) {
  struct stat where {};
  if (::stat(folder.c_str(), &where) != 0) return false;
  const bool shared = (where.st_mode & S_ISVTX) && (where.st_mode & S_IWOTH);
  // The folder's owner is accepted besides this user, so root's links in a root-owned /tmp are
  // still followed.
  return shared && entry.st_uid != ::geteuid() && entry.st_uid != where.st_uid;
}

std::optional<ResolvedName> ResolveFileLinks(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path current(path);
  // The bound ends a loop of links: after 40 hops the result is ELOOP.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat link {};
    if (::lstat(current.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
      return ResolvedName{current.string()};
    }
    const std::string folder = FolderOf(current.string());
    if (OnProc(folder)) return ResolvedName{path, true};
    if (ForeignInSharedFolder(link, folder)) return ResolvedName{current.string(), false, true};
    std::error_code error;
    const fs::path target = fs::read_symlink(current, error);
    if (error) {
      // The filesystem library reports through error, while callers expect errno.
      errno = error.value();
      return std::nullopt;
    }
    // A relative target counts from the link's own folder: /a/b pointing to ../c becomes /a/../c.
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  errno = ELOOP;
  return std::nullopt;
}

}  // namespace quillop
