#pragma once
// The destination's encoding for each pair of template and tagline file, the same in the
// engine, the windows and quillop-pick: UTF-8, with Windows-1252 text converted; a
// Windows-1252 template with a tagline that fits Windows-1252 stays Windows-1252.

#include <string>
#include <vector>

#include "common/line_end_cases.h"

namespace quillop::testing {

struct EncodingCase {
  const char* name;
  std::string source;
  std::string tagfile;  // one tagline
  std::string destination;
};

namespace encoding {

// "Grüße" in each encoding, and ASCII.
inline const std::string kUtf8Source =
    "-- \nGr\xC3\xBC\xC3\x9F"
    "e\n%TAG%\n";
inline const std::string kAsciiSource = "-- \nRegards\n%TAG%\n";
inline const std::string kWindowsSource =
    "-- \nGr\xFC\xDF"
    "e\n%TAG%\n";
inline const std::string kUtf8Head =
    "-- \nGr\xC3\xBC\xC3\x9F"
    "e\n";
inline const std::string kAsciiHead = "-- \nRegards\n";
inline const std::string kWindowsHead =
    "-- \nGr\xFC\xDF"
    "e\n";

// "Straße € 5" in each encoding, and ASCII.
inline const std::string kUtf8Tagline =
    "Stra\xC3\x9F"
    "e \xE2\x82\xAC 5";
inline const std::string kAsciiTagline = "Plain 5";
inline const std::string kWindowsTagline =
    "Stra\xDF"
    "e \x80 5";
// An arrow and an omega: no Windows-1252 byte holds them.
inline const std::string kUnfitTagline = "\xE2\x86\x92 \xCE\xA9";

inline std::string Repeat(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

}  // namespace encoding

inline const std::vector<EncodingCase>& EncodingCases() {
  using namespace encoding;
  static const std::vector<EncodingCase> cases = {
      {"UTF-8 template, UTF-8 taglines", kUtf8Source, kUtf8Tagline + "\n",
       kUtf8Head + kUtf8Tagline + "\n"},
      {"UTF-8 template, ASCII taglines", kUtf8Source, kAsciiTagline + "\n",
       kUtf8Head + kAsciiTagline + "\n"},
      {"UTF-8 template, Windows-1252 taglines", kUtf8Source, kWindowsTagline + "\n",
       kUtf8Head + kUtf8Tagline + "\n"},
      {"ASCII template, UTF-8 taglines", kAsciiSource, kUtf8Tagline + "\n",
       kAsciiHead + kUtf8Tagline + "\n"},
      {"ASCII template, ASCII taglines", kAsciiSource, kAsciiTagline + "\n",
       kAsciiHead + kAsciiTagline + "\n"},
      {"ASCII template, Windows-1252 taglines", kAsciiSource, kWindowsTagline + "\n",
       kAsciiHead + kUtf8Tagline + "\n"},
      {"Windows-1252 template, UTF-8 taglines", kWindowsSource, kUtf8Tagline + "\n",
       kWindowsHead + kWindowsTagline + "\n"},
      {"Windows-1252 template, ASCII taglines", kWindowsSource, kAsciiTagline + "\n",
       kWindowsHead + kAsciiTagline + "\n"},
      {"Windows-1252 template, Windows-1252 taglines", kWindowsSource, kWindowsTagline + "\n",
       kWindowsHead + kWindowsTagline + "\n"},
      // A tagline Windows-1252 cannot hold makes it all UTF-8.
      {"Windows-1252 template, a tagline it cannot hold", kWindowsSource, kUnfitTagline + "\n",
       kUtf8Head + kUnfitTagline + "\n"},
      // What is kept behind "%TAG%" is 255 characters, never a split one.
      {"255 characters kept behind the tagline, converted", "%TAG%" + Repeat("\xE9", 300),
       kUnfitTagline + "\n", kUnfitTagline + Repeat("\xC3\xA9", 255) + "\n"},
      {"255 UTF-8 characters kept behind the tagline", "%TAG%" + Repeat("\xC3\xA9", 300),
       kAsciiTagline + "\n", kAsciiTagline + Repeat("\xC3\xA9", 255) + "\n"},
  };
  return cases;
}

// quillop-pick --tagline: the user's own text is written as given; a template in
// Windows-1252 becomes UTF-8 for a UTF-8 text, and stays as it is for any other.
inline const std::vector<WritingCase>& GivenTaglineCases() {
  using namespace encoding;
  static const std::vector<WritingCase> cases = {
      {"UTF-8 text, Windows-1252 template", kWindowsSource, kUtf8Tagline,
       kUtf8Head + kUtf8Tagline + "\n"},
      {"UTF-8 text, UTF-8 template", kUtf8Source, kUtf8Tagline, kUtf8Head + kUtf8Tagline + "\n"},
      {"ASCII text, Windows-1252 template", kWindowsSource, kAsciiTagline,
       kWindowsHead + kAsciiTagline + "\n"},
      {"Windows-1252 bytes, Windows-1252 template", kWindowsSource, kWindowsTagline,
       kWindowsHead + kWindowsTagline + "\n"},
      {"Windows-1252 bytes, UTF-8 template", kUtf8Source, kWindowsTagline,
       kUtf8Head + kWindowsTagline + "\n"},
  };
  return cases;
}

}  // namespace quillop::testing
