#include "engine/tagline_collection.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "engine/fortune_index.h"
#include "engine/line_reader.h"
#include "engine/pick_order.h"
#include "engine/tagline_file.h"
#include "engine/template_expansion.h"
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

// A folder of small files is read many times over in one pick: a buffer no larger than the file
// keeps each reading from touching memory it does not need.
std::size_t BufferFor(const InputFile& file) {
  const FileIdentity identity = file.Identity();
  if (!identity.regular) return LineReader::kDefaultBufferSize;
  return std::clamp<std::size_t>(static_cast<std::size_t>(identity.size) + 1, 4096,
                                 LineReader::kDefaultBufferSize);
}

bool PlainLines(TaglineFormat format, const TaglineLimits& limits) {
  return format == TaglineFormat::kLines && !limits.Any();
}

}  // namespace

TaglineFormat DetectTaglineFormat(InputFile& file) {
  const FileIdentity identity = file.Identity();
  if (!identity.regular) return TaglineFormat::kLines;
  const std::size_t wanted =
      std::min<std::size_t>(static_cast<std::size_t>(identity.size), kFormatLookahead);
  const auto start = std::make_unique_for_overwrite<char[]>(wanted);
  std::size_t got = 0;
  while (got < wanted) {
    const std::size_t n = file.Read(start.get() + got, wanted - got);
    if (n == 0) break;
    got += n;
  }
  file.SeekTo(0);
  std::string_view text(start.get(), got);
  // The file ends within: at its end, or at a Ctrl-Z.
  bool whole = static_cast<std::size_t>(identity.size) <= kFormatLookahead;
  if (const std::size_t stop = text.find('\x1a'); stop != std::string_view::npos) {
    text = text.substr(0, stop);
    whole = true;
  }
  return HoldsCookieEnd(text, whole) ? TaglineFormat::kFortune : TaglineFormat::kLines;
}

bool FitsLimits(std::string_view tagline, const TaglineLimits& limits) {
  if (!limits.Any()) return true;
  // The destination breaks the line at the marker in any case of its letters, so it counts so.
  std::int64_t lines = 1;
  std::string text;
  text.reserve(tagline.size());
  std::size_t from = 0;
  for (std::size_t at = tagline.find('%'); at != std::string_view::npos;
       at = tagline.find('%', at)) {
    if (!MarkerAt(tagline, at, kLineMarker)) {
      ++at;
      continue;
    }
    text.append(tagline.substr(from, at - from));
    ++lines;
    from = at = at + kLineMarker.size();
  }
  text.append(tagline.substr(from));
  if (limits.maxLines > 0 && lines > limits.maxLines) return false;
  if (limits.maxLength <= 0) return true;
  const TextEncoding encoding =
      IsValidUtf8(text) ? TextEncoding::kUtf8 : TextEncoding::kWindows1252;
  return CharacterCount(text, encoding) <= static_cast<std::size_t>(limits.maxLength);
}

