// The line rules of reading: every case runs with several buffer sizes, so lines, CR LF
// pairs and Ctrl-Z also fall across the edges of the pieces the reader gets from the file.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/line_ends.h"
#include "engine/line_reader.h"
#include "engine/line_scan.h"
#include "engine/tagline_file.h"
#include "engine/test_files.h"
#include "files/input_file.h"
#include "files/io_error.h"

namespace quillop {
namespace {

using testing::TempDir;
using testing::WriteBytes;

constexpr std::size_t kBufferSizes[] = {1, 2, 3, 5, 64, 65, 200, LineReader::kDefaultBufferSize};

// The rules written out plainly, as the reference for the reader and its fast scan.
std::vector<std::string> ReferenceLines(std::string bytes, LineEnds ends = LineEnds::kCrLf) {
  if (const auto stop = bytes.find('\x1a'); stop != std::string::npos) bytes.resize(stop);
  std::vector<std::string> lines;
  std::string current;
  bool open = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' && ends == LineEnds::kLf) {
      lines.push_back(current);
      current.clear();
      open = false;
    } else if (bytes[i] == '\r') {
      lines.push_back(current);
      current.clear();
      open = false;
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      current += bytes[i];
      open = true;
    }
  }
  if (open) lines.push_back(current);
  return lines;
}

std::vector<std::string> NonEmpty(const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  for (const auto& line : lines) {
    if (!line.empty()) kept.push_back(line);
  }
  return kept;
}

std::vector<std::string> ReadAllLines(const std::string& path, std::size_t bufferSize,
                                      LineEnds ends = LineEnds::kCrLf) {
  auto file = InputFile::Open(path);
  EXPECT_TRUE(file.has_value());
  LineReader reader(*file, bufferSize, ends);
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  return lines;
}

std::int64_t CountIn(const std::string& path, std::size_t bufferSize,
                     LineEnds ends = LineEnds::kCrLf) {
  auto file = InputFile::Open(path);
  LineReader reader(*file, bufferSize, ends);
  return CountTaglines(reader);
}

std::optional<std::string> TaglineIn(const std::string& path, std::uint64_t k,
                                     std::size_t bufferSize, LineEnds ends = LineEnds::kCrLf) {
  auto file = InputFile::Open(path);
  LineReader reader(*file, bufferSize, ends);
  return ReadTagline(reader, k);
}

struct LinesCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

const LinesCase kLinesCases[] = {
    {"empty file", "", {}},
    {"Ctrl-Z first",
     "\x1a"
     "a\r\n",
     {}},
    {"CR LF ends one line", "a\r\nb", {"a", "b"}},
    {"lone CR ends one line", "a\rb", {"a", "b"}},
    {"two line ends give an empty line", "a\r\n\r\nb", {"a", "", "b"}},
    {"CR then CR LF", "a\r\r\nb", {"a", "", "b"}},
    {"lone LF is a character", "a\nb\nc", {"a\nb\nc"}},
    {"LF after CR LF is a character", "\r\n\nx", {"", "\nx"}},
    {"LF before CR is a character", "\n\r", {"\n"}},
    {"Ctrl-Z ends the file",
     "a\x1a"
     "b\r\nc",
     {"a"}},
    {"Ctrl-Z after a line end", "a\r\n\x1a\r\nb", {"a"}},
    {"final line end adds no line", "a\r\n", {"a"}},
    {"final CR adds no line", "a\r", {"a"}},
    {"last line without line end", "a\r\nb", {"a", "b"}},
    {"blanks are not empty", "   \r\n", {"   "}},
    {"line ends only", "\r\r\n\r", {"", "", ""}},
    {"duplicates stay", "x\r\nx\r\n", {"x", "x"}},
    {"other control bytes are characters",
     std::string("a\0b\tc\r\n", 7),
     {std::string("a\0b\tc", 5)}},
};

