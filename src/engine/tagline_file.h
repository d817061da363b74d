#pragma once
// The taglines of a tagline file: its non-empty lines, read from where the reader stands.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/line_reader.h"
#include "files/file_identity.h"
#include "files/io_error.h"

namespace quillop {

// How many taglines the rest of the file holds.
std::int64_t CountTaglines(LineReader& reader);

// Appends taglines in file order while entries holds fewer than cap, then reads the rest of
// the file and passes over it. Each line is moved into the list, so a list holds its
// taglines once, never a second copy of a long one.
void CollectTaglines(LineReader& reader, std::size_t cap, std::vector<std::string>& entries);

// The k-th tagline (k from 1), or nothing when the file holds fewer than k.
std::optional<std::string> ReadTagline(LineReader& reader, std::uint64_t k);

// The count of a whole tagline file, with the positions that the counting passed noted
// every `spacing` bytes or so. A second reading of the unchanged file starts at the last
// position before the tagline it wants instead of at the start: a random pick then costs
// about one reading of the file instead of one and a half.
struct TaglineIndex {
  static constexpr std::uint64_t kDefaultSpacing = 16 * 1024 * 1024;

  std::int64_t count = 0;
  FileIdentity file;
  LineEnds ends = LineEnds::kCrLf;  // the line ends the file was counted with (never kFile)
  std::vector<LinePosition> positions;
};

// Counts from the start of the file; notes positions only for a regular file.
TaglineIndex IndexTaglines(LineReader& reader, const FileIdentity& file,
                           std::uint64_t spacing = TaglineIndex::kDefaultSpacing);

// The k-th tagline, read from the start or, where file is unchanged since the index was
// made and the reader takes the same line ends, from the best position noted in it.
std::optional<std::string> ReadTagline(LineReader& reader, std::uint64_t k,
                                       const FileIdentity& file, const TaglineIndex& index);

// The taglines in the file at path; nothing when it cannot be opened, with errno telling why
// (as for opened false below). Throws IoError, and
// what bounds.atEachStep throws. The functions below read within bounds too.
std::optional<std::int64_t> CountTaglinesIn(const std::string& path,
                                            LineEnds ends = LineEnds::kFile,
                                            const ReadBounds& bounds = {});
std::optional<TaglineIndex> IndexTaglinesIn(const std::string& path,
                                            LineEnds ends = LineEnds::kFile,
                                            const ReadBounds& bounds = {});

// The first cap taglines of the file at path, for a list to choose from.
struct TaglineList {
  bool opened = false;
  std::vector<std::string> entries;
  // A read error that ended the reading; entries hold what was read before it, which the
  // list shows before the error is reported.
  std::optional<IoError> error;
};
TaglineList ReadTaglineList(const std::string& path, std::size_t cap,
                            LineEnds ends = LineEnds::kFile, const ReadBounds& bounds = {});

struct TaglineLookup {
  bool opened = false;
  std::optional<std::string> tagline;  // empty when the file holds fewer than k
};
// Read with the line ends the index was made with.
TaglineLookup ReadTaglineIn(const std::string& path, std::uint64_t k, const TaglineIndex& index,
                            const ReadBounds& bounds = {});

}  // namespace quillop
