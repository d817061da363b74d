#pragma once
// Where a pick writes the expanded template, and the editor the tagline file. A regular file of
// this user's own, with no other name, in a folder that takes new files, is replaced whole: the
// template goes to a new file beside it that is renamed over it once complete, so a full disk or
// any other write error leaves the previous file as it was. Anything else is emptied and written in
// place: a device or a FIFO; a name that stands for someone's open descriptor (/dev/stdout,
// /dev/fd/N); a file with other hard links or of another owner, which a replacement would
// part from its other names or take over; a file in a folder that takes no new files.
// A stream that is already open (the command line's standard output) is written where it
// stands: it is its owner's, who may have written to it before and reports its errors.

#include <optional>

#include "files/output_file.h"
#include "files/whole_file.h"

namespace quillop {

class DestinationWriter {
 public:
  enum class Kind { kFile, kStream };

  // destination: a file opened with OutputFile::OpenKeeping and checked, or a stream that is
  // already open. Throws IoError.
  DestinationWriter(OutputFile& destination, Kind kind);

  OutputFile& Out() { return replacement_ ? *out_ : destination_; }

  // Completes the write and closes the file, or flushes the stream. Throws IoError.
  void Finish();

  // After an error: what could be written to the file stays, without further errors being
  // raised; a stream gets nothing more.
  void KeepWhatWasWritten() noexcept;

 private:
  OutputFile& destination_;
  Kind kind_;
  std::optional<FileReplacement> replacement_;
  std::optional<OutputFile> out_;  // writes to the replacement's new file
};

}  // namespace quillop