// Reads the case's bytes with every buffer size: its lines, its count and each tagline.
void ExpectReadsAsLines(const std::string& path, const LinesCase& c, LineEnds ends) {
  WriteBytes(path, c.bytes);
  ASSERT_EQ(ReferenceLines(c.bytes, ends), c.lines) << c.name;  // the reference agrees
  const std::vector<std::string> taglines = NonEmpty(c.lines);
  for (const std::size_t bufferSize : kBufferSizes) {
    SCOPED_TRACE(std::string(c.name) + ", buffer " + std::to_string(bufferSize));
    EXPECT_EQ(ReadAllLines(path, bufferSize, ends), c.lines);
    EXPECT_EQ(CountIn(path, bufferSize, ends), static_cast<std::int64_t>(taglines.size()));
    for (std::size_t k = 1; k <= taglines.size() + 1; ++k) {
      const auto tagline = TaglineIn(path, k, bufferSize, ends);
      if (k <= taglines.size()) {
        EXPECT_EQ(tagline, taglines[k - 1]) << "k = " << k;
      } else {
        EXPECT_FALSE(tagline.has_value()) << "k = " << k;
      }
    }
  }
}

TEST(LineReaderTest, FollowsTheLineRulesAtEveryBufferSize) {
  TempDir dir;
  const std::string path = dir.File("lines.txt");
  for (const LinesCase& c : kLinesCases) ExpectReadsAsLines(path, c, LineEnds::kCrLf);
}

// With LineEnds::kLf a lone LF ends a line as well; CR, CR LF and Ctrl-Z keep their meaning.
const LinesCase kLfLinesCases[] = {
    {"LF ends one line", "a\nb\nc", {"a", "b", "c"}},
    {"CR LF ends one line, not two", "a\r\nb", {"a", "b"}},
    {"lone CR ends one line", "a\rb", {"a", "b"}},
    {"mixed line ends", "a\r\nb\nc\rd\r", {"a", "b", "c", "d"}},
    {"two LFs give an empty line", "a\n\nb", {"a", "", "b"}},
    {"LF then CR gives an empty line", "a\n\rb", {"a", "", "b"}},
    {"LF after CR LF gives an empty line", "a\r\n\nb", {"a", "", "b"}},
    {"CR then CR LF", "a\r\r\nb", {"a", "", "b"}},
    {"final LF adds no line", "a\n", {"a"}},
    {"LFs only", "\n\n\n", {"", "", ""}},
    {"Ctrl-Z ends the file",
     "a\nb\x1a"
     "\nc",
     {"a", "b"}},
    {"Ctrl-Z first",
     "\x1a"
     "a\n",
     {}},
    {"blanks are not empty", "  \n\n", {"  ", ""}},
};

TEST(LineReaderTest, LfEndsLinesTooWhenAskedAtEveryBufferSize) {
  TempDir dir;
  const std::string path = dir.File("lines.txt");
  for (const LinesCase& c : kLfLinesCases) ExpectReadsAsLines(path, c, LineEnds::kLf);
}

TEST(LineReaderTest, LongLineCrossesManyBuffers) {
  TempDir dir;
  const std::string path = dir.File("long.txt");
  const std::string longLine(3 * LineReader::kDefaultBufferSize + 17, 'x');
  WriteBytes(path, "a\r\n" + longLine + "\r\n\r\nb");
  EXPECT_EQ(ReadAllLines(path, LineReader::kDefaultBufferSize),
            (std::vector<std::string>{"a", longLine, "", "b"}));
  EXPECT_EQ(TaglineIn(path, 2, LineReader::kDefaultBufferSize), longLine);
  EXPECT_EQ(TaglineIn(path, 3, LineReader::kDefaultBufferSize), "b");
}

// Random mixtures of the bytes that matter, checked against the plain reference: the fast
// scan must find the same line ends as the byte-by-byte one, and the reader must count and
// skip to the same taglines as plain reading.
std::string RandomText(std::mt19937& random, std::size_t length) {
  static constexpr char kAlphabet[] = {'a', 'a', ' ', '\r', '\r', '\r', '\n', '\n', '%'};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 1);
  std::uniform_int_distribution<int> rare(0, 999);
  std::string text;
  for (std::size_t i = 0; i < length; ++i)
    text += rare(random) == 0 ? '\x1a' : kAlphabet[pick(random)];
  return text;
}

