#pragma once
// The two encodings a text file may be in: valid UTF-8 is UTF-8, anything else is
// Windows-1252 (all 256 bytes map, the five unassigned ones to the C1 controls of the same
// number). Conversions between them, and a check that reads a file's bytes piece by piece.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillop {

enum class TextEncoding { kUtf8, kWindows1252 };

bool IsValidUtf8(std::string_view bytes);
bool IsAscii(std::string_view bytes);
TextEncoding DetectEncoding(std::string_view bytes);

// The bytes as UTF-8: unchanged when they are UTF-8, else each Windows-1252 byte as its
// character.
std::string ToUtf8(std::string_view bytes, TextEncoding encoding);

// UTF-8 as bytes of the encoding; nullopt when a character has no byte there.
std::optional<std::string> FromUtf8(std::string_view utf8, TextEncoding encoding);

// The byte length of the first maxChars characters of text: UTF-8 sequences in UTF-8, single
// bytes in Windows-1252. A character is never split; only the bytes of those characters are
// looked at.
std::size_t PrefixLength(std::string_view text, std::size_t maxChars, TextEncoding encoding);

// How many characters text holds: UTF-8 sequences in UTF-8, bytes in Windows-1252.
std::size_t CharacterCount(std::string_view text, TextEncoding encoding);

// Tells whether bytes handed in pieces, split anywhere, are valid UTF-8 as a whole.
class Utf8Check {
 public:
  void Add(std::string_view piece);
  // True when every piece so far was valid and the last ends no sequence half-way.
  bool Valid() const { return !invalid_ && pending_ == 0; }

 private:
  bool invalid_ = false;
  int pending_ = 0;           // continuation bytes still due
  unsigned char low_ = 0x80;  // the range of the next continuation byte
  unsigned char high_ = 0xBF;
};

}  // namespace quillop
