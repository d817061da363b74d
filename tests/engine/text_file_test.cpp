// Whole-file loading and saving of text, and line-by-line writing.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include <string>
#include <vector>

#include "common/file_size_limit.h"
#include "engine/test_files.h"
#include "engine/text_file.h"
#include "files/io_error.h"

namespace quillop {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

TEST(NormalizeLineBreaksTest, EveryLineBreakBecomesCrLf) {
  const struct {
    std::string text;
    std::string normalized;
  } cases[] = {
      {"", ""},           {"a\r\nb", "a\r\nb"},       {"a\rb", "a\r\nb"},
      {"a\nb", "a\r\nb"}, {"\n\r", "\r\n\r\n"},       {"\r\r\n", "\r\n\r\n"},
      {"a\r\n", "a\r\n"}, {"a\x1a\nb", "a\x1a\r\nb"},  // Ctrl-Z is an ordinary character here
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NormalizeLineBreaks(c.text), c.normalized);
  }
}

TEST(LoadTextNormalizedTest, CrLfSplitAcrossReadsStaysOneBreak) {
  TempDir dir;
  const std::string path = dir.File("memo.txt");
  // The loader reads 64 KiB at a time; put the CR last in the first read.
  std::string bytes(64 * 1024 - 1, 'x');
  bytes += "\r\ny\x1az\n";
  WriteBytes(path, bytes);
  EXPECT_EQ(LoadTextNormalized(path), std::string(64 * 1024 - 1, 'x') + "\r\ny\x1az\r\n");
}

// The memo gets the file's own line breaks: LF for a file without a CR before its end or its
// first Ctrl-Z, CR LF otherwise.
TEST(LoadTextNormalizedTest, LineBreaksBecomeTheFilesOwn) {
  TempDir dir;
  const std::string path = dir.File("memo.txt");
  const std::string lfBefore(64 * 1024 + 10, 'x');  // the first CR in the second read
  const struct {
    const char* name;
    std::string bytes;
    std::string text;
    LineEnds ends;
  } cases[] = {
      {"LF", "one\ntwo\n\n", "one\ntwo\n\n", LineEnds::kLf},
      {"CR LF", "one\r\ntwo\r\n", "one\r\ntwo\r\n", LineEnds::kCrLf},
      {"CR", "one\rtwo\r", "one\r\ntwo\r\n", LineEnds::kCrLf},
      {"CR LF with lone LFs", "one\ntwo\r\n", "one\r\ntwo\r\n", LineEnds::kCrLf},
      {"LF, then Ctrl-Z and CR LF", "one\n\x1a\r\ntwo", "one\n\x1a\ntwo", LineEnds::kLf},
      {"empty", "", "", LineEnds::kLf},
      {"no line end", "one", "one", LineEnds::kLf},
      {"first CR in a later read", lfBefore + "\nmore\r\n", lfBefore + "\r\nmore\r\n",
       LineEnds::kCrLf},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(path, c.bytes);
    LineEnds ends = c.ends == LineEnds::kLf ? LineEnds::kCrLf : LineEnds::kLf;
    EXPECT_EQ(LoadTextNormalized(path, &ends), c.text);
    EXPECT_EQ(ends, c.ends);
  }
}

TEST(LoadTextNormalizedTest, MissingFileRaisesIoError) {
  TempDir dir;
  const std::string path = dir.File("missing.txt");
  try {
    LoadTextNormalized(path);
    FAIL() << "no error raised";
  } catch (const IoError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot open " + path + ": No such file or directory");
  }
}

TEST(SaveTextExactTest, WritesTheBytesUnchangedOverALongerFile) {
  TempDir dir;
  const std::string path = dir.File("taglines.txt");
  WriteBytes(path, std::string(500, 'o'));
  const std::string text =
      "one\r\ntwo\nthree\rfour\x1a"
      "five";  // no final line end
  SaveTextExact(path, text);
  EXPECT_EQ(ReadBytes(path), text);
}

TEST(SaveTextExactTest, FileThatCannotBeCreatedRaisesIoError) {
  TempDir dir;
  const std::string path = dir.File("no-such-folder/taglines.txt");
  try {
    SaveTextExact(path, "x");
    FAIL() << "no error raised";
  } catch (const IoError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot create " + path + ": No such file or directory");
  }
}

// A save that the disk refuses (here a file size limit, which binds root too) keeps the old
// taglines whole and leaves no temporary file.
TEST(SaveTextExactTest, RefusedSaveKeepsTheOldFile) {
  TempDir dir;
  const std::string path = dir.File("taglines.txt");
  WriteBytes(path, "old\r\n");
  {
    const testing::FileSizeLimit limit(8);
    EXPECT_THROW(SaveTextExact(path, "a longer set of taglines\r\n"), IoError);
  }
  EXPECT_EQ(ReadBytes(path), "old\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

// A second hard link to the tagline file sees the saved text: the file is written in place,
// not replaced by a new one that only the saved name would lead to.
TEST(SaveTextExactTest, AFileWithAnotherHardLinkIsWrittenInPlace) {
  TempDir dir;
  const std::string path = dir.File("taglines.txt");
  const std::string other = dir.File("other-name.txt");
  WriteBytes(path, "old\r\n");
  std::filesystem::create_hard_link(path, other);
  SaveTextExact(path, "new\r\n");
  EXPECT_EQ(ReadBytes(path), "new\r\n");
  EXPECT_EQ(ReadBytes(other), "new\r\n");
  EXPECT_EQ(std::filesystem::hard_link_count(path), 2u);
}

// A symbolic link stays a link and the file it names gets the text.
TEST(SaveTextExactTest, ASymbolicLinkKeepsLeadingToTheSavedFile) {
  TempDir dir;
  const std::string target = dir.File("taglines.txt");
  const std::string link = dir.File("link.txt");
  WriteBytes(target, "old\r\n");
  std::filesystem::create_symlink(target, link);
  SaveTextExact(link, "new\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadBytes(target), "new\r\n");
}

TEST(SaveLinesTest, EachLineEndsWithTheLineBreakAsked) {
  TempDir dir;
  const std::string path = dir.File("source.txt");
  WriteBytes(path, "old content that is longer");
  const struct {
    std::vector<std::string> lines;
    LineEnds ends;
    std::string bytes;
  } cases[] = {
      {{}, LineEnds::kCrLf, ""},
      {{""}, LineEnds::kCrLf, "\r\n"},
      {{"a", "", "b"}, LineEnds::kCrLf, "a\r\n\r\nb\r\n"},
      {{"x\ny"}, LineEnds::kCrLf, "x\ny\r\n"},
      {{"a", "", "b"}, LineEnds::kLf, "a\n\nb\n"},
      {{}, LineEnds::kLf, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    ASSERT_TRUE(SaveLines(path, c.lines, c.ends));
    EXPECT_EQ(ReadBytes(path), c.bytes);
  }
  EXPECT_FALSE(SaveLines(dir.File("no-such-folder/source.txt"), {"a"}));
}

}  // namespace
}  // namespace quillop
