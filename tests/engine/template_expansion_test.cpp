// The tag pass and the line pass on one source line: what the destination receives for it.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/template_expansion.h"

namespace quillop {
namespace {

// What the destination file receives for one source line: the passes, then CR LF.
std::string DestinationBytes(std::string line, const std::string& tagline) {
  ApplyTagPass(line, tagline);
  std::string out;
  AppendLinePass(line, out);
  return out + "\r\n";
}

struct ExpansionCase {
  const char* name;
  std::string line;
  std::string tagline;
  std::string expected;
};

const std::string k300 = std::string(300, 'y');
const std::string k255 = std::string(255, 'y');
const std::string kTen = "0123456789";

const ExpansionCase kCases[] = {
    {"lower-case marker", "Regards, %tag%", "Be nice.", "Regards, Be nice.\r\n"},
    {"mixed-case marker", "%TaG%!", "T", "T!\r\n"},
    {"non-ASCII letter does not fold", "%T\xc1G% %t\xe1g%", "T", "%T\xc1G% %t\xe1g%\r\n"},
    {"second marker still within the line", "%TAG% / %TAG%", "123456789",
     "123456789 / 123456789\r\n"},
    {"second marker pushed past the line's length", "%TAG% / %TAG%", "1234567890",
     "1234567890 / %TAG%\r\n"},
    {"adjacent markers, short tagline", "%TAG%%TAG%", "ab", "abab\r\n"},
    {"adjacent markers, long tagline", "%TAG%%TAG%", "abcdef", "abcdefabcdef\r\n"},
    {"marker in the tagline is replaced while examined", "%TAG%", "X%TAG%", "XXXXX%TAG%\r\n"},
    {"empty tagline moves the next marker behind the pass", "%TAG%%TAG%", "", "%TAG%\r\n"},
    {"percent before the marker", "%%TAG%", "t", "%t\r\n"},
    {"percent in the tagline", "%TAG%", "100%", "100%\r\n"},
    {"marker cut short", "x%TA", "t", "x%TA\r\n"},
    {"line marker in the tagline", "-- %TAG%", "one%LINE%two", "-- one\r\ntwo\r\n"},
    {"line marker in any case", "a%line%b", "t", "a\r\nb\r\n"},
    {"line marker alone", "%LINE%", "t", "\r\n\r\n"},
    {"tag then line marker", "%tag%%line%", "Q", "Q\r\n\r\n"},
    {"line marker cut short", "x%LINE", "t", "x%LINE\r\n"},
    {"empty line", "", "t", "\r\n"},
    {"255 characters kept behind the marker", "%TAG%" + k300, "T", "T" + k255 + "\r\n"},
    {"text before the marker is kept whole", kTen + "%TAG%" + k300, "T",
     kTen + "T" + k255 + "\r\n"},
    {"a marker among the dropped characters", "%TAG%" + k255 + "%TAG%", "T", "T" + k255 + "\r\n"},
    {"long line without marker", std::string(1000, 'z'), "t", std::string(1000, 'z') + "\r\n"},
    {"LF characters pass through", "a\nb %TAG%", "t", "a\nb t\r\n"},
};

void PrintTo(const ExpansionCase& c, std::ostream* out) { *out << c.name; }

class ExpansionTest : public ::testing::TestWithParam<ExpansionCase> {};

TEST_P(ExpansionTest, DestinationLine) {
  const ExpansionCase& c = GetParam();
  EXPECT_EQ(DestinationBytes(c.line, c.tagline), c.expected);
}

std::string CaseName(const ::testing::TestParamInfo<ExpansionCase>& param) {
  std::string name;
  for (const char* p = param.param.name; *p != '\0'; ++p) {
    const bool plain =
        (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9');
    name += plain ? *p : '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpansionTest, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
}  // namespace quillop