TEST(LineScanTest, FastScansAgreeWithBytewiseScan) {
  for (const LineScanKind kind : {LineScanKind::kAuto, LineScanKind::kSse2, LineScanKind::kAvx2}) {
    if (!LineScanKindAvailable(kind)) continue;
    std::mt19937 random(20240601);
    for (int round = 0; round < 2000; ++round) {
      const std::string text =
          RandomText(random, std::uniform_int_distribution<std::size_t>(0, 400)(random));
      const std::uint64_t wanted = std::uniform_int_distribution<std::uint64_t>(0, 60)(random);
      LineScanState fastState{(round & 1) != 0, (round & 2) != 0};
      fastState.atLineStart = fastState.atLineStart || fastState.previousCr;
      LineScanState slowState = fastState;
      const LineScanResult fast =
          ScanNonEmptyLineEndsWith(kind, text.data(), text.size(), wanted, fastState);
      const LineScanResult slow =
          ScanNonEmptyLineEndsBytewise(text.data(), text.size(), wanted, slowState);
      SCOPED_TRACE("scanner " + std::to_string(static_cast<int>(kind)) + ", round " +
                   std::to_string(round));
      ASSERT_EQ(fast.consumed, slow.consumed);
      ASSERT_EQ(fast.found, slow.found);
      ASSERT_EQ(fastState.previousCr, slowState.previousCr);
      ASSERT_EQ(fastState.atLineStart, slowState.atLineStart);
    }
  }
}

TEST(LineScanTest, ReaderCountsAndSkipsLikePlainReading) {
  TempDir dir;
  const std::string path = dir.File("random.txt");
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    const std::string text =
        RandomText(random, std::uniform_int_distribution<std::size_t>(0, 1500)(random));
    const std::size_t bufferSize = std::uniform_int_distribution<std::size_t>(1, 300)(random);
    WriteBytes(path, text);
    const std::vector<std::string> taglines = NonEmpty(ReferenceLines(text));
    SCOPED_TRACE("round " + std::to_string(round) + ", buffer " + std::to_string(bufferSize));
    ASSERT_EQ(ReadAllLines(path, bufferSize), ReferenceLines(text));
    ASSERT_EQ(CountIn(path, bufferSize), static_cast<std::int64_t>(taglines.size()));
    if (!taglines.empty()) {
      const std::size_t k = std::uniform_int_distribution<std::size_t>(1, taglines.size())(random);
      ASSERT_EQ(TaglineIn(path, k, bufferSize), taglines[k - 1]) << "k = " << k;
    }
  }
}

// The same random mixtures with LineEnds::kLf: the fast scans against the bytewise one, and
// reading, counting and the second reading from noted positions against plain reading.
TEST(LineScanTest, LfEndsAgreeWithPlainReading) {
  TempDir dir;
  const std::string path = dir.File("random.txt");
  std::mt19937 random(1966);
  const auto upTo = [&random](std::uint64_t from, std::uint64_t to) {
    return std::uniform_int_distribution<std::uint64_t>(from, to)(random);
  };
  for (int round = 0; round < 500; ++round) {
    const std::string text = RandomText(random, upTo(0, 1500));
    const std::size_t bufferSize = upTo(1, 300);
    const std::uint64_t spacing = upTo(1, 300);
    const std::uint64_t wanted = upTo(0, 60);
    WriteBytes(path, text);
    const std::vector<std::string> lines = ReferenceLines(text, LineEnds::kLf);
    const std::vector<std::string> taglines = NonEmpty(lines);
    SCOPED_TRACE("round " + std::to_string(round) + ", buffer " + std::to_string(bufferSize) +
                 ", spacing " + std::to_string(spacing));
    for (const LineScanKind kind : {LineScanKind::kSse2, LineScanKind::kAvx2}) {
      if (!LineScanKindAvailable(kind)) continue;
      // A CR just read also means a line starts next.
      LineScanState fastState{(round & 1) != 0, (round & 3) != 0};
      LineScanState slowState = fastState;
      const LineScanResult fast = ScanNonEmptyLineEndsWith(kind, text.data(), text.size(), wanted,
                                                           fastState, LineEnds::kLf);
      const LineScanResult slow =
          ScanNonEmptyLineEndsBytewise(text.data(), text.size(), wanted, slowState, LineEnds::kLf);
      ASSERT_EQ(fast.consumed, slow.consumed) << "scanner " << static_cast<int>(kind);
      ASSERT_EQ(fast.found, slow.found) << "scanner " << static_cast<int>(kind);
      ASSERT_EQ(fastState.previousCr, slowState.previousCr);
      ASSERT_EQ(fastState.atLineStart, slowState.atLineStart);
    }
    ASSERT_EQ(ReadAllLines(path, bufferSize, LineEnds::kLf), lines);
    auto counted = InputFile::Open(path);
    LineReader counter(*counted, bufferSize, LineEnds::kLf);
    const TaglineIndex index = IndexTaglines(counter, counted->Identity(), spacing);
    ASSERT_EQ(index.count, static_cast<std::int64_t>(taglines.size()));
    for (std::size_t k = 1; k <= taglines.size() + 1; ++k) {
      auto file = InputFile::Open(path);
      LineReader reader(*file, bufferSize, LineEnds::kLf);
      const auto tagline = ReadTagline(reader, k, file->Identity(), index);
      if (k <= taglines.size()) {
        ASSERT_EQ(tagline, taglines[k - 1]) << "k = " << k;
      } else {
        ASSERT_FALSE(tagline.has_value());
      }
    }
  }
}

