#pragma once
// Finds the CRs that end non-empty lines in a stream of bytes handed over in pieces, without
// looking at the lines themselves: the fast path of counting taglines and of skipping to the
// k-th one. A CR ends an empty line when it stands at the start of a line, that is at the
// start of the file, right after a CR, or right after a CR LF pair.

#include <cstddef>
#include <cstdint>

namespace quillop {

// Where the scan stands between two pieces of the stream.
struct LineScanState {
  bool previousCr = false;  // the byte before was a CR, so an LF now is part of its line end
  bool atLineStart = true;  // the next byte begins a line
};

struct LineScanResult {
  std::size_t consumed = 0;  // bytes passed over
  std::uint64_t found = 0;   // non-empty lines whose CR lay among them
};

// Scans data until `wanted` non-empty line ends are found (consumed then ends just behind
// the last such CR) or the data runs out (consumed == size).
LineScanResult ScanNonEmptyLineEnds(const char* data, std::size_t size, std::uint64_t wanted,
                                    LineScanState& state);

// The block scanners the fast scan chooses from by what the CPU has (kAuto), named so that
// tests and fuzzing can hold each against the bytewise one.
enum class LineScanKind { kAuto, kSse2, kAvx2 };
bool LineScanKindAvailable(LineScanKind kind);
LineScanResult ScanNonEmptyLineEndsWith(LineScanKind kind, const char* data, std::size_t size,
                                        std::uint64_t wanted, LineScanState& state);

// The same one byte at a time; the reference for the fast one and its tail.
LineScanResult ScanNonEmptyLineEndsBytewise(const char* data, std::size_t size,
                                            std::uint64_t wanted, LineScanState& state);

}  // namespace quillop
