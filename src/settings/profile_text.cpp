/*
 * Finds or sets one key in the text of an INI file and carries the rest over byte for byte. Parse
 * splits the text into lines and notes where the key, its section and that section's last key line
 * are. FindProfileValue and SetProfileValue both work from that record, so a written key is found
 * again by the same rules. Line offsets count from after the byte-order mark, so it must be
 * removed before parsing. SetProfileValue checks nothing itself; ProfileEntryWritable has to be
 * asked first.
 */
#include "settings/profile_text.h"

#include <cstddef>
#include <vector>

namespace quillop {
namespace {

// Offsets into the text; contentEnd equals end only for a last line that has no line end.
struct Line {
  std::size_t begin;
  std::size_t contentEnd;  // where the line end starts
  std::size_t end;         // after the line end
};

// Takes CR LF, a lone LF and a lone CR, even mixed. "a\r\nb" gives {0, 1, 3} and {3, 4, 4}; a line
// end at the very end of the text adds no empty line.
std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t brk = text.find_first_of("\r\n", begin);
    if (brk == std::string_view::npos) {
      lines.push_back({begin, text.size(), text.size()});
      break;
    }
    const std::size_t end =
        (text[brk] == '\r' && brk + 1 < text.size() && text[brk + 1] == '\n') ? brk + 2 : brk + 1;
    lines.push_back({begin, brk, end});
    begin = end;
  }
  return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Folds A to Z alone, whatever the locale; bytes of other letters must match exactly.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// What follows the bracket is ignored: " [ Main ] ; x" names "Main". A line with "[" but no "]" is
// no section line and may still be a key line.
std::optional<std::string_view> SectionName(std::string_view content) {
  const std::string_view s = TrimBlanks(content);
  if (s.empty() || s.front() != '[') return std::nullopt;
  const std::size_t close = s.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return TrimBlanks(s.substr(1, close - 1));
}

// Offset of the "=" of a key line, or npos for any other line.
std::size_t EqualsPosition(std::string_view content) {
  const std::string_view s = TrimBlanks(content);
  if (s.empty() || s.front() == ';') return std::string_view::npos;
  // Searched in content, not in the trimmed s, because callers cut content at this offset.
  return content.find('=');
}

// The optionals are indexes into lines. The search stops at the key, so lastKeyLine is complete
// only when keyLine is empty, the one case that uses it.
struct Parsed {
  std::vector<Line> lines;
  std::optional<std::size_t> keyLine;      // first line holding the key in the section
  std::optional<std::size_t> sectionLine;  // first line naming the section
  std::optional<std::size_t> lastKeyLine;  // last key line of that first section
};

Parsed Parse(std::string_view text, std::string_view section, std::string_view key) {
  Parsed parsed{SplitLines(text), {}, {}, {}};
  bool inSection = false;
  bool inFirstSection = false;
  for (std::size_t i = 0; i < parsed.lines.size(); ++i) {
    const Line& line = parsed.lines[i];
    const std::string_view content = text.substr(line.begin, line.contentEnd - line.begin);
    if (const auto name = SectionName(content)) {
      inSection = EqualsIgnoreCase(*name, section);
      // Sections of the same name are all searched and the first match wins, but only the first of
      // them is remembered as the place for a new key.
      inFirstSection = inSection && !parsed.sectionLine;
      if (inFirstSection) parsed.sectionLine = i;
      continue;
    }
    const std::size_t eq = EqualsPosition(content);
    if (!inSection || eq == std::string_view::npos) continue;
    if (inFirstSection) parsed.lastKeyLine = i;
    if (EqualsIgnoreCase(TrimBlanks(content.substr(0, eq)), key)) {
      parsed.keyLine = i;
      break;
    }
  }
  return parsed;
}

// The first line end found decides for added lines; a text without one gets CR LF.
std::string_view LineEndConvention(std::string_view text, const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    if (line.end > line.contentEnd) return text.substr(line.contentEnd, line.end - line.contentEnd);
  }
  return "\r\n";
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The byte-order mark an editor may put before the first line; it is no part of that line.
std::string_view BomOf(std::string_view text) {
  return text.substr(0, text.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0);
}

}  // namespace