// The index noted while counting must lead the second reading to the same tagline as a
// reading from the start, wherever the noted positions fall: inside lines, between a CR and
// its LF, in runs of empty lines.
TEST(TaglineIndexTest, ReadingFromNotedPositionsFindsTheSameTagline) {
  TempDir dir;
  const std::string path = dir.File("indexed.txt");
  std::mt19937 random(99);
  for (int round = 0; round < 200; ++round) {
    const std::string text =
        RandomText(random, std::uniform_int_distribution<std::size_t>(0, 1500)(random));
    const std::size_t bufferSize = std::uniform_int_distribution<std::size_t>(1, 200)(random);
    const std::uint64_t spacing = std::uniform_int_distribution<std::uint64_t>(1, 300)(random);
    WriteBytes(path, text);
    const std::vector<std::string> taglines = NonEmpty(ReferenceLines(text));
    SCOPED_TRACE("round " + std::to_string(round) + ", buffer " + std::to_string(bufferSize) +
                 ", spacing " + std::to_string(spacing));
    auto counted = InputFile::Open(path);
    LineReader counter(*counted, bufferSize);
    const TaglineIndex index = IndexTaglines(counter, counted->Identity(), spacing);
    ASSERT_EQ(index.count, static_cast<std::int64_t>(taglines.size()));
    for (std::size_t k = 1; k <= taglines.size() + 1; ++k) {
      auto file = InputFile::Open(path);
      LineReader reader(*file, bufferSize);
      const auto tagline = ReadTagline(reader, k, file->Identity(), index);
      if (k <= taglines.size()) {
        ASSERT_EQ(tagline, taglines[k - 1]) << "k = " << k;
      } else {
        ASSERT_FALSE(tagline.has_value());
      }
    }
  }
}

TEST(TaglineIndexTest, ChangedFileIsReadFromTheStart) {
  TempDir dir;
  const std::string path = dir.File("changing.txt");
  WriteBytes(path, "aaaa\r\nbbbb\r\ncccc\r\ndddd\r\n");
  auto counted = InputFile::Open(path);
  LineReader counter(*counted, 4);
  const TaglineIndex index = IndexTaglines(counter, counted->Identity(), 1);
  ASSERT_FALSE(index.positions.empty());
  // Longer lines now: the noted offsets fall elsewhere in the new text.
  WriteBytes(path, "first line\r\nsecond line\r\nthird line\r\nfourth line\r\n");
  auto file = InputFile::Open(path);
  LineReader reader(*file, 4);
  EXPECT_EQ(ReadTagline(reader, 3, file->Identity(), index), "third line");
}

