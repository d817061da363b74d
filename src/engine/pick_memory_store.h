#pragma once
// The pick memory (pick_order.h) kept in its state file (files/pick_memory_file.h): changed
// under the file's lock, so that concurrent picks share one round.

#include <functional>
#include <optional>
#include <string>

#include "engine/pick_order.h"
#include "files/io_error.h"

namespace quillop {

// Runs change on the memory stored at path and stores the result whole. A missing, unreadable
// or corrupt file gives a fresh memory; a failure to lock, read or write comes back (the change
// has run all the same).
std::optional<IoError> WithPickMemory(const std::string& path,
                                      const std::function<void(PickMemory&)>& change);

}  // namespace quillop
