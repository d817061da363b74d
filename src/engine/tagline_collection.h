#pragma once
// The taglines of a collection: a tagline file, or every tagline file of a folder, each read
// as one tagline per non-empty line or as fortune cookies (text between lines holding only
// "%", its line breaks kept as %LINE%), of which only those within the limits are picked.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/collection_options.h"
#include "engine/line_ends.h"
#include "files/file_identity.h"
#include "files/input_file.h"
#include "files/io_error.h"

namespace quillop {

// How a file reads by its start, for kAuto: fortune cookies when a line holding only "%"
// stands in its first kFormatLookahead bytes, else lines. Only a regular file is looked at
// (a stream would lose what was read). Throws IoError.
inline constexpr std::size_t kFormatLookahead = 64 * 1024;
TaglineFormat DetectTaglineFormat(InputFile& file);

// Whether a tagline keeps to the limits: its lines (line breaks + 1) and its characters
// (UTF-8 when it is valid UTF-8, else one per byte), the line breaks not counted.
bool FitsLimits(std::string_view tagline, const TaglineLimits& limits);

// Hands each tagline of the file, read in format (kLines or kFortune), to each until each
// returns false. With restart, the file is read once and, should a CR late in it show that it
// was read with the wrong line ends, restart is called and the taglines handed again from the
// first; without, it is looked through for its line ends first. Throws IoError, and what the
// bounds' atEachStep throws.
void ForEachTagline(InputFile& file, TaglineFormat format, LineEnds ends,
                    const std::function<bool(std::string&)>& each,
                    const std::function<void()>& restart = {});

// One file of a counted collection.
struct CollectionMember {
  std::string path;
  TaglineFormat format = TaglineFormat::kLines;  // as read: kLines or kFortune
  FileIdentity identity;
  std::int64_t total = 0;    // taglines in it
  std::int64_t fitting = 0;  // of them, within the limits
  bool fromIndex = false;    // counted by the fortune index beside it, not by reading it
};

// What of one file goes into a collection's stamp: its name, how it is read, and its inode,
// size and time, so that a changed file changes the stamp.
std::string StampOfFile(const std::string& path, TaglineFormat format, const FileIdentity& file);

struct CollectionCount {
  bool opened = false;  // false: the file or folder did not open (errno tells why)
  bool folder = false;
  std::vector<CollectionMember> members;
  std::int64_t total = 0;
  std::int64_t fitting = 0;
  // Changes when a member, its size or time, the format or the limits change.
  std::uint64_t stamp = 0;
};

// Counts the collection at path. A folder member that does not open is left out. Throws
// IoError, and what bounds.atEachStep throws.
CollectionCount CountCollection(const std::string& path, const CollectionOptions& options,
                                LineEnds ends = LineEnds::kFile, const ReadBounds& bounds = {});

struct CollectionLookup {
  bool opened = false;                 // false: the member's file did not open (errno tells why)
  std::string path;                    // the member's file
  std::optional<std::string> tagline;  // empty when the member no longer holds it
};

// The k-th fitting tagline (k from 1) of a counted collection.
CollectionLookup ReadCollectionTagline(const CollectionCount& count, std::uint64_t k,
                                       const TaglineLimits& limits, LineEnds ends = LineEnds::kFile,
                                       const ReadBounds& bounds = {});

// The first cap fitting taglines of the collection at path, for a list to choose from, and the
// files they come from. A plain tagline file is listed as ReadTaglineList does.
struct CollectionList {
  bool opened = false;  // false: the file or folder did not open (errno tells why)
  bool folder = false;
  std::vector<std::string> entries;
  std::vector<std::size_t> memberOf;  // for each entry, its file in paths
  std::vector<std::string> paths;
  std::int64_t total = 0;    // taglines in the collection, counted only for a folder or limits
  std::int64_t fitting = 0;  // of them, within the limits; so counted too
  // A read error that ended the reading; entries hold what was read before it.
  std::optional<IoError> error;
};
CollectionList ReadCollectionList(const std::string& path, const CollectionOptions& options,
                                  std::size_t cap, LineEnds ends = LineEnds::kFile,
                                  const ReadBounds& bounds = {});

// The status of a pick with none of the collection's taglines within the limits.
std::string NoTaglineWithinLimits(const TaglineLimits& limits);

}  // namespace quillop
