// The pick orders that remember: a shuffle hands out each tagline once per round and never the
// same one twice in a row; a sequence goes round; a changed collection starts afresh without
// repeating the last text; and the memory survives its byte form, which refuses any damage.

#include "engine/pick_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace quillop {
namespace {

using Draw = std::function<std::uint64_t(std::uint64_t)>;
using TextHashOf = std::function<std::uint64_t(std::uint64_t)>;

// splitmix64: a seeded, repeatable draw.
Draw SeededDraw(std::uint64_t seed) {
  return [state = seed](std::uint64_t bound) mutable {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return (z ^ (z >> 31)) % bound;
  };
}

// Always the first candidate: a pick that should pass over it shows whether it did.
std::uint64_t FirstCandidate(std::uint64_t) { return 0; }

const TextHashOf kNoTextAsked = [](std::uint64_t k) -> std::uint64_t {
  ADD_FAILURE() << "text of tagline " << k << " asked for an unchanged collection";
  return 0;
};

// Each pick goes through the byte form, as it does between two runs of the program.
std::uint64_t PickThroughBytes(PickOrder order, PickMemory& memory, std::uint64_t stamp,
                               std::uint64_t count, const Draw& draw,
                               const TextHashOf& textHashOf) {
  const std::optional<PickMemory> stored = DecodePickMemory(EncodePickMemory(memory));
  EXPECT_TRUE(stored.has_value());
  if (stored) memory = *stored;
  return NextPick(order, memory, stamp, count, draw, textHashOf);
}

bool IsRound(std::vector<std::uint64_t> picks, std::uint64_t count) {
  std::vector<std::uint64_t> all(count);
  std::iota(all.begin(), all.end(), 1);
  std::sort(picks.begin(), picks.end());
  return picks == all;
}

TEST(ShufflePickTest, EachTaglineOncePerRoundAndNeverTwiceInARow) {
  // 64 and 65 fill a bitmap word and spill into the next.
  for (const std::uint64_t count : {1, 2, 7, 64, 65}) {
    for (const std::uint64_t seed : {1, 2, 3, 42}) {
      SCOPED_TRACE("count " + std::to_string(count) + ", seed " + std::to_string(seed));
      const Draw draw = SeededDraw(seed);
      PickMemory memory;
      std::vector<std::uint64_t> picks;
      for (std::uint64_t i = 0; i < 3 * count; ++i) {
        picks.push_back(PickThroughBytes(PickOrder::kShuffle, memory, 99, count, draw,
                                         i == 0 ? TextHashOf(nullptr) : kNoTextAsked));
        ASSERT_EQ(memory.last, picks.back());
      }
      for (std::uint64_t round = 0; round < 3; ++round) {
        const auto begin = picks.begin() + static_cast<std::ptrdiff_t>(round * count);
        EXPECT_TRUE(IsRound({begin, begin + static_cast<std::ptrdiff_t>(count)}, count))
            << "round " << round;
      }
      if (count >= 2) {
        EXPECT_EQ(std::adjacent_find(picks.begin(), picks.end()), picks.end());
      }
    }
  }
}

// A draw that aims at the last pick (its rank in a fresh round) would start each round with
// it, were it not passed over.
TEST(ShufflePickTest, NextRoundDoesNotBeginWithTheLastPick) {
  for (const std::uint64_t count : {2, 3, 7}) {
    SCOPED_TRACE("count " + std::to_string(count));
    PickMemory memory;
    const Draw atTheLast = [&memory](std::uint64_t bound) {
      return memory.last == 0 ? 0 : std::min(memory.last - 1, bound - 1);
    };
    std::vector<std::uint64_t> picks;
    for (std::uint64_t i = 0; i < 3 * count; ++i) {
      picks.push_back(NextPick(PickOrder::kShuffle, memory, 5, count, atTheLast, nullptr));
    }
    EXPECT_EQ(std::adjacent_find(picks.begin(), picks.end()), picks.end());
    for (std::uint64_t round = 0; round < 3; ++round) {
      const auto begin = picks.begin() + static_cast<std::ptrdiff_t>(round * count);
      EXPECT_TRUE(IsRound({begin, begin + static_cast<std::ptrdiff_t>(count)}, count));
    }
  }
}

// Texts of a collection as TextHash values, and the asks for them counted.
struct Collection {
  std::vector<std::string> texts;
  int asks = 0;

