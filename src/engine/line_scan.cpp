#include "engine/line_scan.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QUILLOP_SCAN_AVX2 1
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

#endif

// The line ends of one 64-byte block at data + i, from where its CRs and LFs stand; true once
// the wanted number is reached (result and state then end behind the last one). The mode is a
// template argument so that each keeps a loop of its own, with nothing to test per block.
template <LineEnds kEnds>
[[gnu::always_inline]] inline bool StepBlock(std::uint64_t crs, std::uint64_t lfs, std::size_t i,
                                             std::uint64_t wanted, LineScanState& state,
                                             LineScanResult& result) {
  constexpr bool kLfEnds = kEnds == LineEnds::kLf;
  const std::uint64_t afterCr = (crs << 1) | std::uint64_t{state.previousCr};
  // The LFs that belong to a line end: right after a CR, or with kLf every one.
  const std::uint64_t lineEndLfs = kLfEnds ? lfs : lfs & afterCr;
  // Bit k of lineStarts: byte k begins a line (follows a CR or a line end's LF).
  const std::uint64_t lineStarts = afterCr | (lineEndLfs << 1) | std::uint64_t{state.atLineStart};
  const std::uint64_t ends = (kLfEnds ? crs | lfs : crs) & ~lineStarts;
  const auto count = static_cast<std::uint64_t>(std::popcount(ends));
  if (result.found + count >= wanted) {
    std::uint64_t mask = ends;
    for (std::uint64_t n = wanted - result.found; n > 1; --n) mask &= mask - 1;
    const int last = std::countr_zero(mask);
    result.found = wanted;
    result.consumed = i + static_cast<std::size_t>(last) + 1;
    state.previousCr = !kLfEnds || ((crs >> last) & 1) != 0;
    state.atLineStart = true;
    return true;
  }
  result.found += count;
  state.previousCr = (crs >> 63) != 0;
  state.atLineStart = ((crs | lineEndLfs) >> 63) != 0;
  return false;
}

#if defined(__SSE2__)

template <LineEnds kEnds>
bool ScanBlocksSse2(const char* data, std::size_t size, std::uint64_t wanted, LineScanState& state,
                    LineScanResult& result, std::size_t& i) {
  const __m128i cr = _mm_set1_epi8(kCr);
  const __m128i lf = _mm_set1_epi8(kLf);
  for (; i + 64 <= size && result.found < wanted; i += 64) {
    __m128i block[4];
    for (int j = 0; j < 4; ++j) {
      block[j] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 16 * j));
    }
    if (StepBlock<kEnds>(MatchMask(block, cr), MatchMask(block, lf), i, wanted, state, result)) {
      return true;
    }
  }
  return false;
}

#endif

#if defined(QUILLOP_SCAN_AVX2)

// The same blocks with 32-byte compares and the popcnt instruction, for CPUs that have them
// (counting is most of a pick on a large file; the baseline x86-64 build has neither).
template <LineEnds kEnds>
[[gnu::target("avx2,popcnt,bmi")]] bool ScanBlocksAvx2(const char* data, std::size_t size,
                                                       std::uint64_t wanted, LineScanState& state,
                                                       LineScanResult& result, std::size_t& i) {
  const __m256i cr = _mm256_set1_epi8(kCr);
  const __m256i lf = _mm256_set1_epi8(kLf);
  for (; i + 64 <= size; i += 64) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i + 32));
    const auto bits = [](int low32, int high32) {
      return std::uint64_t{static_cast<std::uint32_t>(low32)} |
             (std::uint64_t{static_cast<std::uint32_t>(high32)} << 32);
    };
    const std::uint64_t crs = bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, cr)),
                                   _mm256_movemask_epi8(_mm256_cmpeq_epi8(high, cr)));
    const std::uint64_t lfs = bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, lf)),
                                   _mm256_movemask_epi8(_mm256_cmpeq_epi8(high, lf)));
    if (StepBlock<kEnds>(crs, lfs, i, wanted, state, result)) {
      return true;
    }
  }
  return false;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
                          __builtin_cpu_supports("bmi");
  return has;
}

#endif

}  // namespace

LineScanResult ScanNonEmptyLineEndsBytewise(const char* data, std::size_t size,
                                            std::uint64_t wanted, LineScanState& state,
                                            LineEnds ends) {
  const bool lfEnds = ends == LineEnds::kLf;
  LineScanResult result;
  std::size_t i = 0;
  while (i < size && result.found < wanted) {
    const char c = data[i++];
    if (c == kLf && state.previousCr) {
      state.previousCr = false;
    } else if (c == kCr || (c == kLf && lfEnds)) {
      if (!state.atLineStart) ++result.found;
      state.previousCr = c == kCr;
      state.atLineStart = true;
    } else {
      state.previousCr = false;
      state.atLineStart = false;
    }
  }
  result.consumed = i;
  return result;
}

bool LineScanKindAvailable(LineScanKind kind) {
  switch (kind) {
    case LineScanKind::kAuto:
      return true;
    case LineScanKind::kSse2:
#if defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case LineScanKind::kAvx2:
#if defined(QUILLOP_SCAN_AVX2)
      return HasAvx2();
#else
      return false;
#endif
  }
  return false;
}

LineScanResult ScanNonEmptyLineEnds(const char* data, std::size_t size, std::uint64_t wanted,
                                    LineScanState& state, LineEnds ends) {
  return ScanNonEmptyLineEndsWith(LineScanKind::kAuto, data, size, wanted, state, ends);
}

namespace {

template <LineEnds kEnds>
LineScanResult ScanWith(LineScanKind kind, const char* data, std::size_t size, std::uint64_t wanted,
                        LineScanState& state) {
  LineScanResult result;
  std::size_t i = 0;
  if (kind == LineScanKind::kAuto) {
    kind = LineScanKindAvailable(LineScanKind::kAvx2) ? LineScanKind::kAvx2 : LineScanKind::kSse2;
  }
#if defined(QUILLOP_SCAN_AVX2)
  if (kind == LineScanKind::kAvx2 && HasAvx2()) {
    if (wanted > 0 && ScanBlocksAvx2<kEnds>(data, size, wanted, state, result, i)) return result;
  } else
#endif
  {
#if defined(__SSE2__)
    if (ScanBlocksSse2<kEnds>(data, size, wanted, state, result, i)) return result;
#endif
  }
  if (result.found < wanted) {
    const LineScanResult tail =
        ScanNonEmptyLineEndsBytewise(data + i, size - i, wanted - result.found, state, kEnds);
    result.found += tail.found;
    i += tail.consumed;
  }
  result.consumed = i;
  return result;
}

}  // namespace

LineScanResult ScanNonEmptyLineEndsWith(LineScanKind kind, const char* data, std::size_t size,
                                        std::uint64_t wanted, LineScanState& state, LineEnds ends) {
  return ends == LineEnds::kLf ? ScanWith<LineEnds::kLf>(kind, data, size, wanted, state)
                               : ScanWith<LineEnds::kCrLf>(kind, data, size, wanted, state);
}

}  // namespace quillop
