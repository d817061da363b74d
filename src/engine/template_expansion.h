#pragma once
// Expansion of one source template line: the tag pass puts the tagline in the place of
// "%TAG%", the line pass turns "%LINE%" into a line break. Markers match in any case of the
// ASCII letters; every other character must match exactly.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/line_ends.h"
#include "engine/text_encoding.h"

namespace quillop {

inline constexpr std::string_view kTagMarker = "%TAG%";
inline constexpr std::string_view kLineMarker = "%LINE%";
// How many characters of the text behind a replaced "%TAG%" are kept.
inline constexpr std::size_t kKeptBehindTag = 255;

// True when text holds marker at pos, ASCII letters compared without case.
bool MarkerAt(std::string_view text, std::size_t pos, std::string_view marker);

// True when the line holds "%TAG%" (in any case), where the tag pass puts the tagline.
bool HoldsTagMarker(std::string_view line);

// Examines the positions of the line as long as it was on entry, each once, in order; at a
// "%TAG%" the line becomes what stood before it, the tagline, and at most kKeptBehindTag
// characters of what followed it. The next position examined is the one after the marker's
// start, inside the inserted tagline. A replacement costs at most kKeptBehindTag steps besides
// the characters it settles, so the pass stays linear however many markers the tagline
// brings. The tagline must not view the line. The line and the tagline are in encoding: a
// UTF-8 character is never cut.
void ApplyTagPass(std::string& line, std::string_view tagline,
                  TextEncoding encoding = TextEncoding::kWindows1252);

// Hands the line to write piece by piece, with the line break of ends (CR LF unless told) in
// place of each "%LINE%"; no line end is added. Pieces point into the line, so a long line is
// never copied.
void LinePass(std::string_view line, const std::function<void(std::string_view)>& write,
              LineEnds ends = LineEnds::kCrLf);

// The line pass into a string.
void AppendLinePass(std::string_view line, std::string& out, LineEnds ends = LineEnds::kCrLf);

}  // namespace quillop
