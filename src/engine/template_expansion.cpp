#include "engine/template_expansion.h"

#include <algorithm>
#include <cstring>

namespace quillop {

namespace {

constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Position of the first '%' in text[from, to), or npos.
std::size_t FindPercent(std::string_view text, std::size_t from, std::size_t to) {
  if (from >= to) return std::string_view::npos;
  const void* hit = std::memchr(text.data() + from, '%', to - from);
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data())
             : std::string_view::npos;
}

}  // namespace

bool MarkerAt(std::string_view text, std::size_t pos, std::string_view marker) {
  if (pos > text.size() || text.size() - pos < marker.size()) return false;
  for (std::size_t i = 0; i < marker.size(); ++i) {
    if (AsciiLower(text[pos + i]) != AsciiLower(marker[i])) return false;
  }
  return true;
}

void ApplyTagPass(std::string& line, std::string_view tagline) {
  const std::size_t examined = line.size();
  for (std::size_t p = 0; p < examined; ++p) {
    p = FindPercent(line, p, std::min(examined, line.size()));
    if (p == std::string_view::npos) return;
    if (!MarkerAt(line, p, kTagMarker)) continue;
    const std::size_t behind = p + kTagMarker.size();
    std::string kept = line.substr(behind, kKeptBehindTag);
    line.resize(p);
    line.append(tagline);
    line.append(kept);
  }
}

void LinePass(std::string_view line, const std::function<void(std::string_view)>& write,
              LineEnds ends) {
  std::size_t from = 0;
  for (;;) {
    const std::size_t p = FindPercent(line, from, line.size());
    if (p == std::string_view::npos) break;
    if (MarkerAt(line, p, kLineMarker)) {
      write(line.substr(from, p - from));
      write(LineBreak(ends));
      from = p + kLineMarker.size();
    } else {
      // The '%' goes out with the next piece.
      write(line.substr(from, p + 1 - from));
      from = p + 1;
    }
  }
  write(line.substr(from));
}

void AppendLinePass(std::string_view line, std::string& out) {
  LinePass(line, [&out](std::string_view piece) { out.append(piece); });
}

}  // namespace quillop
