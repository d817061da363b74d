#pragma once
// A small state file that any number of processes change in turn: each change reads the whole
// file, makes its new bytes and replaces it whole, while holding an advisory lock (flock) on
// "<path>.lock" beside it (not on the file itself, which the replacement renames away). The
// folder is made private when it is missing.
//
// The state only helps; it never stops the work it serves. When the lock, the read or the
// write fails, the change still runs (on no old bytes when they could not be read) and the
// failure comes back for the caller to show.

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "files/io_error.h"

namespace quillop {

// How long a change waits for another process's change before it goes on without the lock.
inline constexpr std::chrono::milliseconds kStateLockWait{5000};

// A file larger than this is no state file of ours: it is read as no old bytes.
inline constexpr std::size_t kLongestStateFile = std::size_t{256} << 20;

// Runs change on the file's bytes (nullopt when it is missing, unreadable or too large) and
// makes the file hold what it returns. The first failure, if any.
std::optional<IoError> ChangeStateFile(
    const std::string& path,
    const std::function<std::string(std::optional<std::string> old)>& change,
    std::chrono::milliseconds longestWait = kStateLockWait);

}  // namespace quillop
