#include "platform/qt/text_codec.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quillop::platform {
namespace {

std::string AllBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

TEST(TextCodec, BytesSurviveDecodeAndEncode) {
  const std::string cases[] = {
      "",
      "plain ASCII, with\ttab",
      "Quillop 1.60\xDF"
      "1",  // Windows-1252 sharp s
      "Gr\xC3\xBC\xC3\x9F"
      "e",                     // UTF-8
      "\x81\x8D\x8F\x90\x9D",  // the five unassigned Windows-1252 bytes
      "\x80\x9F\xA0\xFF",      // euro sign, Y diaeresis, nbsp, y diaeresis
      "emoji \xF0\x9F\x98\x80 and \xE2\x82\xAC",
      "caf\xE9 and \xC3\xA9 mixed",  // not valid UTF-8 as a whole
      "\xEF\xBB\xBF"
      "byte-order mark first",
      std::string("nul\0inside", 10),
      AllBytes(),
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    const QString text = DecodeBytes(bytes);
    EXPECT_EQ(EncodeText(text, DetectEncoding(bytes)), bytes);
    const ShownText shown(bytes);
    EXPECT_EQ(shown.BytesFor(shown.Text()), bytes);
  }
}

TEST(TextCodec, DecodesWindows1252WhereNotUtf8) {
  struct Case {
    std::string bytes;
    QString text;
  };
  const Case cases[] = {
      {"\xDF", QStringLiteral("\u00DF")},
      {"1.60\xDF"
       "1",
       QStringLiteral("1.60\u00DF"
                      "1")},
      {"\x80", QStringLiteral("\u20AC")},
      {"\x8A\x9A", QStringLiteral("\u0160\u0161")},
      {"\x81\x8D\x8F\x90\x9D", QStringLiteral("\u0081\u008D\u008F\u0090\u009D")},
      {"\xC3\x9F", QStringLiteral("\u00DF")},  // valid UTF-8 stays UTF-8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    EXPECT_EQ(DecodeBytes(c.bytes), c.text);
    EXPECT_FALSE(DecodeBytes(c.bytes).contains(QChar::ReplacementCharacter));
  }
}

TEST(TextCodec, RecognisesValidUtf8Only) {
  struct Case {
    const char* name;
    std::string bytes;
    bool valid;
  };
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
    EXPECT_EQ(DetectEncoding(c.bytes), c.valid ? ByteEncoding::Utf8 : ByteEncoding::Windows1252);
    // Whatever the verdict, the bytes come back unchanged.
    EXPECT_EQ(EncodeText(DecodeBytes(c.bytes), DetectEncoding(c.bytes)), c.bytes);
  }
}

TEST(TextCodec, EncodesEditedTextInTheOriginalEncodingWhereItFits) {
  const ShownText ansi("caf\xE9");
  EXPECT_EQ(ansi.Encoding(), ByteEncoding::Windows1252);
  EXPECT_EQ(ansi.BytesFor(QStringLiteral("caf\u00E9 \u20AC")), "caf\xE9 \x80");
  // A character Windows-1252 lacks turns the whole text into UTF-8 rather than losing it.
  EXPECT_EQ(ansi.BytesFor(QStringLiteral("caf\u00E9 \u2192")), "caf\xC3\xA9 \xE2\x86\x92");

  const ShownText utf8("caf\xC3\xA9");
  EXPECT_EQ(utf8.Encoding(), ByteEncoding::Utf8);
  EXPECT_EQ(utf8.BytesFor(QStringLiteral("caf\u00E9!")), "caf\xC3\xA9!");
}

// The memo holds its text as UTF-8; these take it from the file's bytes and back.
TEST(TextCodec, Utf8TextToAndFromTheFilesBytes) {
  for (const std::string& bytes : {AllBytes(), std::string("caf\xE9 \x80")}) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    const std::string utf8 = ToUtf8(bytes, ByteEncoding::Windows1252);
    EXPECT_TRUE(IsValidUtf8(utf8));
    EXPECT_EQ(utf8, DecodeBytes(bytes, ByteEncoding::Windows1252).toStdString());
    EXPECT_EQ(FromUtf8(utf8, ByteEncoding::Windows1252), bytes);
  }
  EXPECT_EQ(ToUtf8("caf\xC3\xA9", ByteEncoding::Utf8), "caf\xC3\xA9");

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
    EXPECT_EQ(FromUtf8(c.utf8, ByteEncoding::Windows1252), std::nullopt);
    EXPECT_EQ(FromUtf8(c.utf8, ByteEncoding::Utf8), c.utf8);
  }
}

}  // namespace
}  // namespace quillop::platform
