#pragma once
// The one way a fuzz target reports a mismatch: it prints what disagreed and aborts, so that
// libFuzzer keeps the input that showed it.

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace quillop::fuzz {

[[noreturn]] inline void Mismatch(std::string_view what) {
  std::fprintf(stderr, "mismatch: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

inline void Check(bool holds, std::string_view what) {
  if (!holds) Mismatch(what);
}

}  // namespace quillop::fuzz
