#pragma once
// Where a file name leads: the symbolic links along its final component, followed so that a
// replacement keeps them, and the links and files that must not be followed or written.

#include <sys/stat.h>

#include <optional>
#include <string>

namespace quillop {

// What a name leads to once the symbolic links along its final component are followed.
struct ResolvedName {
  std::string path;  // the file reached; the name as given when throughProc
  // A link into /proc (/dev/stdout, /dev/fd/N lead there): it stands for a descriptor someone
  // holds open, whose file has no name here to put a new file under. Not followed.
  bool throughProc = false;
  // path is a link that belongs to another user in a world-writable sticky folder (/tmp),
  // where anyone may put a link under a name this user will write. Not followed.
  bool foreignLink = false;
};

// The name with every symbolic link along the final component followed, so that a
// replacement keeps the link; nullopt with errno set on a loop or an unreadable link. A link
// to a missing file resolves to that file's name.
std::optional<ResolvedName> ResolveFileLinks(const std::string& path);

// The folder that holds the final component of path; "." for a bare name.
std::string FolderOf(const std::string& path);

// True when entry (a link or file in folder) belongs to neither this user nor the folder's
// owner, in a world-writable sticky folder.
bool ForeignInSharedFolder(const struct stat& entry, const std::string& folder);

}  // namespace quillop
