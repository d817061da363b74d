#pragma once
// Reads a text file line by line: a CR ends a line and an LF right behind it belongs to that
// line end; any other LF is an ordinary character, or with LineEnds::kLf a line end of its
// own; Ctrl-Z ends the file; a line end at the very end begins no further line. Streams
// through a fixed buffer, so memory stays the size of the buffer plus the longest line handed
// out.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/line_ends.h"
#include "engine/line_scan.h"
#include "files/input_file.h"

namespace quillop {

// A place in the file from which reading can go on as if it had come there from the start.
struct LinePosition {
  std::uint64_t offset = 0;          // bytes from the start of the file
  std::uint64_t nonEmptyBefore = 0;  // non-empty lines ended before it, counted by the skip
  LineScanState state;
};

class LineReader {
 public:
  static constexpr std::size_t kDefaultBufferSize = 256 * 1024;

  explicit LineReader(InputFile& file, std::size_t bufferSize = kDefaultBufferSize,
                      LineEnds ends = LineEnds::kCrLf);
  LineReader(InputFile& file, LineEnds ends) : LineReader(file, kDefaultBufferSize, ends) {}

  LineEnds Ends() const { return ends_; }

  // The next line into `line` (empty lines too); false at the end of the file.
  bool ReadLine(std::string& line);

  // Passes over lines until `count` non-empty ones are behind; returns how many were, fewer
  // only at the end of the file. Empty lines after the last one counted are not passed.
  std::uint64_t SkipNonEmptyLines(std::uint64_t count);

  // The same, telling atEachRead where it stands each time it has read a further piece of
  // the file (nonEmptyBefore counts from the start of this call).
  std::uint64_t SkipNonEmptyLines(std::uint64_t count,
                                  const std::function<void(const LinePosition&)>& atEachRead);

  // Goes on from a position noted in an earlier reading of the same, unchanged file.
  void Resume(const LinePosition& position);

  // Passes over empty lines, so the next ReadLine gives a non-empty line or the end.
  void SkipEmptyLines();

 private:
  bool Fill();  // false at the end of the file
  // Where the first line end byte (a CR, or with kLf also an LF) stands in n bytes at from.
  const char* FindLineEnd(const char* from, std::size_t n) const;

  InputFile& file_;
  LineEnds ends_;
  std::vector<char> buffer_;
  std::uint64_t bufferOffset_ = 0;  // where in the file buffer_[0] stands
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t filled_ = 0;  // bytes read into buffer_, Ctrl-Z and what follows included
  bool endOfFile_ = false;
  LineScanState state_;
};

}  // namespace quillop
