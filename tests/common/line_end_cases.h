#pragma once
// Files of each kind of line ends, read and written the same way by the engine, the windows
// and quillop-pick. Each tagline file holds none, one or three taglines, the three in the
// order that the seeds kSeedsOfThree draw them.

#include <cstdint>
#include <string>
#include <vector>

namespace quillop::testing {

// Seeds that draw the first, second and third of three taglines.
inline constexpr std::uint32_t kSeedsOfThree[] = {0, 11, 22};

struct ReadingCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> taglines;
};

inline const std::vector<ReadingCase>& ReadingCases() {
  static const std::vector<ReadingCase> cases = {
      {"LF", "one\ntwo\n\n\nthree\n", {"one", "two", "three"}},
      {"CR LF", "one\r\ntwo\r\n\r\nthree\r\n", {"one", "two", "three"}},
      {"CR", "one\rtwo\r\rthree\r", {"one", "two", "three"}},
      // Any CR keeps a lone LF inside its line.
      {"CR LF with lone LFs",
       "one\r\ntwo\nstill two\r\nthree\n",
       {"one", "two\nstill two", "three\n"}},
      // What follows a Ctrl-Z is never read, its CR neither.
      {"LF before a Ctrl-Z", "one\ntwo\nthree\n\x1a\r\nfour\r\n", {"one", "two", "three"}},
      {"CR LF before a Ctrl-Z", "one\r\ntwo\nthree\r\nfour\r\n\x1a", {"one", "two\nthree", "four"}},
      {"empty", "", {}},
      {"one line without a line end", "only", {"only"}},
      {"LF lines, the last without one", "one\ntwo\nthree", {"one", "two", "three"}},
  };
  return cases;
}

// The destination written from a template with a tagline: its lines, "%LINE%" included, end
// as the template's do, CR LF for CR or CR LF and LF for LF or none.
struct WritingCase {
  const char* name;
  std::string source;
  std::string tagline;
  std::string destination;
};

inline const std::vector<WritingCase>& WritingCases() {
  static const std::vector<WritingCase> cases = {
      {"LF", "-- \n%TAG%\n", "T", "-- \nT\n"},
      {"LF, %LINE%", "-- \n%TAG%\n", "a%LINE%b", "-- \na\nb\n"},
      {"CR LF", "-- \r\n%TAG%\r\n", "T", "-- \r\nT\r\n"},
      {"CR LF, %LINE%", "-- \r\n%TAG%\r\n", "a%LINE%b", "-- \r\na\r\nb\r\n"},
      {"CR", "-- \r%TAG%\r", "T", "-- \r\nT\r\n"},
      {"CR, %LINE%", "-- \r%TAG%\r", "a%LINE%b", "-- \r\na\r\nb\r\n"},
      {"no line end", "%TAG%", "T", "T\n"},
      {"no line end, %LINE%", "%TAG%", "a%LINE%b", "a\nb\n"},
      // A lone LF of a CR LF template is a character of its line, written as it stands.
      {"CR LF with a lone LF", "x\ny\r\n%TAG%\r\n", "T", "x\ny\r\nT\r\n"},
  };
  return cases;
}

}  // namespace quillop::testing
