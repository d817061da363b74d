/*
 * Advances a linear congruential state and scales it to the bound.
 */
#include "engine/tagline_engine.h"

namespace quillop {

std::uint32_t PickRandom::Draw(std::uint32_t n) {
  state_ = state_ * 134775813u + 1u;
  // The product's high half stays below n; n = 0 gives 0.
  return static_cast<std::uint32_t>((std::uint64_t{state_} * n) >> 32);
}

}  // namespace quillop
