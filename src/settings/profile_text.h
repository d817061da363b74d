#pragma once
// The text of a profile (INI) file, kept as bytes.
//
// A line ends with CR LF, a lone LF or a lone CR. A section line holds its name between "[" and
// the first "]" after it; a key line holds the key, "=" and the value; a line whose first
// non-blank character is ";" is a comment. Section names and keys match case-insensitively
// (ASCII). Blanks (space, tab) around section names, keys and values are not part of them;
// quotes have no special meaning. When a section or key occurs more than once, the first one in
// the file counts. Lines before the first section line belong to no section. A UTF-8 byte-order
// mark at the very start is no part of the first line, and a write keeps it.

#include <optional>
#include <string>
#include <string_view>

namespace quillop {

// The value of key in section, or nullopt when either is missing.
std::optional<std::string> FindProfileValue(std::string_view text, std::string_view section,
                                            std::string_view key);

// The text with key in section set to value; every other byte stays as it was. An existing key
// keeps everything up to its "=" and its line end. A new key goes after the last key line of
// its section (right after the section line when it has none); a new section goes at the end.
// New lines end like the first line of the text that has a line end, or CR LF; a new key line
// that would end with a lone CR right before an LF ends with CR LF instead, so that the LF
// keeps ending its own line.
std::string SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value);

// Whether SetProfileValue can write the entry so that FindProfileValue finds it again and no
// other section or key changes: no line break anywhere, no blanks around the names, no "]" in
// the section name, no "=" in the key, and no key that turns its line into a comment or a
// section line. Blanks around the value are allowed; they are not read back.
bool ProfileEntryWritable(std::string_view section, std::string_view key, std::string_view value);

}  // namespace quillop
