#include "engine/line_scan.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillop {

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

#if defined(__SSE2__)

// One bit per byte of a 64-byte block: where the byte equals `wanted`.
inline std::uint64_t MatchMask(const __m128i (&block)[4], __m128i wanted) {
  std::uint64_t mask = 0;
  for (int i = 0; i < 4; ++i) {
    const auto bits =
        static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block[i], wanted)));
    mask |= std::uint64_t{bits} << (16 * i);
  }
  return mask;
}

// Position of the n-th (from 1) set bit of mask, which has at least n.
inline int NthSetBit(std::uint64_t mask, std::uint64_t n) {
  for (; n > 1; --n) mask &= mask - 1;
  return std::countr_zero(mask);
}

#endif

}  // namespace

LineScanResult ScanNonEmptyLineEndsBytewise(const char* data, std::size_t size,
                                            std::uint64_t wanted, LineScanState& state) {
  LineScanResult result;
  std::size_t i = 0;
  while (i < size && result.found < wanted) {
    const char c = data[i++];
    if (c == kCr) {
      if (!state.atLineStart) ++result.found;
      state.previousCr = true;
      state.atLineStart = true;
    } else if (c == kLf && state.previousCr) {
      state.previousCr = false;
    } else {
      state.previousCr = false;
      state.atLineStart = false;
    }
  }
  result.consumed = i;
  return result;
}

LineScanResult ScanNonEmptyLineEnds(const char* data, std::size_t size, std::uint64_t wanted,
                                    LineScanState& state) {
  LineScanResult result;
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8(kCr);
  const __m128i lf = _mm_set1_epi8(kLf);
  for (; i + 64 <= size && result.found < wanted; i += 64) {
    __m128i block[4];
    for (int j = 0; j < 4; ++j) {
      block[j] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 16 * j));
    }
    const std::uint64_t crs = MatchMask(block, cr);
    const std::uint64_t lfs = MatchMask(block, lf);
    // Bit k of lineStarts: byte k begins a line (follows a CR, or an LF that follows a CR).
    const std::uint64_t afterCr = (crs << 1) | std::uint64_t{state.previousCr};
    const std::uint64_t lineEndLfs = lfs & afterCr;
    const std::uint64_t lineStarts = afterCr | (lineEndLfs << 1) | std::uint64_t{state.atLineStart};
    const std::uint64_t ends = crs & ~lineStarts;
    const auto count = static_cast<std::uint64_t>(std::popcount(ends));
    if (result.found + count >= wanted) {
      const int last = NthSetBit(ends, wanted - result.found);
      result.found = wanted;
      result.consumed = i + static_cast<std::size_t>(last) + 1;
      state.previousCr = true;
      state.atLineStart = true;
      return result;
    }
    result.found += count;
    state.previousCr = (crs >> 63) != 0;
    state.atLineStart = ((crs | lineEndLfs) >> 63) != 0;
  }
#endif
  if (result.found < wanted) {
    const LineScanResult tail =
        ScanNonEmptyLineEndsBytewise(data + i, size - i, wanted - result.found, state);
    result.found += tail.found;
    i += tail.consumed;
  }
  result.consumed = i;
  return result;
}

}  // namespace quillop
