#pragma once
// Whole-file reads and writes, and the link resolution that keeps links in place.

#include <optional>
#include <string>
#include <string_view>

namespace quillop {

struct FileBytes {
  enum class Status { kRead, kMissing, kFailed };
  Status status = Status::kMissing;
  std::string bytes;
};

// The complete content of the file; kMissing when no file of that name exists, kFailed when it
// exists but cannot be read.
FileBytes ReadWholeFile(const std::string& path);

// Links that live in /proc (/dev/stdout, /dev/fd/N lead there) stand for a descriptor that
// someone holds open: kRefuse treats them as unresolvable, for callers that must not replace
// such a file.
enum class ProcLinks { kFollow, kRefuse };

// The path with every symbolic link along the final component followed, so that a replacement
// keeps the link; nullopt on a loop or an unreadable link. A link to a missing file resolves to
// that file's name.
std::optional<std::string> ResolveFileLinks(const std::string& path,
                                            ProcLinks procLinks = ProcLinks::kFollow);

// Makes the file hold exactly bytes through a FileRewrite (file_rewrite.h): replaced whole
// where it can be, else rewritten in place with the old text kept safe meanwhile. False with
// errno set when it could not be; the file then holds its old text. A read-only file is left
// alone, as is another user's file or link in a world-writable sticky folder (errno EPERM),
// and anything that is no regular file (a device or FIFO has no text to replace: EINVAL).
bool ReplaceWholeFile(const std::string& path, std::string_view bytes);

}  // namespace quillop
