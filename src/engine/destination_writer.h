#pragma once
// Where a pick writes the expanded template. A regular file of this user's own, with no other
// name, in a folder that takes new files, is replaced whole: the template goes to a new file
// beside it that is renamed over it once complete, so a full disk or any other write error
// leaves the previous destination as it was. Anything else is emptied and written in place:
// a device or a FIFO; a name that stands for someone's open descriptor (/dev/stdout,
// /dev/fd/N); a file with other hard links or of another owner, which a replacement would
// part from its other names or take over; a file in a folder that takes no new files.

#include <optional>

#include "engine/output_file.h"
#include "settings/whole_file.h"

namespace quillop {

class DestinationWriter {
 public:
  // destination: opened with OutputFile::OpenKeeping and checked. Throws IoError.
  explicit DestinationWriter(OutputFile& destination);

  OutputFile& Out() { return replacement_ ? *out_ : destination_; }

  // Completes the write and closes the destination. Throws IoError.
  void Finish();

  // After an error: what could be written stays, without further errors being raised.
  void KeepWhatWasWritten() noexcept;

 private:
  OutputFile& destination_;
  std::optional<FileReplacement> replacement_;
  std::optional<OutputFile> out_;  // writes to the replacement's new file
};

}  // namespace quillop
