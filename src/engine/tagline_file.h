#pragma once
// The taglines of a tagline file: its non-empty lines, read from where the reader stands.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/line_reader.h"

namespace quillop {

// How many taglines the rest of the file holds.
std::int64_t CountTaglines(LineReader& reader);

// Appends taglines in file order while entries holds fewer than cap, then reads the rest of
// the file and passes over it.
void CollectTaglines(LineReader& reader, std::size_t cap, std::vector<std::string>& entries);

// The k-th tagline (k from 1), or nothing when the file holds fewer than k.
std::optional<std::string> ReadTagline(LineReader& reader, std::uint64_t k);

// The taglines in the file at path; nothing when it cannot be opened. Throws IoError.
std::optional<std::int64_t> CountTaglinesIn(const std::string& path);

}  // namespace quillop
