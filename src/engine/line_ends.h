#pragma once
// Which bytes end a line when a text file is read, and which end each line written.

#include <string_view>

namespace quillop {

enum class LineEnds {
  // CR or CR LF ends a line and a lone LF is an ordinary character; lines are written with
  // CR LF. The rule of every file the program reads and writes.
  kCrLf,
  // A lone LF ends a line too, as in the text files of this platform; lines are written with
  // LF. Only on request (quillop-pick --unix).
  kLf,
};

// The bytes that end a line written under ends.
constexpr std::string_view LineBreak(LineEnds ends) {
  return ends == LineEnds::kLf ? std::string_view("\n") : std::string_view("\r\n");
}

}  // namespace quillop