// Positions noted with one kind of line end fall elsewhere for a reader of the other: that
// reader starts from the beginning.
TEST(TaglineIndexTest, IndexOfOtherLineEndsIsNotUsed) {
  TempDir dir;
  const std::string path = dir.File("taglines.txt");
  WriteBytes(path, "aaaa\nbbbb\ncccc\r\ndddd\r\neeee\r\n");
  auto counted = InputFile::Open(path);
  LineReader counter(*counted, 4, LineEnds::kCrLf);
  const TaglineIndex index = IndexTaglines(counter, counted->Identity(), 1);
  ASSERT_EQ(index.count, 3);
  ASSERT_FALSE(index.positions.empty());
  const std::pair<std::uint64_t, std::optional<std::string>> cases[] = {
      {3, "cccc"}, {4, "dddd"}, {5, "eeee"}, {6, std::nullopt}};
  for (const auto& [k, tagline] : cases) {
    SCOPED_TRACE(k);
    auto file = InputFile::Open(path);
    LineReader reader(*file, 4, LineEnds::kLf);
    EXPECT_EQ(ReadTagline(reader, k, file->Identity(), index), tagline);
  }
}

// A different text of the same size and modification time, as a new file renamed over the
// old one or rewritten in place with the old time put back: the positions noted for the old
// text would land inside other lines, so the reading must start from the beginning.
TEST(TaglineIndexTest, SameSizeAndTimeIsNoSameText) {
  TempDir dir;
  const std::string path = dir.File("changing.txt");
  const std::string other = dir.File("other.txt");
  const std::string oldText = "aaaa\r\nbbbb\r\ncccc\r\ndddd\r\neeee\r\n";
  const std::string newText = "x\r\nyyyyyyy\r\nzz\r\nwwwwww\r\nvvvv\r\n";
  ASSERT_EQ(oldText.size(), newText.size());
  const struct {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"renamed over it",
       [&] {
         WriteBytes(other, newText);
         std::filesystem::last_write_time(other, std::filesystem::last_write_time(path));
         std::filesystem::rename(other, path);
       }},
      {"rewritten in place",
       [&] {
         const auto time = std::filesystem::last_write_time(path);
         WriteBytes(path, newText);
         std::filesystem::last_write_time(path, time);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(path, oldText);
    auto counted = InputFile::Open(path);
    LineReader counter(*counted, 4);
    const TaglineIndex index = IndexTaglines(counter, counted->Identity(), 1);
    ASSERT_FALSE(index.positions.empty());
    // The change time moves on in clock ticks; a change within the tick of the count would
    // not show, so change again until it does.
    for (int attempt = 0; attempt < 1000; ++attempt) {
      c.change();
      auto changed = InputFile::Open(path);
      if (changed->Identity().changedNanoseconds != index.file.changedNanoseconds) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (std::uint64_t k = 1; k <= 5; ++k) {
      auto file = InputFile::Open(path);
      LineReader reader(*file, 4);
      EXPECT_EQ(ReadTagline(reader, k, file->Identity(), index),
                NonEmpty(ReferenceLines(newText))[k - 1])
          << "k = " << k;
    }
  }
}

// Tagline numbers past 32 bits, without a file of billions of lines: every noted position
// claims 2^32 more taglines before it, as in a file that long, and the second reading must
// carry the numbers through whole.
TEST(TaglineIndexTest, TaglineNumbersBeyond32Bits) {
  TempDir dir;
  const std::string path = dir.File("taglines.txt");
  WriteBytes(path, "first\r\nsecond\r\nthird\r\nfourth\r\n");
  auto counted = InputFile::Open(path);
  LineReader counter(*counted, 4);
  TaglineIndex index = IndexTaglines(counter, counted->Identity(), 1);
  constexpr std::uint64_t kMore = std::uint64_t{1} << 32;
  index.count += static_cast<std::int64_t>(kMore);
  for (LinePosition& position : index.positions) position.nonEmptyBefore += kMore;
  const std::pair<std::uint64_t, std::optional<std::string>> cases[] = {
      {kMore + 3, "third"}, {kMore + 4, "fourth"}, {kMore + 5, std::nullopt}};
  for (const auto& [k, tagline] : cases) {
    SCOPED_TRACE(k);
    auto file = InputFile::Open(path);
    LineReader reader(*file, 4);
    EXPECT_EQ(ReadTagline(reader, k, file->Identity(), index), tagline);
  }
}

}  // namespace
}  // namespace quillop
