#pragma once
// Whole-file loading and saving of text, and line-by-line saving, for the windows that show
// and edit the files: the result memo, the source memo and the tagline editor.

#include <string>
#include <string_view>
#include <vector>

#include "engine/line_ends.h"

namespace quillop {

// The text with every CR LF, lone CR and lone LF made one CR LF line break.
std::string NormalizeLineBreaks(std::string_view text);

// The whole file with every line break made the file's own: CR LF when it holds a CR before
// its end or its first Ctrl-Z, LF otherwise; those go to ends. Ctrl-Z is an ordinary character
// here. Throws IoError when the file cannot be opened or read.
std::string LoadTextNormalized(const std::string& path, LineEnds* ends = nullptr);

// Makes the file hold exactly these bytes, as a pick writes the destination (FileRewrite):
// a failed save leaves the old text; a file with other hard links keeps them. Throws
// IoError when the file cannot be created or written.
void SaveTextExact(const std::string& path, std::string_view bytes);

// Makes the file hold each line followed by the line break of ends, written as SaveTextExact
// writes. False when the file cannot be created; throws IoError when it cannot be written,
// the old text then kept.
bool SaveLines(const std::string& path, const std::vector<std::string>& lines,
               LineEnds ends = LineEnds::kCrLf);

}  // namespace quillop
