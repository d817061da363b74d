#pragma once
// Whole-file reads, and whole-file replacements that never leave a torn file behind.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quillop {

class TemporaryFile;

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

// Writes bytes to a new file beside path, flushes it to disk and renames it over path. The new
// file keeps the permission bits of the old one; an old file that may not be written is left
// alone, as a write in place would. On failure returns false; the old file is then
// untouched and the temporary file is gone. Only a writable file in a folder that takes no new
// files is rewritten in place.
bool ReplaceWholeFile(const std::string& path, std::string_view bytes);

// A whole-file replacement written piece by piece: the bytes go to a new file beside target
// (links already followed), which takes the permission bits of the old file; Commit flushes
// it to disk and renames it over target. Without Commit the new file is removed again and
// target stays as it was. On failure errno tells why.
class FileReplacement {
 public:
  explicit FileReplacement(const std::string& target);
  FileReplacement(FileReplacement&&) noexcept;
  FileReplacement& operator=(FileReplacement&&) noexcept;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement();

  // False when the new file could not be made.
  bool Valid() const;
  // Where the bytes go; owned by this object.
  int Descriptor() const;
  bool Commit();

 private:
  std::string target_;
  std::string folder_;
  std::unique_ptr<TemporaryFile> temporary_;
};

}  // namespace quillop
