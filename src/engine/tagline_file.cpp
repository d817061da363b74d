#include "engine/tagline_file.h"

#include <limits>
#include <utility>

namespace quillop {

namespace {

constexpr std::uint64_t kAll = std::numeric_limits<std::uint64_t>::max();

// Runs read until it ends without the reader changing its line ends under it; read starts
// from the reader's start each time.
template <typename Read>
auto ReadingAgainOnChange(Read&& read) {
  for (;;) {
    try {
      return read();
    } catch (const LineEndsChanged&) {
      // The reader now knows its line ends, so it throws no more.
    }
  }
}

// Reads the k-th tagline when `skipped` taglines lie behind the reader and it stands at
// the start of a line or inside a line that is not the k-th.
std::optional<std::string> ReadTaglineAfter(LineReader& reader, std::uint64_t k,
                                            std::uint64_t skipped) {
  if (k == 0 || skipped >= k) return std::nullopt;
  if (reader.SkipNonEmptyLines(k - 1 - skipped) < k - 1 - skipped) return std::nullopt;
  reader.SkipEmptyLines();
  std::string line;
  if (!reader.ReadLine(line) || line.empty()) return std::nullopt;
  return line;
}

// The last noted position from which the k-th tagline can be reached: fewer than k - 1
// taglines behind it, or exactly k - 1 and the k-th not yet begun.
const LinePosition* StartFor(const TaglineIndex& index, std::uint64_t k) {
  const LinePosition* best = nullptr;
  for (const LinePosition& position : index.positions) {
    const bool usable = position.nonEmptyBefore + 1 < k ||
                        (position.nonEmptyBefore + 1 == k && position.state.atLineStart);
    if (!usable) break;
    best = &position;
  }
  return best;
}

}  // namespace

std::int64_t CountTaglines(LineReader& reader) {
  return ReadingAgainOnChange(
      [&reader] { return static_cast<std::int64_t>(reader.SkipNonEmptyLines(kAll)); });
}

void CollectTaglines(LineReader& reader, std::size_t cap, std::vector<std::string>& entries) {
  const std::size_t before = entries.size();
  ReadingAgainOnChange([&] {
    entries.resize(before);
    std::string line;
    while (entries.size() < cap && reader.ReadLine(line)) {
      if (!line.empty()) entries.push_back(std::move(line));
    }
    reader.SkipNonEmptyLines(kAll);
  });
}

std::optional<std::string> ReadTagline(LineReader& reader, std::uint64_t k) {
  // The tagline goes out when read: a first CR behind it must not find it read by LF.
  reader.DecideLineEnds();
  return ReadTaglineAfter(reader, k, 0);
}

TaglineIndex IndexTaglines(LineReader& reader, const FileIdentity& file, std::uint64_t spacing) {
  TaglineIndex index;
  index.file = file;
  if (!file.regular) {
    index.count = CountTaglines(reader);
  } else {
    index.count = ReadingAgainOnChange([&] {
      index.positions.clear();
      std::uint64_t next = spacing;
      return static_cast<std::int64_t>(
          reader.SkipNonEmptyLines(kAll, [&](const LinePosition& position) {
            if (position.offset < next) return;
            index.positions.push_back(position);
            next = position.offset + spacing;
          }));
    });
  }
  // Known only once the file is read.
  index.ends = reader.Ends();
  return index;
}

std::optional<std::string> ReadTagline(LineReader& reader, std::uint64_t k,
                                       const FileIdentity& file, const TaglineIndex& index) {
  const bool sameText = file.UnchangedFrom(index.file) && reader.Ends() == index.ends;
  const LinePosition* start = sameText ? StartFor(index, k) : nullptr;
  if (start == nullptr) return ReadTagline(reader, k);
  reader.Resume(*start);
  return ReadTaglineAfter(reader, k, start->nonEmptyBefore);
}

std::optional<std::int64_t> CountTaglinesIn(const std::string& path, LineEnds ends,
                                            const ReadBounds& bounds) {
  auto file = InputFile::Open(path, bounds);
  if (!file) return std::nullopt;
  LineReader reader(*file, ends);
  return CountTaglines(reader);
}

TaglineList ReadTaglineList(const std::string& path, std::size_t cap, LineEnds ends,
                            const ReadBounds& bounds) {
  TaglineList list;
  auto file = InputFile::Open(path, bounds);
  if (!file) return list;
  list.opened = true;
  LineReader reader(*file, ends);
  try {
    CollectTaglines(reader, cap, list.entries);
  } catch (const IoError& error) {
    list.error = error;
  }
  return list;
}

std::optional<TaglineIndex> IndexTaglinesIn(const std::string& path, LineEnds ends,
                                            const ReadBounds& bounds) {
  auto file = InputFile::Open(path, bounds);
  if (!file) return std::nullopt;
  LineReader reader(*file, ends);
  return IndexTaglines(reader, file->Identity());
}

TaglineLookup ReadTaglineIn(const std::string& path, std::uint64_t k, const TaglineIndex& index,
                            const ReadBounds& bounds) {
  auto file = InputFile::Open(path, bounds);
  if (!file) return TaglineLookup{};
  LineReader reader(*file, index.ends);
  return TaglineLookup{true, ReadTagline(reader, k, file->Identity(), index)};
}

}  // namespace quillop