  TextHashOf HashOf() {
    return [this](std::uint64_t k) {
      ++asks;
      EXPECT_GE(k, 1u);
      EXPECT_LE(k, texts.size());
      return TextHash(texts.at(k - 1));
    };
  }
};

struct ChangeCase {
  const char* name;
  std::uint64_t oldCount;
  std::uint64_t newStamp;
  std::vector<std::string> newTexts;
};

// The memory was made for stamp 1: its last pick was tagline oldCount, text "last".
const ChangeCase kChanges[] = {
    {"other stamp, same count", 3, 2, {"last", "b", "c"}},
    {"more taglines", 3, 1, {"last", "a", "b", "c"}},
    {"fewer taglines than the last position", 9, 1, {"last", "a", "b"}},
    {"last text elsewhere", 3, 2, {"a", "b", "last"}},
    {"last text gone", 3, 2, {"a", "b", "c"}},
    {"last text twice first", 4, 2, {"last", "last", "a", "b"}},
};

PickMemory MemoryBefore(std::uint64_t oldCount) {
  PickMemory memory;
  memory.stamp = 1;
  memory.count = oldCount;
  memory.last = oldCount;
  memory.lastText = TextHash("last");
  memory.used.assign((oldCount + 63) / 64, 0);
  for (std::uint64_t k = 1; k <= oldCount; ++k) memory.used[(k - 1) / 64] |= 1ull << ((k - 1) % 64);
  return memory;
}

TEST(ShufflePickTest, ChangedCollectionStartsARoundWithoutTheLastText) {
  for (const ChangeCase& c : kChanges) {
    for (const std::uint64_t seed : {0, 1, 2, 3}) {
      SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
      // Seed 0 stands for the draw that always takes the first candidate.
      const Draw draw = seed == 0 ? Draw(FirstCandidate) : SeededDraw(seed);
      Collection collection{c.newTexts};
      PickMemory memory = MemoryBefore(c.oldCount);
      const std::uint64_t count = c.newTexts.size();
      std::vector<std::uint64_t> picks;
      for (std::uint64_t i = 0; i < count; ++i) {
        picks.push_back(
            NextPick(PickOrder::kShuffle, memory, c.newStamp, count, draw, collection.HashOf()));
        memory.lastText = TextHash(c.newTexts.at(picks.back() - 1));
      }
      EXPECT_NE(c.newTexts.at(picks.front() - 1), "last");
      EXPECT_TRUE(IsRound(picks, count));
      EXPECT_EQ(memory.stamp, c.newStamp);
      EXPECT_EQ(memory.count, count);
    }
  }
}

// Nothing else to give: the pick still comes, after a few reads, not one per tagline.
TEST(ShufflePickTest, ChangedCollectionOfOnlyTheLastTextStillGivesOne) {
  for (const std::uint64_t count : {1, 2, 100000}) {
    SCOPED_TRACE("count " + std::to_string(count));
    Collection collection{std::vector<std::string>(count, "last")};
    PickMemory memory = MemoryBefore(5);
    const std::uint64_t pick =
        NextPick(PickOrder::kShuffle, memory, 2, count, SeededDraw(7), collection.HashOf());
    EXPECT_GE(pick, 1u);
    EXPECT_LE(pick, count);
    EXPECT_LE(collection.asks, 32);
    if (count == 2) {
      EXPECT_NE(NextPick(PickOrder::kShuffle, memory, 2, count, SeededDraw(7), kNoTextAsked), pick);
    }
  }
}

TEST(SequencePickTest, GoesRoundFromTheTop) {
  const Draw noDraw = [](std::uint64_t) -> std::uint64_t {
    ADD_FAILURE() << "a sequence draws nothing";
    return 0;
  };
  const struct {
    std::uint64_t count;
    std::vector<std::uint64_t> picks;
  } cases[] = {
      {1, {1, 1, 1}},
      {2, {1, 2, 1, 2, 1}},
      {3, {1, 2, 3, 1, 2, 3, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("count " + std::to_string(c.count));
    PickMemory memory;
    std::vector<std::uint64_t> picks;
    for (std::size_t i = 0; i < c.picks.size(); ++i) {
      picks.push_back(PickThroughBytes(PickOrder::kSequence, memory, 8, c.count, noDraw,
                                       i == 0 ? TextHashOf(nullptr) : kNoTextAsked));
    }
    EXPECT_EQ(picks, c.picks);
  }
}

TEST(SequencePickTest, ChangedCollectionGoesOnAfterTheLastPosition) {
  const struct {
    const char* name;
    std::vector<std::string> oldTexts;
    std::uint64_t last;
    std::uint64_t newStamp;
    std::vector<std::string> newTexts;
    std::uint64_t next;
  } cases[] = {
      {"edited elsewhere", {"a", "b", "c", "d"}, 2, 2, {"A", "b", "c", "d"}, 3},
      // The last one moved down to where the next would be: passed over.
      {"one added above", {"a", "b", "c", "d"}, 2, 2, {"x", "a", "b", "c", "d"}, 4},
      {"one added below", {"a", "b", "c"}, 3, 2, {"a", "b", "c", "d"}, 4},
      {"fewer than the last position", {"a", "b", "c", "d", "e"}, 5, 2, {"a", "b", "c"}, 1},
      {"the last at the top after a wrap", {"a", "b", "c"}, 3, 2, {"c", "a"}, 2},
      // Nothing else to give: the position after the last.
      {"only the last text", {"a", "b", "c"}, 2, 2, {"b", "b", "b"}, 3},
      {"one tagline of the last text", {"a", "b"}, 1, 2, {"a"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PickMemory memory;
    memory.stamp = 1;
    memory.count = c.oldTexts.size();
    memory.last = c.last;
    memory.lastText = TextHash(c.oldTexts.at(c.last - 1));
    Collection collection{c.newTexts};
    EXPECT_EQ(NextPick(PickOrder::kSequence, memory, c.newStamp, c.newTexts.size(), nullptr,
                       collection.HashOf()),
              c.next);
    EXPECT_EQ(memory.last, c.next);
    EXPECT_LE(collection.asks, 32);
  }
}

// Switching order keeps the last pick: neither order hands it out again at once.
TEST(PickOrderSwitchTest, TheLastPickIsNotRepeated) {
  constexpr std::uint64_t kCount = 5;
  const Draw lastCandidate = [](std::uint64_t bound) { return bound - 1; };
  PickMemory memory;
  ASSERT_EQ(NextPick(PickOrder::kShuffle, memory, 3, kCount, lastCandidate, nullptr), kCount);
  // From the bottom to the top, where a new round's first candidate is.
  EXPECT_EQ(NextPick(PickOrder::kSequence, memory, 3, kCount, nullptr, kNoTextAsked), 1u);
  std::vector<std::uint64_t> picks;
  for (std::uint64_t i = 0; i < kCount; ++i) {
    picks.push_back(NextPick(PickOrder::kShuffle, memory, 3, kCount, FirstCandidate, kNoTextAsked));
  }
  EXPECT_NE(picks.front(), 1u);
  EXPECT_TRUE(IsRound(picks, kCount));
}

PickMemory SampleMemory(std::uint64_t count) {
  PickMemory memory;
  memory.stamp = 0x0123456789abcdef;
  memory.count = count;
  memory.last = count;
  memory.lastText = TextHash("tagline");
  memory.used.assign((count + 63) / 64, 0);
  for (std::uint64_t k = 1; k <= count; k += 3) memory.used[(k - 1) / 64] |= 1ull << ((k - 1) % 64);
  return memory;
}

TEST(PickMemoryBytesTest, RoundTrip) {
  PickMemory sequence = SampleMemory(10);
  sequence.used.clear();
  const PickMemory memories[] = {PickMemory{},     sequence,         SampleMemory(1),
                                 SampleMemory(64), SampleMemory(65), SampleMemory(1000)};
  for (const PickMemory& memory : memories) {
    SCOPED_TRACE("count " + std::to_string(memory.count));
    EXPECT_EQ(DecodePickMemory(EncodePickMemory(memory)), memory);
  }
}

void PutU64At(std::string& bytes, std::size_t at, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// Bytes changed at offset and sealed again with a valid check, so that only the field itself
// can refuse them.
std::string Resealed(std::string bytes, const std::function<void(std::string&)>& edit) {
  bytes.resize(bytes.size() - 8);
  edit(bytes);
  const std::uint64_t check = TextHash(bytes);
  bytes.resize(bytes.size() + 8);
  PutU64At(bytes, bytes.size() - 8, check);
  return bytes;
}

TEST(PickMemoryBytesTest, DamagedBytesAreRefused) {
  const std::string good = EncodePickMemory(SampleMemory(100));
  ASSERT_TRUE(DecodePickMemory(good).has_value());
  // Offsets: magic 0, version 4, stamp 8, count 16, last 24, lastText 32, words 40, bitmap 48.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"header only", good.substr(0, 48)},
      {"one byte more", good + '\0'},
      {"bitmap word missing", Resealed(good, [](std::string& b) { b.resize(b.size() - 8); })},
      {"other magic", Resealed(good, [](std::string& b) { b[0] = 'X'; })},
      {"other version", Resealed(good, [](std::string& b) { b[4] = 2; })},
      {"count of another bitmap size",
       Resealed(good, [](std::string& b) { PutU64At(b, 16, 200); })},
      {"word count not of the count", Resealed(good, [](std::string& b) { PutU64At(b, 40, 1); })},
      {"last past the count", Resealed(good, [](std::string& b) { PutU64At(b, 24, 101); })},
      {"bit past the count", Resealed(good, [](std::string& b) { b[48 + 8 + 7] = '\x80'; })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodePickMemory(c.bytes), std::nullopt);
  }
  for (std::size_t size = 0; size < good.size(); ++size) {
    EXPECT_EQ(DecodePickMemory(good.substr(0, size)), std::nullopt) << "first " << size;
  }
  for (std::size_t at = 0; at < good.size(); ++at) {
    std::string flipped = good;
    flipped[at] = static_cast<char>(flipped[at] ^ 0x10);
    EXPECT_EQ(DecodePickMemory(flipped), std::nullopt) << "byte " << at;
  }
}

// 12.9 million taglines: a bitmap, not a list, in memory and in the file.
TEST(PickMemoryBytesTest, LargeCollectionStaysSmall) {
  constexpr std::uint64_t kCount = 12'900'000;
  PickMemory memory;
  const Draw draw = SeededDraw(11);
  std::vector<std::uint64_t> picks;
  for (int i = 0; i < 50; ++i) {
    picks.push_back(NextPick(PickOrder::kShuffle, memory, 4, kCount, draw, nullptr));
  }
  std::sort(picks.begin(), picks.end());
  EXPECT_EQ(std::adjacent_find(picks.begin(), picks.end()), picks.end());
  EXPECT_LE(memory.used.size() * sizeof(std::uint64_t), kCount / 8 + 8);
  const std::string bytes = EncodePickMemory(memory);
  EXPECT_LE(bytes.size(), kCount / 8 + 4096);
  EXPECT_EQ(DecodePickMemory(bytes), memory);
}

}  // namespace
}  // namespace quillop
