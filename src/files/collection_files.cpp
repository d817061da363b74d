/*
 * Turns a path into the list of files to read. A path that is no folder comes back as the only
 * entry, unexamined; a folder's names are filtered, then sorted, and only then looked up, so the
 * result does not depend on the order in which readdir gives them.
 */
#include "files/collection_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <set>
#include <string_view>
#include <utility>

namespace quillop {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

bool Wanted(std::string_view name) {
  return !name.empty() && name.front() != '.' && name.back() != '~' && !name.ends_with(".dat");
}

}  // namespace

bool IsFolder(const std::string& path) {
  struct stat status = {};
  return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::optional<CollectionFiles> ListCollectionFiles(const std::string& path) {
  if (!IsFolder(path)) return CollectionFiles{false, {path}, {}};
  CollectionFiles files{true, {}, {}};
  const std::unique_ptr<DIR, DirCloser> dir(::opendir(path.c_str()));
  if (!dir) return std::nullopt;
  const std::string prefix = path.ends_with('/') ? path : path + '/';
  std::vector<std::string> names;
  // readdir returns null both at the end and on an error; only errno, cleared beforehand, tells
  // the two apart after the loop.
  errno = 0;
  while (const dirent* entry = ::readdir(dir.get())) {
    if (Wanted(entry->d_name)) names.emplace_back(entry->d_name);
  }
  if (errno != 0) return std::nullopt;
  std::sort(names.begin(), names.end());
  // A file reached by several names (Debian links each fortune file as name.u8) counts once,
  // under its first name.
  std::set<std::pair<dev_t, ino_t>> seen;
  for (const std::string& name : names) {
    std::string member = prefix + name;
    struct stat status = {};
    // stat follows links, so a link to a regular file counts; a subfolder or dangling link is
    // skipped without failing the listing.
    if (::stat(member.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    if (!seen.emplace(status.st_dev, status.st_ino).second) continue;
    files.paths.push_back(std::move(member));
    files.identities.push_back(IdentityOf(status));
  }
  return files;
}

}  // namespace quillop
