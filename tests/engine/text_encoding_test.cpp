// The two encodings of text files: which one bytes are in, and the conversions between them.

#include "engine/text_encoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quillop {
namespace {

// Holds every byte value once, in ascending order, so the round trip below also meets NUL and the
// bytes that Windows-1252 leaves unassigned.
std::string AllBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

TEST(TextEncoding, RecognisesValidUtf8Only) {
  struct Case {
    const char* name;
    std::string bytes;
    bool valid;
  };
  // Several rows sit on either side of a limit: ED 9F BF is U+D7FF and valid, ED A0 80 would be
  // U+D800 and is not; F4 8F BF BF is U+10FFFF, F4 90 80 80 one above it.
  const Case cases[] = {
      {"ascii", "abc", true},
      {"two bytes", "\xC2\xA0", true},
      {"last before surrogates", "\xED\x9F\xBF", true},
      {"first after surrogates", "\xEE\x80\x80", true},
      {"U+FFFF", "\xEF\xBF\xBF", true},
      {"four bytes", "\xF0\x9F\x98\x80", true},
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", true},
      {"overlong two bytes C0", "\xC0\xAF", false},
      {"overlong two bytes C1", "\xC1\xBF", false},
      {"overlong three bytes", "\xE0\x80\xAF", false},
      {"overlong four bytes", "\xF0\x80\x80\xAF", false},
      {"high surrogate", "\xED\xA0\x80", false},
      {"low surrogate", "\xED\xBF\xBF", false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false},
      {"lead byte F5", "\xF5\x80\x80\x80", false},
      {"lead byte FF", "\xFF", false},
      {"lone continuation", "\x80", false},
      {"truncated at end", "ab\xE2\x82", false},
      {"continuation missing", "\xE2\x28\xA1", false},
      {"Windows-1252 sharp s", "\xDF", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
    // Detection has no "unknown" result: bytes that fail as UTF-8, even a lone FF, count as
    // Windows-1252.
    EXPECT_EQ(DetectEncoding(c.bytes), c.valid ? TextEncoding::kUtf8 : TextEncoding::kWindows1252);
    // A file is read in pieces: the verdict is the same wherever they split it.
    const std::string text = "x" + c.bytes + "y";
    // Each pair a <= b gives three pieces, some of them empty. With the four-byte character, a = 2
    // and b = 3 give "x F0", "9F" and "98 80 y", so the check must carry a half-read character
    // across two calls. The added "y" means that a character cut off at the very end is covered by
    // the whole-string checks above, not here.
    for (std::size_t a = 0; a <= text.size(); ++a) {
      for (std::size_t b = a; b <= text.size(); ++b) {
        Utf8Check check;
        check.Add(std::string_view(text).substr(0, a));
        check.Add(std::string_view(text).substr(a, b - a));
        check.Add(std::string_view(text).substr(b));
        ASSERT_EQ(check.Valid(), c.valid) << "split at " << a << " and " << b;
      }
    }
  }
}

TEST(TextEncoding, Windows1252ToUtf8AndBack) {
  for (const std::string& bytes : {AllBytes(), std::string("caf\xE9 \x80")}) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    const std::string utf8 = ToUtf8(bytes, TextEncoding::kWindows1252);
    EXPECT_TRUE(IsValidUtf8(utf8));
    EXPECT_EQ(FromUtf8(utf8, TextEncoding::kWindows1252), bytes);
  }
  const struct {
    std::string windows1252;
    std::string utf8;
  } known[] = {
      {"\x80", "\xE2\x82\xAC"},                    // euro sign
      {"\xDF\xE9", "\xC3\x9F\xC3\xA9"},            // sharp s, e acute
      {"\x93q\x94", "\xE2\x80\x9Cq\xE2\x80\x9D"},  // curly quotes
      {"\x81\x9D", "\xC2\x81\xC2\x9D"},            // unassigned: the C1 controls
      {"plain", "plain"},
  };
  // The round trip alone would also pass with a wrong but reversible table, so these pairs pin the
  // actual mapping in both directions.
  for (const auto& k : known) {
    EXPECT_EQ(ToUtf8(k.windows1252, TextEncoding::kWindows1252), k.utf8);
    EXPECT_EQ(FromUtf8(k.utf8, TextEncoding::kWindows1252), k.windows1252);
  }
  EXPECT_EQ(ToUtf8("caf\xC3\xA9", TextEncoding::kUtf8), "caf\xC3\xA9");

  struct Case {
    const char* name;
    std::string utf8;
  };
  const Case unfit[] = {
      {"Greek omega", "caf\xC3\xA9 \xCE\xA9"},
      {"line separator",
       "a\xE2\x80\xA8"
       "b"},
      {"beyond the basic plane", "\xF0\x9F\x98\x80"},
      {"not UTF-8 at all", "caf\xE9"},
  };
  for (const Case& c : unfit) {
    SCOPED_TRACE(c.name);
    // One character without a place in Windows-1252 makes the whole conversion fail; nothing is
    // dropped or replaced.
    EXPECT_EQ(FromUtf8(c.utf8, TextEncoding::kWindows1252), std::nullopt);
    // With UTF-8 as the target the text comes back as it is, even the last row, which is not valid
    // UTF-8.
    EXPECT_EQ(FromUtf8(c.utf8, TextEncoding::kUtf8), c.utf8);
  }
}

// The limit counts characters and the result counts bytes: "a" plus a four-byte character is 2
// characters and 5 bytes. In the last row the encoding makes each byte a character, so 3 gives 3,
// although the same bytes read as UTF-8 would be cut inside the second character.
TEST(TextEncoding, PrefixLengthNeverSplitsACharacter) {
  const struct {
    const char* name;
    std::string text;
    std::size_t chars;
    TextEncoding encoding;
    std::size_t length;
  } cases[] = {
      {"ascii", "abcdef", 3, TextEncoding::kUtf8, 3},
      {"two-byte characters", "\xC3\xA9\xC3\xA9\xC3\xA9", 2, TextEncoding::kUtf8, 4},
      {"four-byte character", "a\xF0\x9F\x98\x80z", 2, TextEncoding::kUtf8, 5},
      {"shorter than asked", "\xC3\xA9z", 10, TextEncoding::kUtf8, 3},
      {"none", "\xC3\xA9", 0, TextEncoding::kUtf8, 0},
      {"Windows-1252 bytes", "\xC3\xA9\xC3\xA9", 3, TextEncoding::kWindows1252, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PrefixLength(c.text, c.chars, c.encoding), c.length);
  }
}

}  // namespace
}  // namespace quillop
