#pragma once
// Which bytes end a line when a text file is read, and which end each line written.

#include <string_view>

namespace quillop {

enum class LineEnds {
  // CR or CR LF ends a line and a lone LF is an ordinary character; lines are written with
  // CR LF. The rule of a file that holds a CR.
  kCrLf,
  // A lone LF ends a line too, as in the text files of this platform; lines are written with
  // LF. The rule of a file without a CR, and of every file with quillop-pick --unix.
  kLf,
  // Chosen by each file as it is read: kCrLf when it holds a CR before its end or its first
  // Ctrl-Z, kLf otherwise. A LineReader resolves it to one of the two.
  kFile,
};

// The bytes that end a line written under ends.
constexpr std::string_view LineBreak(LineEnds ends) {
  return ends == LineEnds::kLf ? std::string_view("\n") : std::string_view("\r\n");
}

}  // namespace quillop
