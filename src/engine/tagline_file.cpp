#include "engine/tagline_file.h"

#include <limits>

namespace quillop {

std::int64_t CountTaglines(LineReader& reader) {
  return static_cast<std::int64_t>(
      reader.SkipNonEmptyLines(std::numeric_limits<std::uint64_t>::max()));
}

void CollectTaglines(LineReader& reader, std::size_t cap, std::vector<std::string>& entries) {
  std::string line;
  while (entries.size() < cap && reader.ReadLine(line)) {
    if (!line.empty()) entries.push_back(line);
  }
  reader.SkipNonEmptyLines(std::numeric_limits<std::uint64_t>::max());
}

std::optional<std::string> ReadTagline(LineReader& reader, std::uint64_t k) {
  if (k == 0 || reader.SkipNonEmptyLines(k - 1) < k - 1) return std::nullopt;
  reader.SkipEmptyLines();
  std::string line;
  if (!reader.ReadLine(line) || line.empty()) return std::nullopt;
  return line;
}

std::optional<std::int64_t> CountTaglinesIn(const std::string& path) {
  auto file = InputFile::Open(path);
  if (!file) return std::nullopt;
  LineReader reader(*file);
  return CountTaglines(reader);
}

}  // namespace quillop
