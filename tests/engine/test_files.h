#pragma once
// Small helpers for tests that work on real files: a temporary folder that removes itself,
// whole-file writing and reading, a clock with a chosen time of day, and a count of the
// process's open descriptors to show that nothing is left open.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/clock.h"

namespace quillop::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillop-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The time of day is fixed; `whenAsked` runs each time the engine asks, which lets a test
// act at the moment between the counting and the second reading of a pick.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(std::uint32_t milliseconds = 0) : milliseconds_(milliseconds) {}
  void Set(std::uint32_t milliseconds) { milliseconds_ = milliseconds; }
  std::function<void()> whenAsked;
  std::uint32_t MillisecondsOfDay() const override {
    if (whenAsked) whenAsked();
    return milliseconds_;
  }

 private:
  std::uint32_t milliseconds_;
};

// The names in the folder, sorted, so that a test can see what a write left behind.
inline std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

inline int OpenDescriptorCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

}  // namespace quillop::testing
