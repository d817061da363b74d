#include "settings/profile_text.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace quillop {
namespace {

struct FindCase {
  const char* what;
  std::string text;
  const char* section;
  const char* key;
  std::optional<std::string> value;
};

TEST(FindProfileValueTest, FindsTheKeyOfTheSection) {
  const FindCase cases[] = {
      {"plain", "[Options]\r\nTime=5\r\n", "Options", "Time", "5"},
      {"names ignore ASCII case", "[OPTIONS]\r\ntime=5", "Options", "TIME", "5"},
      {"blanks around names and value", "  [ Options ]  \r\n\t Time \t=\t 5 \t\r\n", "Options",
       "Time", "5"},
      {"inner blanks stay", "[S]\r\nK=a  b\r\n", "S", "K", "a  b"},
      {"first = splits", "[S]\r\nK=a=b\r\n", "S", "K", "a=b"},
      {"empty value", "[S]\r\nK=\r\n", "S", "K", ""},
      {"quotes stay", "[S]\r\nK=\"x y\"\r\n", "S", "K", "\"x y\""},
      {"8-bit bytes stay", "[S]\r\nK=Gr\xDF\r\n", "S", "K", "Gr\xDF"},
      {"LF line ends", "[S]\nA=1\nK=7\n", "S", "K", "7"},
      {"lone CR line ends", "[S]\rA=1\rK=7\r", "S", "K", "7"},
      {"mixed line ends", "[S]\r\nA=1\rK=8\nB=2", "S", "K", "8"},
      {"text after the bracket", "[S] junk\r\nK=4", "S", "K", "4"},
      {"line without = is passed over", "[S]\r\nK\r\nK=6", "S", "K", "6"},
      {"longer key is another key", "[S]\r\nKey=9\r\nK=6", "S", "K", "6"},
      {"first of two equal keys", "[S]\r\nK=1\r\nK=2\r\n", "S", "K", "1"},
      {"section named twice", "[S]\r\nA=1\r\n[T]\r\nK=0\r\n[S]\r\nK=2\r\n", "S", "K", "2"},
      {"missing key", "[S]\r\nA=1\r\n", "S", "K", std::nullopt},
      {"missing section", "[T]\r\nK=1\r\n", "S", "K", std::nullopt},
      {"empty text", "", "S", "K", std::nullopt},
      {"key of another section", "[Position]\r\nTime=30\r\n[Options]\r\nX=1", "Options", "Time",
       std::nullopt},
      {"longer section name", "[Options2]\r\nTime=1", "Options", "Time", std::nullopt},
      {"key before any section", "Time=3\r\n[Options]\r\n", "Options", "Time", std::nullopt},
      {"comment", "[S]\r\n;K=3\r\n  ; K=4\r\n", "S", "K", std::nullopt},
      {"unclosed bracket is no section", "[S\r\nK=4", "S", "K", std::nullopt},
      {"byte-order mark before the first section", "\xEF\xBB\xBF[S]\r\nK=5\r\n", "S", "K", "5"},
      {"byte-order mark before a first key", "\xEF\xBB\xBF;c\r\n[S]\r\nK=5", "S", "K", "5"},
      {"byte-order mark further on is text", "[T]\r\n\xEF\xBB\xBF[S]\r\nK=5", "S", "K",
       std::nullopt},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FindProfileValue(c.text, c.section, c.key), c.value);
  }
}

struct SetCase {
  const char* what;
  std::string before;
  const char* section;
  const char* key;
  std::string value;
  std::string after;
};

