/*
 * Checks the codec that reads bytes as UTF-8 if they are valid as a whole and as Windows-1252
 * otherwise. Unedited text must turn back into exactly the bytes it came from. Edited text keeps
 * the encoding of the original bytes as long as each character fits, and becomes UTF-8 when one
 * does not.
 */
#include "platform/qt/text_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace quillop::platform {
namespace {

// Not valid UTF-8, as 0x80 follows 0x7F without a lead byte, so this string takes the Windows-1252
// path with every byte value.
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
    // The encoding has to come from the original bytes, since the text alone does not tell: U+00DF
    // may stand for DF or for C3 9F.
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
    // A replacement character would mean that the byte's value is lost and cannot be written back.
    // The five unassigned bytes therefore become the control characters of the same number.
    EXPECT_FALSE(DecodeBytes(c.bytes).contains(QChar::ReplacementCharacter));
  }
}

TEST(TextCodec, EncodesEditedTextInTheOriginalEncodingWhereItFits) {
  const ShownText ansi("caf\xE9");
  EXPECT_EQ(ansi.Encoding(), TextEncoding::kWindows1252);
  // The added euro sign exists in Windows-1252, as byte 80, so the text stays in that encoding.
  EXPECT_EQ(ansi.BytesFor(QStringLiteral("caf\u00E9 \u20AC")), "caf\xE9 \x80");
  // A character Windows-1252 lacks turns the whole text into UTF-8 rather than losing it.
  EXPECT_EQ(ansi.BytesFor(QStringLiteral("caf\u00E9 \u2192")), "caf\xC3\xA9 \xE2\x86\x92");

  const ShownText utf8("caf\xC3\xA9");
  EXPECT_EQ(utf8.Encoding(), TextEncoding::kUtf8);
  EXPECT_EQ(utf8.BytesFor(QStringLiteral("caf\u00E9!")), "caf\xC3\xA9!");
}

}  // namespace
}  // namespace quillop::platform
