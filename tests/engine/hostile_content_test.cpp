// Bytes that are no text: binary garbage, NUL bytes, invalid UTF-8, Ctrl-Z. The engine
// passes every byte through unchanged; only CR (line end) and Ctrl-Z (end of file) mean
// anything to it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/tagline_file.h"
#include "engine/text_encoding.h"

namespace quillop {
namespace {

using testing::EngineTest;
using testing::ReadBytes;
using testing::WriteBytes;

using Strings = std::vector<std::string>;

// Every byte value in order, without CR and Ctrl-Z: one line of garbage.
std::string EveryOtherByte() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) {
    if (b != '\r' && b != 0x1a) bytes += static_cast<char>(b);
  }
  return bytes;
}

const std::string kGarbage = EveryOtherByte();
const std::string kNuls("\0\0\r\n\0a\0\r\n", 9);
const std::string kInvalidUtf8 =
    "\xC3\x28 \xFF\xFE \xED\xA0\x80\r\n"
    "\xF8\x88\x80\x80\x80";
const std::string kCtrlZOnly(4096, '\x1a');

TEST_F(EngineTest, TaglineFileOfBytesThatAreNoText) {
  const struct {
    const char* name;
    std::string bytes;
    Strings taglines;
  } cases[] = {
      {"binary garbage", kGarbage + "\r\nsecond", {kGarbage, "second"}},
      {"NUL bytes", kNuls, {std::string("\0\0", 2), std::string("\0a\0", 3)}},
      {"invalid UTF-8", kInvalidUtf8, {"\xC3\x28 \xFF\xFE \xED\xA0\x80", "\xF8\x88\x80\x80\x80"}},
      {"only Ctrl-Z", kCtrlZOnly, {}},
  };
  SetSource("-- \r\n%TAG%\r\n");
  SetDestination();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetTagfile(c.bytes);
    WriteBytes(files.destination, "previous destination");

    EXPECT_EQ(CountTaglinesIn(files.tagfile), static_cast<std::int64_t>(c.taglines.size()));
    EXPECT_EQ(ReadTaglineList(files.tagfile, kTaglineListCap).entries, c.taglines);

    clock.Set(0);  // draws the first tagline whatever the count
    if (c.taglines.empty()) {
      EXPECT_EQ(Pick(), PickOutcome::kNoTaglines);
      EXPECT_EQ(ReadBytes(files.destination), "previous destination");
      continue;
    }
    ASSERT_EQ(Pick(), PickOutcome::kWritten);
    EXPECT_EQ(report.written, c.taglines.front());
    // Bytes that are no UTF-8 are taken for Windows-1252, whose every byte is a character: the
    // UTF-8 template's destination gets them as UTF-8.
    const std::string& tagline = c.taglines.front();
    EXPECT_EQ(ReadBytes(files.destination),
              "-- \r\n" + ToUtf8(tagline, DetectEncoding(tagline)) + "\r\n");
    EXPECT_TRUE(IsValidUtf8(ReadBytes(files.destination)));
  }
}

TEST_F(EngineTest, TemplateOfBytesThatAreNoText) {
  const struct {
    const char* name;
    std::string bytes;
    Strings memo;
    std::string destination;
  } cases[] = {
      {"binary garbage",
       kGarbage + "%TAG%\r\n" + kGarbage,
       {kGarbage + "%TAG%", kGarbage},
       kGarbage + "T\r\n" + kGarbage + "\r\n"},
      {"NUL bytes",
       std::string("a\0b %TAG%\0\r\n\0\r\n", 15),
       {std::string("a\0b %TAG%\0", 10), std::string("\0", 1)},
       std::string("a\0b T\0\r\n\0\r\n", 11)},
      {"invalid UTF-8",
       "\xFF%TAG%\xC3\r\n\xED\xA0\x80",
       {"\xFF%TAG%\xC3", "\xED\xA0\x80"},
       "\xFFT\xC3\r\n\xED\xA0\x80\r\n"},
      {"only Ctrl-Z", kCtrlZOnly + "%TAG%\r\n", {}, ""},
  };
  SetDestination();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetSource(c.bytes);
    WriteBytes(files.destination, "previous destination");
    ASSERT_TRUE(Write("T"));
    EXPECT_EQ(ReadBytes(files.destination), c.destination);
    EXPECT_EQ(report.templateLines, c.memo);
    EXPECT_EQ(ReadBytes(files.source), c.bytes);
  }
}

}  // namespace
}  // namespace quillop