TEST(SetProfileValueTest, ChangesOnlyWhatItMust) {
  const SetCase cases[] = {
      {"empty text", "", "S", "K", "V", "[S]\r\nK=V\r\n"},
      {"replace keeps the key as written and the line end", "[S]\n  k = old \nX=1\n", "S", "K",
       "new", "[S]\n  k =new\nX=1\n"},
      {"replace with empty text", "[S]\r\nK=old\r\n", "S", "K", "", "[S]\r\nK=\r\n"},
      {"replace on a last line without line end", "[S]\r\nK=old", "S", "K", "new", "[S]\r\nK=new"},
      {"replace between lone CRs", "[S]\rK=old\rZ=1", "S", "K", "new", "[S]\rK=new\rZ=1"},
      {"replace matches case-insensitively", "[options]\r\nTIME=1\r\n", "Options", "Time", "2",
       "[options]\r\nTIME=2\r\n"},
      {"new key after the section's last key line", "[S]\r\nA=1\r\n;c\r\n\r\n[T]\r\n", "S", "B",
       "2", "[S]\r\nA=1\r\nB=2\r\n;c\r\n\r\n[T]\r\n"},
      {"new key in a section without keys", "[S]\r\n;c\r\n[T]\r\nA=1\r\n", "S", "B", "2",
       "[S]\r\nB=2\r\n;c\r\n[T]\r\nA=1\r\n"},
      {"new key after a last line without line end", "[S]\nA=1", "S", "B", "2", "[S]\nA=1\nB=2\n"},
      {"new key after a bare section line", "[S]", "S", "B", "2", "[S]\r\nB=2\r\n"},
      {"new key goes to the first of two equal sections", "[S]\r\nA=1\r\n[T]\r\n[S]\r\nC=3\r\n",
       "S", "B", "2", "[S]\r\nA=1\r\nB=2\r\n[T]\r\n[S]\r\nC=3\r\n"},
      {"key in the second of two equal sections", "[S]\r\nA=1\r\n[S]\r\nB=1\r\n", "S", "B", "2",
       "[S]\r\nA=1\r\n[S]\r\nB=2\r\n"},
      {"same key in another section stays", "[T]\r\nK=1\r\n[S]\r\n", "S", "K", "2",
       "[T]\r\nK=1\r\n[S]\r\nK=2\r\n"},
      {"a comment is no key", "[S]\r\n;K=1\r\n", "S", "K", "2", "[S]\r\nK=2\r\n;K=1\r\n"},
      {"new section at the end", "[T]\nA=1\n", "S", "K", "V", "[T]\nA=1\n[S]\nK=V\n"},
      {"new section after a last line without line end", "[T]\r\nA=1", "S", "K", "V",
       "[T]\r\nA=1\r\n[S]\r\nK=V\r\n"},
      {"lone CR convention", "[T]\rA=1\r", "S", "K", "V", "[T]\rA=1\r[S]\rK=V\r"},
      {"first line end sets the convention", "[T]\nA=1\r\n", "S", "K", "V",
       "[T]\nA=1\r\n[S]\nK=V\n"},
      {"no lone CR right before an LF, which would swallow the empty line it ends",
       "x\r[S]\nA=1\n\n", "S", "B", "1", "x\r[S]\nA=1\nB=1\r\n\n"},
      {"lines before any section stay", "; head\r\nloose\r\n", "S", "K", "V",
       "; head\r\nloose\r\n[S]\r\nK=V\r\n"},
      {"byte-order mark stays before a changed first section", "\xEF\xBB\xBF[S]\r\nK=1\r\n", "S",
       "K", "2", "\xEF\xBB\xBF[S]\r\nK=2\r\n"},
      {"byte-order mark stays before a new key", "\xEF\xBB\xBF[S]\nA=1\n", "S", "K", "2",
       "\xEF\xBB\xBF[S]\nA=1\nK=2\n"},
      {"byte-order mark alone", "\xEF\xBB\xBF", "S", "K", "V", "\xEF\xBB\xBF[S]\r\nK=V\r\n"},
      {"8-bit value", "", "S", "K",
       "Quillop 1.60\xDF"
       "1",
       "[S]\r\nK=Quillop 1.60\xDF"
       "1\r\n"},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string after = SetProfileValue(c.before, c.section, c.key, c.value);
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(FindProfileValue(after, c.section, c.key), c.value);
  }
}

struct WritableCase {
  const char* what;
  std::string section;
  std::string key;
  std::string value;
  bool writable;
};

// A writable entry reads back (without the blanks around its value) and changes no other key;
// a refused one would not be found again or would read as another section or key.
TEST(ProfileEntryWritableTest, AcceptsWhatReadsBack) {
  const WritableCase cases[] = {
      {"plain", "Options", "Time", "5", true},
      {"empty names", "", "", "v", true},
      {"blanks inside names", "My Options", "Font Name", "x", true},
      {"blanks around the value", "S", "K", " \tv  ", true},
      {"= ; [ ] in the value", "S", "K", "a=b;[c]", true},
      {"key opening a bracket it does not close", "S", "[K", "v", true},
      {"line break in the value", "S", "K", "a\r\nb", false},
      {"LF in the section", "S\n", "K", "v", false},
      {"lone CR in the key", "S", "K\r", "v", false},
      {"closing bracket in the section", "S]x", "K", "v", false},
      {"blank before the section", " S", "K", "v", false},
      {"tab after the section", "S\t", "K", "v", false},
      {"blank after the key", "S", "K ", "v", false},
      {"= in the key", "S", "K=1", "v", false},
      {"key that makes a comment", "S", ";K", "v", false},
      {"key line that reads as a section line", "S", "[K", "v]", false},
      {"key in brackets", "S", "[K]", "v", false},
  };
  const std::string text = "; c\r\n[S]\r\nA=1\r\n[T]\r\nK=2\r\n";
  for (const WritableCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ProfileEntryWritable(c.section, c.key, c.value), c.writable);
    if (!c.writable) continue;
    const std::string after = SetProfileValue(text, c.section, c.key, c.value);
    const std::size_t start = c.value.find_first_not_of(" \t");
    const std::size_t end = c.value.find_last_not_of(" \t");
    EXPECT_EQ(FindProfileValue(after, c.section, c.key), c.value.substr(start, end - start + 1));
    EXPECT_EQ(FindProfileValue(after, "S", "A"), "1");
    EXPECT_EQ(FindProfileValue(after, "T", "K"), "2");
  }
}

}  // namespace
}  // namespace quillop
