#pragma once
// What the pick orders kShuffle and kSequence remember from one pick to the next, kept in a
// small state file that every copy of the program shares: the collection it was made for, the
// last tagline picked and, for a shuffle, which taglines this round has handed out already
// (one bit each, so that a collection of millions of taglines stays a small file).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/collection_options.h"

namespace quillop {

struct PickMemory {
  std::uint64_t stamp = 0;     // identity of the collection it was made for (the caller's hash)
  std::uint64_t count = 0;     // taglines in that collection
  std::uint64_t last = 0;      // the last tagline picked, 1..count; 0 none
  std::uint64_t lastText = 0;  // TextHash of the last tagline picked
  // Shuffle: bit k-1 (bit (k-1) % 64 of word (k-1) / 64) set for each tagline picked this
  // round; empty, or exactly enough words for count with the bits past count clear.
  std::vector<std::uint64_t> used;

  friend bool operator==(const PickMemory&, const PickMemory&) = default;
};

// FNV-1a, 64 bits.
std::uint64_t TextHash(std::string_view bytes);

// The state file's bytes: a magic, a version, the fields, the bitmap and, last, TextHash of
// all bytes before it. At most 56 bytes more than the bitmap, which takes count / 8 bytes
// rounded up to whole 64-bit words.
std::string EncodePickMemory(const PickMemory& memory);

// nullopt for bytes that EncodePickMemory did not make: truncated or longer, another magic or
// version, a failing check, a bitmap whose size does not fit count or with bits past count,
// or a last tagline past count.
std::optional<PickMemory> DecodePickMemory(std::string_view bytes);

// The next tagline (1..count, count >= 1) for kShuffle or kSequence (kRandom is drawn
// elsewhere: it is taken for kShuffle here); updates memory's stamp, count, last and used.
// The caller sets memory.lastText once it has read the tagline.
//
// A memory of another stamp or count belongs to a changed collection, whose positions say
// nothing any more: a shuffle starts a new round, and a sequence goes on at the position after
// the last one; either first passes over a tagline whose text is that of the last one picked.
// Never the same tagline twice in a row while there are two or more, also from one round to
// the next.
//
// draw(bound) gives a uniform number below bound (bound >= 1). textHashOf(k) gives TextHash
// of tagline k; it is asked only after a change, and a few times at most, since reading a
// tagline may mean reading its file.
std::uint64_t NextPick(PickOrder order, PickMemory& memory, std::uint64_t stamp,
                       std::uint64_t count, const std::function<std::uint64_t(std::uint64_t)>& draw,
                       const std::function<std::uint64_t(std::uint64_t)>& textHashOf);

}  // namespace quillop
