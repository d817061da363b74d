#include "engine/tagline_collection.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/line_reader.h"
#include "engine/tagline_file.h"
#include "engine/text_encoding.h"
#include "files/collection_files.h"

namespace quillop {
namespace {

constexpr std::string_view kLineBreak = "%LINE%";
constexpr std::string_view kCookieEnd = "%";

// Whether a line holding only "%" stands in text, the start of a file (whole: its end counts
// as a line end).
bool HoldsCookieEnd(std::string_view text, bool whole) {
  for (std::size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at + 1)) {
    const bool lineStart = at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r';
    const bool lineEnd =
        at + 1 == text.size() ? whole : (text[at + 1] == '\n' || text[at + 1] == '\r');
    if (lineStart && lineEnd) return true;
  }
  return false;
}

// FNV-1a, over the fields that tell a collection apart.
class StampHash {
 public:
  void Add(std::string_view bytes) {
    for (const char c : bytes) {
      value_ = (value_ ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    Add(static_cast<std::uint64_t>(bytes.size()));
  }
  void Add(std::uint64_t number) {
    for (int i = 0; i < 8; ++i) {
      value_ = (value_ ^ ((number >> (8 * i)) & 0xffU)) * 1099511628211ULL;
    }
  }
  std::uint64_t Value() const { return value_; }

 private:
  std::uint64_t value_ = 14695981039346656037ULL;
};

bool PlainLines(TaglineFormat format, const TaglineLimits& limits) {
  return format == TaglineFormat::kLines && !limits.Any();
}

}  // namespace

TaglineFormat DetectTaglineFormat(InputFile& file) {
  if (!file.Identity().regular) return TaglineFormat::kLines;
  std::string start;
  bool whole = true;
  file.ReadAhead([&](std::string_view piece) {
    start.append(piece.substr(0, kFormatLookahead - start.size()));
    if (start.size() < kFormatLookahead) return true;
    whole = false;
    return false;
  });
  // A Ctrl-Z ends the text.
  if (const std::size_t stop = start.find('\x1a'); stop != std::string::npos) {
    start.resize(stop);
    whole = true;
  }
  return HoldsCookieEnd(start, whole) ? TaglineFormat::kFortune : TaglineFormat::kLines;
}

bool FitsLimits(std::string_view tagline, const TaglineLimits& limits) {
  if (!limits.Any()) return true;
  std::int64_t lines = 1;
  std::string text;
  text.reserve(tagline.size());
  for (std::size_t from = 0;;) {
    const std::size_t at = tagline.find(kLineBreak, from);
    text.append(tagline.substr(from, at - from));
    if (at == std::string_view::npos) break;
    ++lines;
    from = at + kLineBreak.size();
  }
  if (limits.maxLines > 0 && lines > limits.maxLines) return false;
  if (limits.maxLength <= 0) return true;
  const TextEncoding encoding =
      IsValidUtf8(text) ? TextEncoding::kUtf8 : TextEncoding::kWindows1252;
  return CharacterCount(text, encoding) <= static_cast<std::size_t>(limits.maxLength);
}

void ForEachTagline(InputFile& file, TaglineFormat format, LineEnds ends,
                    const std::function<bool(std::string&)>& each) {
  LineReader reader(file, ends);
  // Taglines go out as they are read, so none may be read twice.
  reader.DecideLineEnds();
  std::string line;
  if (format != TaglineFormat::kFortune) {
    while (reader.ReadLine(line)) {
      if (!line.empty() && !each(line)) return;
    }
    return;
  }
  // Empty lines around a cookie's text are dropped, those within it kept.
  std::string cookie;
  std::size_t breaks = 0;
  while (reader.ReadLine(line)) {
    if (line == kCookieEnd) {
      if (!cookie.empty() && !each(cookie)) return;
      cookie.clear();
      breaks = 0;
    } else if (line.empty()) {
      if (!cookie.empty()) ++breaks;
    } else {
      if (!cookie.empty()) {
        for (std::size_t i = 0; i <= breaks; ++i) cookie += kLineBreak;
      }
      breaks = 0;
      cookie += line;
    }
  }
  if (!cookie.empty()) each(cookie);
}

CollectionCount CountCollection(const std::string& path, const CollectionOptions& options,
                                LineEnds ends, const ReadBounds& bounds) {
  CollectionCount count;
  const std::optional<CollectionFiles> files = ListCollectionFiles(path);
  if (!files) return count;
  count.folder = files->folder;
  StampHash stamp;
  stamp.Add(static_cast<std::uint64_t>(options.format));
  stamp.Add(static_cast<std::uint64_t>(options.limits.maxLines));
  stamp.Add(static_cast<std::uint64_t>(options.limits.maxLength));
  for (const std::string& memberPath : files->paths) {
    auto file = InputFile::Open(memberPath, bounds);
    if (!file) {
      if (!count.folder) return count;
      continue;
    }
    CollectionMember member;
    member.path = memberPath;
    member.identity = file->Identity();
    member.format =
        options.format == TaglineFormat::kAuto ? DetectTaglineFormat(*file) : options.format;
    if (PlainLines(member.format, options.limits)) {
      LineReader reader(*file, ends);
      member.total = member.fitting = CountTaglines(reader);
    } else {
      ForEachTagline(*file, member.format, ends, [&](std::string& tagline) {
        ++member.total;
        if (FitsLimits(tagline, options.limits)) ++member.fitting;
        return true;
      });
    }
    count.total += member.total;
    count.fitting += member.fitting;
    stamp.Add(member.path);
    stamp.Add(static_cast<std::uint64_t>(member.format));
    stamp.Add(static_cast<std::uint64_t>(member.identity.size));
    stamp.Add(static_cast<std::uint64_t>(member.identity.modifiedNanoseconds));
    stamp.Add(static_cast<std::uint64_t>(member.identity.inode));
    count.members.push_back(std::move(member));
  }
  count.opened = true;
  count.stamp = stamp.Value();
  return count;
}

CollectionLookup ReadCollectionTagline(const CollectionCount& count, std::uint64_t k,
                                       const TaglineLimits& limits, LineEnds ends,
                                       const ReadBounds& bounds) {
  CollectionLookup lookup;
  lookup.opened = true;
  std::uint64_t before = 0;
  for (const CollectionMember& member : count.members) {
    const auto fitting = static_cast<std::uint64_t>(member.fitting);
    if (k == 0 || k > before + fitting) {
      before += fitting;
      continue;
    }
    lookup.path = member.path;
    auto file = InputFile::Open(member.path, bounds);
    if (!file) {
      lookup.opened = false;
      return lookup;
    }
    const std::uint64_t wanted = k - before;
    if (PlainLines(member.format, limits)) {
      LineReader reader(*file, ends);
      lookup.tagline = ReadTagline(reader, wanted);
      return lookup;
    }
    std::uint64_t seen = 0;
    ForEachTagline(*file, member.format, ends, [&](std::string& tagline) {
      if (!FitsLimits(tagline, limits) || ++seen < wanted) return true;
      lookup.tagline = std::move(tagline);
      return false;
    });
    return lookup;
  }
  return lookup;
}

}  // namespace quillop
