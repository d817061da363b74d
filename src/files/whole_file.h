#pragma once
// Whole-file reads and writes.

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

// Makes the file hold exactly bytes through a FileRewrite (file_rewrite.h): replaced whole
// where it can be, else rewritten in place with the old text kept safe meanwhile. False with
// errno set when it could not be; the file then holds its old text. A read-only file is left
// alone, as is another user's file or link in a world-writable sticky folder (errno EPERM),
// and anything that is no regular file (a device or FIFO has no text to replace: EINVAL).
bool ReplaceWholeFile(const std::string& path, std::string_view bytes);

}  // namespace quillop
