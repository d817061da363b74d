/*
 * Chooses the next tagline number, from 1 to count, in sequence or at random without repeats
 * within a round, and turns the memory behind that choice into checksummed bytes and back.
 * NextPick compares the stored stamp and count with the current ones, lets the sequence or the
 * shuffle choose, then records stamp, count and number. The shuffle keeps its round as a bitmap in
 * which bit k - 1 stands for tagline k. NextPick does not write lastText, which both orders
 * compare with after a change, so the caller has to keep it current.
 */
#include "engine/pick_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace quillop {
namespace {

constexpr std::array<char, 4> kMagic = {'Q', 'P', 'M', 'S'};
constexpr std::uint32_t kVersion = 1;
// magic, version, stamp, count, last, lastText, bitmap words
constexpr std::size_t kHeaderSize = 4 + 4 + 5 * 8;
constexpr std::size_t kCheckSize = 8;
// After a change, how many taglines are read at most to find one whose text differs from the
// last one picked; a collection full of that text gets it again rather than a long search.
constexpr int kTextAsks = 16;

// Rounds up without the overflow count + 63 could have: 64 gives 1, 65 gives 2.
constexpr std::uint64_t WordsFor(std::uint64_t count) { return count / 64 + (count % 64 != 0); }

// Lowest byte first, so the stored form does not depend on the machine's byte order.
void PutU64(std::string& out, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

std::uint64_t GetU64(std::string_view bytes, std::size_t at) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

// The mask of the bits of word index that stand for taglines of a collection of count.
std::uint64_t ValidBits(std::uint64_t word, std::uint64_t count) {
  // For count 70, word 1 has 6 bits and the mask 0x3f. A full word is handled apart, since
  // shifting by 64 is undefined.
  const std::uint64_t bits = std::min<std::uint64_t>(64, count - word * 64);
  return bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
}

// Taglines count from 1, so k = 65 is bit 0 of word 1; k = 0 would wrap.
bool IsUsed(const std::vector<std::uint64_t>& used, std::uint64_t k) {
  return (used[(k - 1) / 64] >> ((k - 1) % 64)) & 1;
}
void MarkUsed(std::vector<std::uint64_t>& used, std::uint64_t k) {
  used[(k - 1) / 64] |= std::uint64_t{1} << ((k - 1) % 64);
}
void MarkUnused(std::vector<std::uint64_t>& used, std::uint64_t k) {
  used[(k - 1) / 64] &= ~(std::uint64_t{1} << ((k - 1) % 64));
}

std::uint64_t CountUnused(const std::vector<std::uint64_t>& used, std::uint64_t count) {
  std::uint64_t unused = 0;
  for (std::uint64_t w = 0; w < used.size(); ++w) {
    unused += static_cast<std::uint64_t>(std::popcount(~used[w] & ValidBits(w, count)));
  }
  return unused;
}

// The tagline of the rank-th unused bit (rank counted from 0; below CountUnused).
std::uint64_t SelectUnused(const std::vector<std::uint64_t>& used, std::uint64_t count,
                           std::uint64_t rank) {
  for (std::uint64_t w = 0; w < used.size(); ++w) {
    std::uint64_t free = ~used[w] & ValidBits(w, count);
    const auto inWord = static_cast<std::uint64_t>(std::popcount(free));
    if (rank >= inWord) {
      rank -= inWord;
      continue;
    }
    // Each step clears the lowest free bit: in word 0, free 0b10110 with rank 1 loses bit 1,
    // leaving bit 2, tagline 3.
    for (; rank > 0; --rank) free &= free - 1;
    return w * 64 + static_cast<std::uint64_t>(std::countr_zero(free)) + 1;
  }
  return 0;
}

std::uint64_t DrawBelow(const std::function<std::uint64_t(std::uint64_t)>& draw,
                        std::uint64_t bound) {
  return draw(bound) % bound;
}

std::uint64_t NextShuffled(PickMemory& memory, std::uint64_t count, bool changed,
                           const std::function<std::uint64_t(std::uint64_t)>& draw,
                           const std::function<std::uint64_t(std::uint64_t)>& textHashOf) {
  std::vector<std::uint64_t>& used = memory.used;
  const std::uint64_t words = WordsFor(count);
  // The size is compared before counting, because ValidBits would wrap on words past count.
  const bool roundOver = !changed && used.size() == words && CountUnused(used, count) == 0;
  if (changed || used.size() != words || roundOver) used.assign(words, 0);

  // Taglines passed over for this pick are marked used meanwhile; the first of them is taken
  // when nothing else is left (a collection of one, or all of the last text).
  std::vector<std::uint64_t> passed;
  const auto passOver = [&](std::uint64_t k) {
    MarkUsed(used, k);
    passed.push_back(k);
  };
  // When a new round has just begun, the last pick is free again; passing it over prevents the
  // same tagline twice running. After a change its number may mean another text, so hashes are
  // compared instead.
  if (!changed && memory.last != 0 && !IsUsed(used, memory.last)) passOver(memory.last);
  const bool avoidText = changed && memory.last != 0 && count > 1;

  std::uint64_t pick = 0;
  for (int asks = 0;; ++asks) {
    const std::uint64_t unused = CountUnused(used, count);
    // The bitmap had a free bit before anything was passed over, so passed is not empty here.
    if (unused == 0) break;
    const std::uint64_t candidate = SelectUnused(used, count, DrawBelow(draw, unused));
    // Texts are hashed for asks 0 to 15; the next candidate is taken unread.
    if (!avoidText || asks == kTextAsks || textHashOf(candidate) != memory.lastText) {
      pick = candidate;
      break;
    }
    passOver(candidate);
  }
  // Passed taglines go back into the round before the pick is marked, as the pick may be one of
  // them.
  for (const std::uint64_t k : passed) MarkUnused(used, k);
  if (pick == 0) pick = passed.front();
  MarkUsed(used, pick);
  return pick;
}

std::uint64_t NextInSequence(const PickMemory& memory, std::uint64_t count, bool changed,
                             const std::function<std::uint64_t(std::uint64_t)>& textHashOf) {
  // A last number beyond a shrunken collection also leads to 1: last 7 with count 4.
  const auto after = [count](std::uint64_t k) { return k >= count ? 1 : k + 1; };
  const std::uint64_t first = after(memory.last);
  if (!changed || memory.last == 0 || count == 1) return first;
  std::uint64_t candidate = first;
  // Bounded by count as well, since further candidates would only repeat.
  for (std::uint64_t asks = 0; asks < std::min<std::uint64_t>(count, kTextAsks); ++asks) {
    if (textHashOf(candidate) != memory.lastText) return candidate;
    candidate = after(candidate);
  }
  return first;
}

}  // namespace

std::uint64_t TextHash(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325;
  for (const char c : bytes) {
    // Without the cast, bytes from 0x80 up could sign-extend and change the upper bits of the
    // hash.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3;
  }
  return hash;
}

std::string EncodePickMemory(const PickMemory& memory) {
  std::string out;
  out.reserve(kHeaderSize + memory.used.size() * 8 + kCheckSize);
  out.append(kMagic.data(), kMagic.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((kVersion >> (8 * i)) & 0xff));
  for (const std::uint64_t field : {memory.stamp, memory.count, memory.last, memory.lastText,
                                    static_cast<std::uint64_t>(memory.used.size())}) {
    PutU64(out, field);
  }
  for (const std::uint64_t word : memory.used) PutU64(out, word);
  // The hash is computed before PutU64 appends, so it covers everything in front of it.
  PutU64(out, TextHash(out));
  return out;
}

std::optional<PickMemory> DecodePickMemory(std::string_view bytes) {
  if (bytes.size() < kHeaderSize + kCheckSize) return std::nullopt;
  if (bytes.substr(0, 4) != std::string_view(kMagic.data(), kMagic.size())) return std::nullopt;
  std::uint32_t version = 0;
  for (int i = 3; i >= 0; --i) {
    version = (version << 8) | static_cast<unsigned char>(bytes[4 + static_cast<std::size_t>(i)]);
  }
  if (version != kVersion) return std::nullopt;
  PickMemory memory;
  memory.stamp = GetU64(bytes, 8);
  memory.count = GetU64(bytes, 16);
  memory.last = GetU64(bytes, 24);
  memory.lastText = GetU64(bytes, 32);
  const std::uint64_t words = GetU64(bytes, 40);
  // No words at all is valid, as a sequence clears the bitmap. Tying words to count also keeps
  // words * 8 below from overflowing.
  if (words != 0 && words != WordsFor(memory.count)) return std::nullopt;
  // An exact match, so the resize never asks for more words than the bytes hold.
  if (bytes.size() != kHeaderSize + words * 8 + kCheckSize) return std::nullopt;
  const std::size_t checked = bytes.size() - kCheckSize;
  if (GetU64(bytes, checked) != TextHash(bytes.substr(0, checked))) return std::nullopt;
  if (memory.last > memory.count) return std::nullopt;
  memory.used.resize(words);
  for (std::uint64_t w = 0; w < words; ++w) {
    memory.used[w] = GetU64(bytes, kHeaderSize + w * 8);
    // A set bit past count would belong to no tagline.
    if ((memory.used[w] & ~ValidBits(w, memory.count)) != 0) return std::nullopt;
  }
  return memory;
}

std::uint64_t NextPick(PickOrder order, PickMemory& memory, std::uint64_t stamp,
                       std::uint64_t count, const std::function<std::uint64_t(std::uint64_t)>& draw,
                       const std::function<std::uint64_t(std::uint64_t)>& textHashOf) {
  if (count == 0) return 0;
  const bool changed = memory.stamp != stamp || memory.count != count;
  std::uint64_t pick;
  if (order == PickOrder::kSequence) {
    pick = NextInSequence(memory, count, changed, textHashOf);
    // A sequence keeps no round; a later shuffle starts one afresh.
    memory.used.clear();
  } else {
    pick = NextShuffled(memory, count, changed, draw, textHashOf);
  }
  // Recorded only after the choice, which still needs the previous last.
  memory.stamp = stamp;
  memory.count = count;
  memory.last = pick;
  return pick;
}

}  // namespace quillop
