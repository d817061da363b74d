// The tag pass and the line pass on one source line: what the destination receives for it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "engine/template_expansion.h"

namespace quillop {
namespace {

// The tag pass as the rules read, one rebuilt line per replacement.
std::string ReferenceTagPass(std::string line, const std::string& tagline) {
  // The length is taken once, so a growing line does not lengthen the scan. "%TAG% / %TAG%" has 13
  // characters: a tagline of 9 puts the second marker at index 12, where it is still found, and
  // one of 10 puts it at 13, where it is not.
  const std::size_t length = line.size();
  for (std::size_t p = 0; p < length; ++p) {
    // An empty or short tagline can shrink the line below p, and substr throws when its start lies
    // past the end; the clamp gives an empty window instead.
    std::string window = line.substr(std::min(p, line.size()), 5);
    for (char& c : window) {
      // Only ASCII letters fold, whatever the locale, so bytes such as 0xE1 and 0xC1 stay
      // different.
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    // After a replacement p advances by just one, so the tagline is itself examined from its
    // second character on. With the line "%TAG%" and the tagline "X%TAG%", each of the five
    // positions matches in turn and adds one X, giving "XXXXX%TAG%". No more than 255 characters
    // behind the marker survive each replacement; the text before it is never cut.
    if (window == "%TAG%") line = line.substr(0, p) + tagline + line.substr(p + 5, 255);
  }
  return line;
}

using TagPass = std::string (*)(std::string, const std::string&);

// Turns the in-place pass into one that returns its result, so that it fits TagPass and can be
// swapped with the reference.
std::string ProgramTagPass(std::string line, const std::string& tagline) {
  ApplyTagPass(line, tagline);
  return line;
}

// What the destination file receives for one source line: the passes, then CR LF.
std::string DestinationBytes(std::string line, const std::string& tagline,
                             TagPass tagPass = ProgramTagPass) {
  // The tag pass has to come first: a %LINE% brought in by the tagline is then still split by the
  // line pass.
  line = tagPass(std::move(line), tagline);
  std::string out;
  AppendLinePass(line, out);
  return out + "\r\n";
}

// The expected text includes the closing CR LF. The name also becomes part of the test's name, so
// it must stay unique within its table after CaseName has changed it.
struct ExpansionCase {
  const char* name;
  std::string line;
  std::string tagline;
  std::string expected;
};

// These strings must stand above the table that uses them, because namespace-scope objects in one
// source file are initialized in order of definition. 300 characters exceed the 255 kept behind a
// marker, and 255 is what remains of them.
const std::string k300 = std::string(300, 'y');
const std::string k255 = std::string(255, 'y');
const std::string kTen = "0123456789";

// With an empty tagline, "%TAG%%TAG%" becomes "%TAG%" at index 0 while the pass goes on to index
// 1, so the second marker is left as it stands.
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

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type; without it a failure would print the struct's raw bytes.
void PrintTo(const ExpansionCase& c, std::ostream* out) { *out << c.name; }

class ExpansionTest : public ::testing::TestWithParam<ExpansionCase> {};

TEST_P(ExpansionTest, DestinationLine) {
  const ExpansionCase& c = GetParam();
  EXPECT_EQ(DestinationBytes(c.line, c.tagline), c.expected);
}

// The differential tests below are only as good as the reference.
TEST_P(ExpansionTest, ReferenceAgrees) {
  const ExpansionCase& c = GetParam();
  // The line pass is the same as in the test above, so a failure here alone points to the
  // reference tag pass.
  EXPECT_EQ(DestinationBytes(c.line, c.tagline, ReferenceTagPass), c.expected);
}

// GoogleTest accepts only ASCII letters, digits and underscores in these names, so "lower-case
// marker" becomes "lower_case_marker". Two names that differ only in punctuation would collide.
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

std::string Repeat(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Text over 80 characters is cut to its first 60 with the full length behind it, so 300 characters
// end in "...(300)".
std::string Printable(const std::string& text) {
  return text.size() <= 80 ? text : text.substr(0, 60) + "...(" + std::to_string(text.size()) + ")";
}

// There is no expected text, as the reference supplies it. In the first case the tagline "x%TA"
// meets the "G%" left behind the marker, and together they form a new marker at index 1, which
// must be replaced as well.
struct TagPassCase {
  const char* name;
  std::string line;
  std::string tagline;
};

// At 250 characters the fill stays within the 255 kept behind a marker, while two of them exceed
// it and get cut. It also makes the line long enough for the scan to run through a long tagline.
const std::string kFill = std::string(250, '-');

// Where the pass can go wrong when it keeps the tagline apart from the text behind it.
const TagPassCase kTagPassCases[] = {
    {"marker split by the tagline's end", "%TAG%G%%TAG%G%", "x%TA"},
    {"mixed-case marker split by the tagline's end", "%TAG%aG%" + kFill, "x%t"},
    {"marker split one character before the tagline's end", "%tag%AG% and more", "ab%T"},
    {"marker starting at the tagline's last character", "%TAG%TAG%TAG%TAG%", "x%"},
    {"tagline of 1, a percent sign", "%TAG%TAG%TAG%", "%"},
    {"tagline of 2", "%TAG%AG%%TAG%AG%", "%T"},
    {"tagline of 3", "%TAG%G%%TAG%G%", "%TA"},
    {"tagline of 4", "%TAG%%%TAG%%", "%TAG"},
    {"tagline that is a marker", "%TAG%" + kFill, "%TAG%"},
    {"tagline of 6 holding a marker", "%TAG%" + kFill, "X%TAG%"},
    {"tagline of markers", "%TAG%%TAG%" + kFill, "%TAG%%tag%%TaG%"},
    {"tagline of markers on a short line", "%TAG%ab", "%TAG%%TAG%%TAG%"},
    {"marker in the tagline with text behind it", "%TAG%" + kFill + kFill, "X%TAG%Y"},
    {"marker in a tagline longer than what is kept", "%TAG%" + kFill + kFill,
     "X%TAG%" + std::string(300, 't')},
    {"kept text reaches past the tagline's end", "%TAG%" + kFill + "%TAG%",
     "X%TAG%" + std::string(200, 't')},
    {"254 characters behind the marker", "%TAG%" + std::string(254, 'y'), "x%TAG%"},
    {"255 characters behind the marker", "%TAG%" + std::string(255, 'y'), "x%TAG%"},
    {"256 characters behind the marker", "%TAG%" + std::string(256, 'y'), "x%TAG%"},
    {"marker cut by the kept length", "%TAG%" + std::string(252, 'y') + "%TAG%", "t"},
    {"line's end reached inside the tagline", "%TAG%ab", "xyz%TAG%uvw%TAG%"},
    {"line's end at the marker in the tagline", "%TAG%x", "abcde%TAG%"},
    {"line's end one before the marker in the tagline", "%TAG%", "abcde%TAG%"},
    {"line's end reached in the kept text", "%TAG%%TAG%" + kFill + "%TAG%", "ab"},
    {"text before the first marker", "head %% %TAG% tail %TAG%", "[%TAG%]"},
    {"empty tagline joins a marker", "%TA%TAG%G%%TAG%", ""},
    {"empty tagline with markers behind", Repeat("%TAG%", 60) + kFill, ""},
    {"long line of markers, short tagline", Repeat("%TAG%", 200), "%TAG%%"},
};

void PrintTo(const TagPassCase& c, std::ostream* out) { *out << c.name; }

class TagPassTest : public ::testing::TestWithParam<TagPassCase> {};

TEST_P(TagPassTest, SameAsReference) {
  const TagPassCase& c = GetParam();
  EXPECT_EQ(ProgramTagPass(c.line, c.tagline), ReferenceTagPass(c.line, c.tagline));
}

// Wraps the name in an otherwise empty ExpansionCase so that both suites share one renaming rule.
std::string TagPassCaseName(const ::testing::TestParamInfo<TagPassCase>& param) {
  return CaseName({ExpansionCase{param.param.name, {}, {}, {}}, param.index});
}

INSTANTIATE_TEST_SUITE_P(Cases, TagPassTest, ::testing::ValuesIn(kTagPassCases), TagPassCaseName);

// Random lines and taglines over the markers' characters, with whole markers and their halves
// mixed in so that markers abound and are split at every place; some lines are longer than
// what is kept behind a marker.
TEST(TagPassRandom, SameAsReference) {
  constexpr std::string_view kAlphabet = "%TAGtag-";
  constexpr std::string_view kPieces[] = {"%TAG%", "%tag%", "%TaG%", "%TA", "G%", "%T"};
  // The fixed seed and the standard's exact definition of this generator give the same rounds on
  // every run, so a failing round can be repeated.
  std::mt19937 random(20240611);
  // Yields 0 to below - 1; below must not be zero. The plain remainder keeps the values the same
  // across standard libraries, which the library's distributions do not promise.
  const auto pick = [&random](std::size_t below) {
    return static_cast<std::size_t>(random() % below);
  };
  const auto text = [&](std::size_t length) {
    std::string out;
    while (out.size() < length) {
      // About one draw in four adds a whole piece; the others add a single character, which can
      // complete or break a marker.
      if (pick(4) == 0) {
        out += kPieces[pick(std::size(kPieces))];
      } else {
        out += kAlphabet[pick(kAlphabet.size())];
      }
    }
    // A piece may overshoot the wanted length, and cutting it back can leave part of a marker at
    // the end.
    out.resize(length);
    return out;
  };
  for (int round = 0; round < 20000; ++round) {
    // Every tenth line has 250 to 549 characters and the others 0 to 39. Every seventh tagline has
    // up to 299 and the others up to 8, so long lines meet both long and short taglines.
    const std::size_t lineLength = round % 10 == 0 ? 250 + pick(300) : pick(40);
    const std::size_t taglineLength = round % 7 == 0 ? pick(300) : pick(9);
    // Line and tagline are drawn in separate statements, which fixes the order in which they use
    // the generator; as arguments of one call their order would be unspecified.
    const std::string line = text(lineLength);
    const std::string tagline = text(taglineLength);
    // Stops at the first round that differs, instead of reporting up to 20000 of them.
    ASSERT_EQ(ProgramTagPass(line, tagline), ReferenceTagPass(line, tagline))
        << "round " << round << ", line '" << Printable(line) << "', tagline '"
        << Printable(tagline) << "'";
  }
}

}  // namespace
}  // namespace quillop
