// The tag and line passes against plain ones. The input is the source line, a zero byte and
// the tagline (without a zero byte the whole input is the line and the tagline is empty).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/template_expansion.h"
#include "fuzz_check.h"

namespace quillop::fuzz {
namespace {

bool PlainMarkerAt(std::string_view text, std::size_t pos, std::string_view marker) {
  if (pos + marker.size() > text.size()) return false;
  for (std::size_t i = 0; i < marker.size(); ++i) {
    char c = text[pos + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != marker[i]) return false;  // the markers are upper case
  }
  return true;
}

std::size_t MarkersIn(std::string_view text, std::string_view marker) {
  std::size_t found = 0;
  for (std::size_t pos = 0; pos < text.size(); ++pos) found += PlainMarkerAt(text, pos, marker);
  return found;
}

struct TagPassResult {
  std::string line;
  std::size_t replaced = 0;
};

// The first 255 characters of text: bytes, or UTF-8 sequences counted by their lead bytes.
std::string First255(const std::string& text, bool utf8) {
  if (!utf8) return text.substr(0, 255);
  std::size_t chars = 0;
  std::size_t end = 0;
  for (; end < text.size(); ++end) {
    const bool lead = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
    if (lead && ++chars > 255) break;
  }
  return text.substr(0, end);
}

// Each position of the line as it came is looked at once, in order, in the line as it is by
// then; a marker gives way to the tagline and at most 255 of the characters behind it.
TagPassResult PlainTagPass(std::string line, std::string_view tagline, bool utf8 = false) {
  TagPassResult result;
  const std::size_t examined = line.size();
  for (std::size_t pos = 0; pos < examined && pos < line.size(); ++pos) {
    if (!PlainMarkerAt(line, pos, "%TAG%")) continue;
    const std::string behind = First255(pos + 5 < line.size() ? line.substr(pos + 5) : "", utf8);
    line = line.substr(0, pos) + std::string(tagline) + behind;
    ++result.replaced;
  }
  result.line = std::move(line);
  return result;
}

struct LinePassResult {
  std::string out;
  std::size_t replaced = 0;
};

LinePassResult PlainLinePass(std::string_view line) {
  LinePassResult result;
  for (std::size_t pos = 0; pos < line.size();) {
    if (PlainMarkerAt(line, pos, "%LINE%")) {
      result.out += "\r\n";
      pos += 6;
      ++result.replaced;
    } else {
      result.out += line[pos++];
    }
  }
  return result;
}

void CheckMarkerAt(std::string_view line) {
  // Every position near both ends, and past the end, where no marker may be found.
  const std::size_t head = std::min<std::size_t>(line.size(), 64);
  const std::size_t tailFrom = line.size() > 64 ? line.size() - 8 : line.size();
  for (std::size_t pos = 0; pos <= line.size() + 2; ++pos) {
    if (pos == head && pos < tailFrom) pos = tailFrom;
    for (const std::string_view marker : {kTagMarker, kLineMarker}) {
      Check(MarkerAt(line, pos, marker) == PlainMarkerAt(line, pos, marker),
            "MarkerAt differs from the plain comparison");
    }
  }
}

void CheckTagPass(const std::string& line, std::string_view tagline) {
  std::string passed = line;
  ApplyTagPass(passed, tagline);
  const TagPassResult plain = PlainTagPass(line, tagline);
  Check(passed == plain.line, "ApplyTagPass differs from the plain tag pass");
  // The same in UTF-8 characters, on the bytes made UTF-8 as the destination gets them.
  const std::string utf8Line = ToUtf8(line, DetectEncoding(line));
  const std::string utf8Tagline = ToUtf8(tagline, DetectEncoding(tagline));
  std::string passedUtf8 = utf8Line;
  ApplyTagPass(passedUtf8, utf8Tagline, TextEncoding::kUtf8);
  Check(passedUtf8 == PlainTagPass(utf8Line, utf8Tagline, true).line,
        "ApplyTagPass in UTF-8 differs from the plain tag pass");
  Check(IsValidUtf8(passedUtf8), "the tag pass in UTF-8 splits a character");

  // Each replacement grows the line by at most the tagline less the marker; after one, the
  // line is at most a position of the original line, the tagline and 255 characters.
  const auto length = static_cast<std::int64_t>(line.size());
  const auto taglineLength = static_cast<std::int64_t>(tagline.size());
  const auto replaced = static_cast<std::int64_t>(plain.replaced);
  const auto out = static_cast<std::int64_t>(passed.size());
  if (replaced == 0) {
    Check(passed == line, "a line without markers changes");
    return;
  }
  Check(replaced <= length, "more replacements than positions examined");
  Check(out <= length + replaced * (taglineLength - 5), "the tag pass grows the line too much");
  Check(out <= length - 1 + taglineLength + static_cast<std::int64_t>(kKeptBehindTag),
        "the tag pass keeps more than 255 characters behind the last marker");
  if (tagline.find('%') == std::string_view::npos) {
    Check(plain.replaced <= MarkersIn(line, kTagMarker),
          "a tagline without '%' makes markers appear");
  }
}

void CheckLinePass(std::string_view line) {
  const LinePassResult plain = PlainLinePass(line);
  std::string appended;
  AppendLinePass(line, appended);
  Check(appended == plain.out, "AppendLinePass differs from the plain line pass");
  Check(appended.size() == line.size() - 4 * plain.replaced,
        "the line pass does not shorten the line by 4 per marker");

  // The pieces are the line's own bytes, never a copy, apart from the line breaks.
  std::string pieced;
  LinePass(line, [&](std::string_view piece) {
    const bool inside = piece.empty() || (piece.data() >= line.data() &&
                                          piece.data() + piece.size() <= line.data() + line.size());
    Check(inside || piece == "\r\n", "LinePass hands out a piece that is not in the line");
    pieced.append(piece);
  });
  Check(pieced == plain.out, "LinePass pieces differ from the plain line pass");
}

}  // namespace
}  // namespace quillop::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillop::fuzz;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string line(input.substr(0, split));
  const std::string_view tagline =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

  CheckMarkerAt(line);
  CheckTagPass(line, tagline);
  CheckLinePass(line);
  // What the engine does with a source line: both passes in turn.
  std::string expanded = line;
  quillop::ApplyTagPass(expanded, tagline);
  CheckLinePass(expanded);
  return 0;
}
