#pragma once
// The one way every file of the user's is written anew: the destination of a pick, the
// tagline file saved by the editor, the template saved from the Source tab and the settings.
// Whatever happens (a full disk, a read error on an input, a kill at any moment), the file
// holds either its old text or its new text, whole:
//
// - A regular file of this user's own with no other name, in a folder that takes new files,
//   is replaced: the new bytes go to a temporary file beside it (created with O_EXCL and a
//   mode no wider than the file's, given the file's group, mode, ACL and extended
//   attributes), which is flushed to disk and renamed over it. Without Commit the temporary
//   file goes and the file stays as it was.
// - Where a replacement would lose something (other hard links, another owner, metadata
//   that cannot be given to a new file, a folder that takes no new files) the file is
//   rewritten in place, but only once the new bytes are complete: they are gathered in
//   memory first; the old text is copied beside the file (when the folder takes new files)
//   and flushed before the first byte is overwritten, and removed once the new text is on
//   disk. A kill in between leaves that copy, named ".<name>.quillop-backup-<hex>"; an error
//   writes the old text back.
// - A device, a FIFO or a name that stands for someone's open descriptor (/dev/stdout,
//   /dev/fd/N) is written straight through: there is nothing to keep.
// Temporary files that a killed writer left behind are removed by the next write into their
// folder. In a world-writable sticky folder (/tmp) links and files of other users are refused.

#include <memory>
#include <optional>
#include <string>

#include "files/file_identity.h"
#include "files/output_file.h"

namespace quillop {

class FileRewrite {
 public:
  enum class Method { kReplace, kInPlace, kStream };

  // Prepares a rewrite of path (symbolic links followed to the file they name). Empty, with
  // errno set, when the file cannot be written or created (a read-only file, a missing or
  // closed folder, a FIFO with no reader, a folder at that name). Throws IoError when the
  // name is refused: another user's link or file in a world-writable sticky folder.
  static std::optional<FileRewrite> Open(const std::string& path);

  FileRewrite(FileRewrite&&) noexcept;
  FileRewrite& operator=(FileRewrite&&) noexcept;
  FileRewrite(const FileRewrite&) = delete;
  FileRewrite& operator=(const FileRewrite&) = delete;
  // Without Commit the file keeps its old text (a stream keeps what was written).
  ~FileRewrite();

  Method HowWritten() const;
  // The file the name denotes now, when there is one, so that a caller can tell it from the
  // files it reads.
  const std::optional<FileIdentity>& Existing() const;

  // Where the new bytes go. Throws IoError on write errors.
  OutputFile& Out();

  // Makes the new bytes the file's text and flushes them to disk. Throws IoError; the file
  // then holds its old text.
  void Commit();

  class State;

 private:
  explicit FileRewrite(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace quillop
