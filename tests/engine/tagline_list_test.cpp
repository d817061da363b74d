// Reading the tagline list and counting the taglines of a file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/tagline_file.h"

namespace quillop {
namespace {

using testing::EngineTest;

using Strings = std::vector<std::string>;

// Only CR ends a line here, so the bytes "x\nx" stay one entry, while the LF after a CR adds
// nothing. Spaces and repeated entries are kept, and a 0x1A byte at the start ends the reading
// before any entry. That literal is in two pieces because the hex escape would otherwise take in
// the "a" behind it.
TEST_F(EngineTest, ListHoldsTheNonEmptyLinesAsRead) {
  const struct {
    std::string bytes;
    Strings entries;
  } cases[] = {
      {"a\r\n\r\n  b \r\nx\nx\r\na", {"a", "  b ", "x\nx", "a"}},
      {"", {}},
      {"\r\n\r\n\r", {}},
      {"\x1a"
       "a\r\n",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    SetTagfile(c.bytes);
    const TaglineList list = ReadTaglineList(files.tagfile, kTaglineListCap);
    EXPECT_TRUE(list.opened);
    EXPECT_EQ(list.entries, c.entries);
    EXPECT_FALSE(list.error.has_value());
  }
}

// The cases sit just below, at and well above the cap: 40000 lines yield 32000 entries, yet the
// count is still 40000.
TEST_F(EngineTest, ListStopsAt32000WhileCountsGoOn) {
  const struct {
    int lines;
    std::size_t listed;
  } cases[] = {{31999, 31999}, {32000, 32000}, {40000, 32000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    SetTagfile(NumberedLines(c.lines));
    const TaglineList list = ReadTaglineList(files.tagfile, kTaglineListCap);
    // A wrong size has to end the test here, since front() and back() on an empty vector are
    // undefined.
    ASSERT_EQ(list.entries.size(), c.listed);
    EXPECT_EQ(list.entries.front(), "tagline 1");
    EXPECT_EQ(list.entries.back(), "tagline " + std::to_string(c.listed));
    EXPECT_EQ(CountTaglinesIn(files.tagfile), c.lines);
  }
}

TEST_F(EngineTest, MissingOrUnnamedTaglineFileDoesNotOpen) {
  // The three names are an absent file, an empty name and a directory; the directory exists but
  // must still be reported as not opened.
  for (const std::string& name : {dir.File("missing.txt"), std::string(), dir.Path().string()}) {
    SCOPED_TRACE(name);
    const TaglineList list = ReadTaglineList(name, kTaglineListCap);
    EXPECT_FALSE(list.opened);
    EXPECT_TRUE(list.entries.empty());
    // No value, rather than 0, tells an unopened file from an empty one, which counts as 0.
    EXPECT_EQ(CountTaglinesIn(name), std::nullopt);
  }
}

// On Linux /proc/self/mem opens, but reading at offset 0 fails because nothing is mapped at that
// address. The list reader returns the failure in its error field, whereas the counter throws it.
TEST_F(EngineTest, ReadErrorIsKeptWithTheEntriesBeforeItAndNothingLeftOpen) {
  const int before = testing::OpenDescriptorCount();
  const TaglineList list = ReadTaglineList("/proc/self/mem", kTaglineListCap);
  EXPECT_TRUE(list.opened);
  EXPECT_TRUE(list.entries.empty());
  ASSERT_TRUE(list.error.has_value());
  EXPECT_STREQ(list.error->what(), "Read error on /proc/self/mem: Input/output error");
  EXPECT_THROW(CountTaglinesIn("/proc/self/mem"), IoError);
  // Compared after both calls, so a descriptor leaked by the returned error or by the throw shows
  // up.
  EXPECT_EQ(testing::OpenDescriptorCount(), before);
}

// "a\r\rb\r\n\r\nc\r\n" counts 3: the empty lines between a, b and c are skipped. A last line
// without a terminator counts too.
TEST_F(EngineTest, CountIsTheNumberOfNonEmptyLines) {
  const struct {
    std::string bytes;
    std::int64_t count;
  } cases[] = {
      {"", 0},
      {"\r\n\r\n", 0},
      {"a", 1},
      {"a\r\rb\r\n\r\nc\r\n", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    SetTagfile(c.bytes);
    EXPECT_EQ(CountTaglinesIn(files.tagfile), c.count);
  }
}

}  // namespace
}  // namespace quillop