std::optional<std::string> FindProfileValue(std::string_view text, std::string_view section,
                                            std::string_view key) {
  text.remove_prefix(BomOf(text).size());
  const Parsed parsed = Parse(text, section, key);
  if (!parsed.keyLine) return std::nullopt;
  const Line& line = parsed.lines[*parsed.keyLine];
  const std::string_view content = text.substr(line.begin, line.contentEnd - line.begin);
  // The first "=" separates, so "a=b=c" gives "b=c". Quotes around a value are returned with it.
  return std::string(TrimBlanks(content.substr(content.find('=') + 1)));
}

std::string SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value) {
  const std::string_view bom = BomOf(text);
  text.remove_prefix(bom.size());
  const Parsed parsed = Parse(text, section, key);
  std::string result(bom);
  result.reserve(bom.size() + text.size() + section.size() + key.size() + value.size() + 8);

  if (parsed.keyLine) {
    const Line& line = parsed.lines[*parsed.keyLine];
    // Parse has already found an "=" in this line, so the search cannot run into a later one. The
    // key's spelling and the line end stay, blanks around the old value go: "Lines = 3 " set to 5
    // becomes "Lines =5".
    const std::size_t eq = text.find('=', line.begin);
    result.append(text.substr(0, eq + 1));
    result.append(value);
    result.append(text.substr(line.contentEnd));
    return result;
  }

  const std::string_view eol = LineEndConvention(text, parsed.lines);
  const auto appendLine = [&](std::string_view a, std::string_view b, std::string_view c,
                              std::string_view end) {
    result.append(a).append(b).append(c).append(end);
  };

  if (parsed.sectionLine) {
    // A new key goes below the last key line, or below the section line if there is none, so blank
    // lines and comments that close the section stay after it.
    const Line& after = parsed.lines[parsed.lastKeyLine.value_or(*parsed.sectionLine)];
    result.append(text.substr(0, after.end));
    if (after.end == after.contentEnd) result.append(eol);  // last line of a file without one
    // A lone CR right before an LF would take that LF into its line end and swallow the
    // empty line the LF ends.
    const bool lfFollows = after.end < text.size() && text[after.end] == '\n';
    appendLine(key, "=", value, eol == "\r" && lfFollows ? "\r\n" : eol);
    result.append(text.substr(after.end));
    return result;
  }

  result.append(text);
  // Without this the section line would join an unfinished last line, as in "x=1[Main]". An empty
  // text has no lines and gets no leading break.
  if (!parsed.lines.empty() && parsed.lines.back().end == parsed.lines.back().contentEnd) {
    result.append(eol);
  }
  appendLine("[", section, "]", eol);
  appendLine(key, "=", value, eol);
  return result;
}

bool ProfileEntryWritable(std::string_view section, std::string_view key, std::string_view value) {
  const auto hasLineBreak = [](std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
  };
  if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value)) return false;
  // Reading trims names, so " Key" would come back as "Key".
  if (TrimBlanks(section) != section || TrimBlanks(key) != key) return false;
  // The first "]" ends the name: "a]b" would read back as "a".
  if (section.find(']') != std::string_view::npos) return false;
  // Key "a=b" with value "c" would read back as key "a" with value "b=c".
  if (key.find('=') != std::string_view::npos) return false;
  // The key line "key=value" must read as that key: not a comment, not a section line.
  if (key.starts_with(';')) return false;
  // The whole line counts, value included: key "[x" with value "1]" would read as a section named
  // "x=1".
  return !key.starts_with('[') ||
         (key.find(']') == std::string_view::npos && value.find(']') == std::string_view::npos);
}

}  // namespace quillop
