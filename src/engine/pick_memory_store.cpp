/*
 * Decodes the old bytes into a memory, applies the caller's change to it and returns the encoded
 * whole for ChangeStateFile, with a default memory where decoding fails.
 */
#include "engine/pick_memory_store.h"

#include <utility>

#include "files/pick_memory_file.h"

namespace quillop {

std::optional<IoError> WithPickMemory(const std::string& path,
                                      const std::function<void(PickMemory&)>& change) {
  return ChangeStateFile(path, [&change](std::optional<std::string> old) {
    PickMemory memory;
    if (old) memory = DecodePickMemory(*old).value_or(PickMemory{});
    change(memory);
    return EncodePickMemory(memory);
  });
}

}  // namespace quillop
