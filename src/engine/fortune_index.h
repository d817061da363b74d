#pragma once
// The index that fortune's strfile writes beside a fortune file (name.dat): a header of five
// big-endian 32-bit numbers (version, count, longest, shortest, flags), the delimiter byte and
// three bytes of padding, then count + 1 offsets, the last of them the text's length. A pick
// never needs one; where a fresh one lies beside the file, its count spares reading the text.

#include <cstdint>
#include <optional>
#include <string>

#include "files/file_identity.h"
#include "files/input_file.h"

namespace quillop {

// The count of cookies that the index beside the fortune file at path gives, when the index
// is whole, uses "%" as its delimiter, is no older than the text, and ends at the text's
// length; else nothing. Throws what bounds.atEachStep throws.
std::optional<std::int64_t> FortuneIndexCount(const std::string& path, const FileIdentity& text,
                                              const ReadBounds& bounds = {});

}  // namespace quillop
