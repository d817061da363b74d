#pragma once
// What the program last wrote into each destination, kept in a state file beside the pick
// memories, so that a file the user wrote (a signature of their own) is told apart from one the
// program may replace. A destination counts as the program's while its text is the text the
// program left there: its size and a hash of its bytes, by the path the destination resolves
// to. Text rather than the file's identity, since every replacement makes a new inode and
// tools that copy or sync files keep the text but not the inode or the times.

#include <optional>
#include <string>

#include "files/io_error.h"

namespace quillop {

// The record beside the pick memory at pickMemoryFile: where a program with no state folder of
// the user's keeps it (settings_place.h: WrittenRecordFileFor).
std::string WrittenRecordBeside(const std::string& pickMemoryFile);

// True for an existing regular file, not empty, that does not hold the text last recorded for
// it at recordFile: text of the user's that replacing it would lose. A FIFO, a device, a
// missing or an empty file is never foreign.
bool HoldsForeignText(const std::string& destination, const std::string& recordFile);

// Records the text destination holds now as the program's. Only helps: a failure comes back
// for the caller to tell, and leaves the destination foreign.
std::optional<IoError> RecordWrittenText(const std::string& destination,
                                         const std::string& recordFile);

}  // namespace quillop
