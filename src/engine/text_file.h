#pragma once
// Whole-file loading and saving of text, and line-by-line saving, for the windows that show
// and edit the files: the result memo, the source memo and the tagline editor.

#include <string>
#include <string_view>
#include <vector>

namespace quillop {

// The text with every CR LF, lone CR and lone LF made one CR LF line break.
std::string NormalizeLineBreaks(std::string_view text);

// The whole file with its line breaks normalised; Ctrl-Z is an ordinary character here.
// Throws IoError when the file cannot be opened or read.
std::string LoadTextNormalized(const std::string& path);

// Makes the file hold exactly these bytes, as a pick writes the destination: replaced whole
// where it can be, so a failed save leaves the old text; a file with other hard links (or
// another owner, or in a folder that takes no new files) is rewritten in place. Throws
// IoError when the file cannot be created or written.
void SaveTextExact(const std::string& path, std::string_view bytes);

// Creates the file anew and writes each line followed by CR LF. False when the file cannot
// be created; throws IoError when it cannot be written.
bool SaveLines(const std::string& path, const std::vector<std::string>& lines);

}  // namespace quillop
