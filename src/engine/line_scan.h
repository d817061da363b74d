#pragma once
// Finds the line ends of non-empty lines in a stream of bytes handed over in pieces, without
// looking at the lines themselves: the fast path of counting taglines and of skipping to the
// k-th one. A line end ends an empty line when it stands at the start of a line, that is at
// the start of the file or right behind another line end. Which bytes end lines is chosen by
// LineEnds: a CR (with an LF right behind it), and with LineEnds::kLf also a lone LF.

#include <cstddef>
#include <cstdint>

#include "engine/line_ends.h"

namespace quillop {

// Where the scan stands between two pieces of the stream.
struct LineScanState {
  bool previousCr = false;  // the byte before was a CR, so an LF now is part of its line end
  bool atLineStart = true;  // the next byte begins a line
};

struct LineScanResult {
  std::size_t consumed = 0;  // bytes passed over
  std::uint64_t found = 0;   // non-empty lines whose line end lay among them
};

// Scans data until `wanted` non-empty line ends are found (consumed then ends just behind
// the last such CR or LF) or the data runs out (consumed == size).
LineScanResult ScanNonEmptyLineEnds(const char* data, std::size_t size, std::uint64_t wanted,
                                    LineScanState& state, LineEnds ends = LineEnds::kCrLf);

// The block scanners the fast scan chooses from by what the CPU has (kAuto), named so that
// tests and fuzzing can hold each against the bytewise one.
enum class LineScanKind { kAuto, kSse2, kAvx2 };
bool LineScanKindAvailable(LineScanKind kind);
LineScanResult ScanNonEmptyLineEndsWith(LineScanKind kind, const char* data, std::size_t size,
                                        std::uint64_t wanted, LineScanState& state,
                                        LineEnds ends = LineEnds::kCrLf);

// The same one byte at a time; the reference for the fast one and its tail.
LineScanResult ScanNonEmptyLineEndsBytewise(const char* data, std::size_t size,
                                            std::uint64_t wanted, LineScanState& state,
                                            LineEnds ends = LineEnds::kCrLf);

}  // namespace quillop
