// The pick's generator: a known seed gives a known sequence. The expected numbers are worked
// out by hand from s := s * 134775813 + 1 (mod 2^32) and draw = (s * n) >> 32.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/tagline_engine.h"

namespace quillop {
namespace {

struct SequenceCase {
  std::uint32_t seed;
  std::uint32_t n;
  std::vector<std::uint32_t> draws;
  std::uint32_t finalState;
};

const SequenceCase kSequences[] = {
    // s1 = 1, 1 * 10 >> 32 = 0; s2 = 134775814, 1347758140 >> 32 = 0;
    // s3 = 134775814 * 134775813 + 1 mod 2^32 = 3698175007, 36981750070 >> 32 = 8; ...
    {0, 10, {0, 0, 8, 2}, 870078620},
    // s1 = 12345 * 134775813 + 1 mod 2^32 = 1655067934, 1655067934000 >> 32 = 385; ...
    {12345, 1000, {385, 289, 79, 553}, 2377737157},
    // the last millisecond of a day, drawn among the largest 32-bit signed count
    {86399999, 2147483647, {1553179645, 2137074677, 725939664, 497062165}, 994124331},
    // s1 = 0xFFFFFFFF * 134775813 + 1 mod 2^32 = 4160191484, 29121340388 >> 32 = 6; ...
    {4294967295u, 7, {6, 1, 3, 0}, 567969323},
};

TEST(PickRandomTest, KnownSeedsGiveKnownSequences) {
  for (const SequenceCase& c : kSequences) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    PickRandom random(c.seed);
    std::vector<std::uint32_t> draws;
    for (std::size_t i = 0; i < c.draws.size(); ++i) draws.push_back(random.Draw(c.n));
    EXPECT_EQ(draws, c.draws);
    EXPECT_EQ(random.State(), c.finalState);
  }
}

TEST(PickRandomTest, DrawsStayBelowTheBound) {
  PickRandom random(43200000);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(random.Draw(1), 0u);
    EXPECT_LT(random.Draw(3), 3u);
  }
}

}  // namespace
}  // namespace quillop
