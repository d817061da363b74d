#pragma once
// Reads a text file line by line: a CR ends a line and an LF right behind it belongs to that
// line end; any other LF is an ordinary character, or with LineEnds::kLf a line end of its
// own; Ctrl-Z ends the file; a line end at the very end begins no further line. Streams
// through a fixed buffer, so memory stays the size of the buffer plus the longest line handed
// out.
//
// With LineEnds::kFile the file chooses: it is read by LF until its first CR shows. A regular
// file whose first CR stands past the first buffer goes back to its start with CR line ends
// and the reader throws LineEndsChanged, so that a caller reads again what it had read wrong;
// a CR file has its CR in the first line, so that costs little, and an LF file is read once.
// A stream cannot go back: its first bytes are held up to the first CR (at most the stream
// limit of its bounds).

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

// Thrown by a reader of LineEnds::kFile that took the file for an LF file and met a CR: it
// stands at the start again, with CR line ends, and what was read before is to be forgotten.
struct LineEndsChanged {};

class LineReader {
 public:
  static constexpr std::size_t kDefaultBufferSize = 256 * 1024;

  explicit LineReader(InputFile& file, std::size_t bufferSize = kDefaultBufferSize,
                      LineEnds ends = LineEnds::kCrLf);
  LineReader(InputFile& file, LineEnds ends) : LineReader(file, kDefaultBufferSize, ends) {}

  // The line ends the file is read with; with kFile, before the first CR has shown, kLf.
  LineEnds Ends() const { return ends_; }

  // Reads ahead as far as it takes to know the line ends of a kFile reader, so that
  // LineEndsChanged is never thrown; for a reader whose lines go out as they are read.
  void DecideLineEnds();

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
  // For a kFile reader that has not met a CR: looks at the bytes just read into the buffer.
  void DecideFromBuffer();
  // Appends the stream's next bytes to the buffer; false at its end.
  bool ExtendBuffer();
  // Where the first line end byte (a CR, or with kLf also an LF) stands in n bytes at from.
  const char* FindLineEnd(const char* from, std::size_t n) const;

  InputFile& file_;
  LineEnds ends_;
  bool undecided_ = false;  // kFile and no CR met yet, the file read by LF meanwhile
  bool regular_ = true;     // can go back to its start
  std::vector<char> buffer_;
  std::uint64_t bufferOffset_ = 0;  // where in the file buffer_[0] stands
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t filled_ = 0;  // bytes read into buffer_, Ctrl-Z and what follows included
  bool endOfFile_ = false;
  LineScanState state_;
};

}  // namespace quillop
