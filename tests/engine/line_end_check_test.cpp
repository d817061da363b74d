// Telling a file with LF-only line ends.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/line_end_check.h"
#include "engine/test_files.h"

namespace quillop {
namespace {

using testing::TempDir;
using testing::WriteBytes;

// The check reads 64 KiB at a time.
const std::string kOnePiece(64 * 1024, 'x');

// True needs at least one LF and no CR before the first Ctrl-Z or the end of the file. An early LF
// therefore settles nothing: with "a\n" and kOnePiece in front, the CR sits at offset 65538, in
// the second piece, and must still turn the answer to false.
TEST(LineEndCheckTest, LfWithoutCrBeforeTheEndOfWhatIsRead) {
  const struct {
    const char* name;
    std::string bytes;
    bool onlyLf;
  } cases[] = {
      {"LF line ends", "a\nb\n", true},
      {"LF between lines, none at the end", "a\nb", true},
      {"CR LF line ends", "a\r\nb\r\n", false},
      {"CR line ends", "a\rb\r", false},
      {"a CR after LF lines", "a\nb\nc\r", false},
      {"a CR before LF lines", "a\r\nb\nc\n", false},
      {"one line without a line end", "abc", false},
      {"empty file", "", false},
      {"a CR behind a Ctrl-Z is never read", "a\nb\n\x1A\r\n", true},
      {"an LF behind a Ctrl-Z is never read", "ab\x1A\n", false},
      {"a CR in a later piece", "a\n" + kOnePiece + "\r\n", false},
      {"the first LF in a later piece", kOnePiece + "a\nb", true},
      {"a Ctrl-Z in a later piece", "a\n" + kOnePiece + "\x1A\r", true},
  };
  TempDir dir;
  const std::string path = dir.File("tags.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(path, c.bytes);
    EXPECT_EQ(HasOnlyLfLineEnds(path), c.onlyLf);
  }
}

// The answer for such a path is plain false, the same as for a file with CR line ends, so a caller
// cannot tell the two apart.
TEST(LineEndCheckTest, WhatIsNoRegularFileIsNotJudged) {
  TempDir dir;
  const std::string fifo = dir.File("fifo");
  // Without the FIFO in place, its check below would merely repeat the missing-file case.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  EXPECT_FALSE(HasOnlyLfLineEnds(dir.File("missing.txt")));
  EXPECT_FALSE(HasOnlyLfLineEnds(dir.Path().string()));
  EXPECT_FALSE(HasOnlyLfLineEnds(fifo));  // opening it for reading would wait for a writer
  EXPECT_FALSE(HasOnlyLfLineEnds("/dev/null"));
}

}  // namespace
}  // namespace quillop