namespace {

// Hands the taglines from where the reader stands; false once each has asked to stop.
bool HandTaglines(LineReader& reader, TaglineFormat format,
                  const std::function<bool(std::string&)>& each) {
  std::string line;
  if (format != TaglineFormat::kFortune) {
    while (reader.ReadLine(line)) {
      if (!line.empty() && !each(line)) return false;
    }
    return true;
  }
  // Empty lines around a cookie's text are dropped, those within it kept.
  std::string cookie;
  std::size_t breaks = 0;
  while (reader.ReadLine(line)) {
    if (line == kCookieEnd) {
      if (!cookie.empty() && !each(cookie)) return false;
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
  return cookie.empty() || each(cookie);
}

// The cookies of a fortune file, counted without gathering their text.
std::int64_t CountCookies(LineReader& reader) {
  for (;;) {
    try {
      std::int64_t count = 0;
      bool text = false;
      std::string line;
      while (reader.ReadLine(line)) {
        if (line == kCookieEnd) {
          count += text ? 1 : 0;
          text = false;
        } else if (!line.empty()) {
          text = true;
        }
      }
      return count + (text ? 1 : 0);
    } catch (const LineEndsChanged&) {
      // Read again with the line ends now known.
    }
  }
}

}  // namespace

void ForEachTagline(InputFile& file, TaglineFormat format, LineEnds ends,
                    const std::function<bool(std::string&)>& each,
                    const std::function<void()>& restart) {
  LineReader reader(file, BufferFor(file), ends);
  if (!restart) {
    // Taglines go out as they are read, so none may be read twice.
    reader.DecideLineEnds();
    HandTaglines(reader, format, each);
    return;
  }
  // Read once, unless a CR late in the file tells that the lines were read wrong.
  for (;;) {
    try {
      HandTaglines(reader, format, each);
      return;
    } catch (const LineEndsChanged&) {
      restart();
    }
  }
}

std::string StampOfFile(const std::string& path, TaglineFormat format, const FileIdentity& file) {
  return path + '\n' + std::to_string(static_cast<int>(format)) + ' ' + std::to_string(file.inode) +
         ' ' + std::to_string(file.size) + ' ' + std::to_string(file.modifiedNanoseconds) + '\n';
}

CollectionCount CountCollection(const std::string& path, const CollectionOptions& options,
                                LineEnds ends, const ReadBounds& bounds) {
  CollectionCount count;
  const std::optional<CollectionFiles> files = ListCollectionFiles(path);
  if (!files) return count;
  count.folder = files->folder;
  // What tells this collection from another or from itself changed, hashed into the stamp.
  std::string identity = std::to_string(static_cast<int>(options.format)) + ' ' +
                         std::to_string(options.limits.maxLines) + ' ' +
                         std::to_string(options.limits.maxLength) + '\n';
  const bool indexUsable = options.format != TaglineFormat::kLines && !options.limits.Any();
  for (std::size_t i = 0; i < files->paths.size(); ++i) {
    CollectionMember member;
    member.path = files->paths[i];
    // A fresh fortune index beside a folder's file counts its cookies, and tells it is a
    // fortune file, without the file being opened.
    std::optional<InputFile> file;
    std::optional<std::int64_t> indexCount;
    if (count.folder && indexUsable) {
      member.identity = files->identities[i];
      indexCount = FortuneIndexCount(member.path, member.identity, bounds);
    }
    if (!indexCount) {
      file = InputFile::Open(member.path, bounds);
      if (!file) {
        if (!count.folder) return count;
        continue;
      }
      member.identity = file->Identity();
      if (indexUsable && !count.folder) {
        indexCount = FortuneIndexCount(member.path, member.identity, bounds);
      }
    }
    member.fromIndex = indexCount.has_value();
    if (member.fromIndex) {
      member.format = TaglineFormat::kFortune;
    } else {
      member.format =
          options.format == TaglineFormat::kAuto ? DetectTaglineFormat(*file) : options.format;
    }
    if (!options.limits.Any() && member.format == TaglineFormat::kFortune && member.fromIndex) {
      member.total = member.fitting = *indexCount;
    } else if (!options.limits.Any()) {
      LineReader reader(*file, BufferFor(*file), ends);
      member.total = member.fitting =
          member.format == TaglineFormat::kFortune ? CountCookies(reader) : CountTaglines(reader);
    } else {
      ForEachTagline(
          *file, member.format, ends,
          [&](std::string& tagline) {
            ++member.total;
            if (FitsLimits(tagline, options.limits)) ++member.fitting;
            return true;
          },
          [&] { member.total = member.fitting = 0; });
    }
    count.total += member.total;
    count.fitting += member.fitting;
    identity += StampOfFile(member.path, member.format, member.identity);
    count.members.push_back(std::move(member));
  }
  count.opened = true;
  count.stamp = TextHash(identity);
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
      LineReader reader(*file, BufferFor(*file), ends);
      lookup.tagline = ReadTagline(reader, wanted);
      return lookup;
    }
    // The tagline goes out when found: a first CR behind it must not find it read by LF, as the
    // count, which read the whole file, did not.
    std::uint64_t seen = 0;
    const auto find = [&](std::uint64_t target) {
      seen = 0;
      ForEachTagline(*file, member.format, ends, [&](std::string& tagline) {
        if (!FitsLimits(tagline, limits) || ++seen < target) return true;
        lookup.tagline = std::move(tagline);
        return false;
      });
    };
    find(wanted);
    // An index that counts cookies as this reading does not (empty ones) must not fail the
    // pick: the number wraps round the cookies there are.
    if (!lookup.tagline && member.fromIndex && seen > 0) {
      file->SeekTo(0);
      find((wanted - 1) % seen + 1);
    }
    return lookup;
  }
  return lookup;
}

CollectionList ReadCollectionList(const std::string& path, const CollectionOptions& options,
                                  std::size_t cap, LineEnds ends, const ReadBounds& bounds) {
  CollectionList list;
  const std::optional<CollectionFiles> files = ListCollectionFiles(path);
  if (!files) return list;
  list.folder = files->folder;
  for (const std::string& memberPath : files->paths) {
    auto file = InputFile::Open(memberPath, bounds);
    if (!file) {
      if (!files->folder) return list;
      continue;
    }
    const std::size_t member = list.paths.size();
    list.paths.push_back(memberPath);
    try {
      const TaglineFormat format =
          options.format == TaglineFormat::kAuto ? DetectTaglineFormat(*file) : options.format;
      if (!files->folder && PlainLines(format, options.limits)) {
        LineReader reader(*file, BufferFor(*file), ends);
        CollectTaglines(reader, cap, list.entries);
        list.memberOf.resize(list.entries.size(), member);
        list.opened = true;
        return list;
      }
      const std::size_t entriesBefore = list.entries.size();
      const std::int64_t totalBefore = list.total;
      const std::int64_t fittingBefore = list.fitting;
      ForEachTagline(
          *file, format, ends,
          [&](std::string& tagline) {
            ++list.total;
            if (!FitsLimits(tagline, options.limits)) return true;
            ++list.fitting;
            if (list.entries.size() < cap) {
              list.entries.push_back(std::move(tagline));
              list.memberOf.push_back(member);
            }
            return true;
          },
          [&] {
            list.entries.resize(entriesBefore);
            list.memberOf.resize(entriesBefore);
            list.total = totalBefore;
            list.fitting = fittingBefore;
          });
    } catch (const IoError& error) {
      list.error = error;
      break;
    }
  }
  list.opened = true;
  return list;
}

std::string NoTaglineWithinLimits(const TaglineLimits& limits) {
  std::string within;
  if (limits.maxLines > 0) within = std::to_string(limits.maxLines) + " lines";
  if (limits.maxLength > 0) {
    if (!within.empty()) within += " and ";
    within += std::to_string(limits.maxLength) + " characters";
  }
  return "ERROR: No tagline fits within " + within + " !";
}

}  // namespace quillop
