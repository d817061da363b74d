// Profile text: lookups against a plain reading of the lines; a write reads back and leaves
// every other line of the text as it was. The input is section, key and value, each ended by
// a zero byte, then the text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "settings/profile_text.h"

namespace quillop::fuzz {
namespace {

struct PlainLine {
  std::string_view content;
  std::string_view end;  // CR LF, LF, CR or nothing
};

std::vector<PlainLine> PlainLines(std::string_view text) {
  std::vector<PlainLine> lines;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    const std::size_t endLength = text.substr(i, 2) == "\r\n" ? 2 : 1;
    lines.push_back({text.substr(begin, i - begin), text.substr(i, endLength)});
    i += endLength - 1;
    begin = i + 1;
  }
  if (begin < text.size()) lines.push_back({text.substr(begin), {}});
  return lines;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

// What a line is: a section line names a section; a key line has a key and a value.
struct LineMeaning {
  std::optional<std::string_view> section;
  std::optional<std::pair<std::string_view, std::string_view>> entry;
};

LineMeaning Meaning(std::string_view content) {
  const std::string_view trimmed = Trimmed(content);
  LineMeaning meaning;
  if (trimmed.starts_with('[') && trimmed.find(']') != std::string_view::npos) {
    meaning.section = Trimmed(trimmed.substr(1, trimmed.find(']') - 1));
  } else if (!trimmed.empty() && trimmed.front() != ';' &&
             content.find('=') != std::string_view::npos) {
    const std::size_t eq = content.find('=');
    meaning.entry = {Trimmed(content.substr(0, eq)), Trimmed(content.substr(eq + 1))};
  }
  return meaning;
}

// Every (section, key) of the text with its value, first occurrence first.
struct Entry {
  std::string section;
  std::string key;
  std::string value;
};

std::vector<Entry> PlainEntries(std::string_view text) {
  std::vector<Entry> entries;
  std::optional<std::string_view> section;
  for (const PlainLine& line : PlainLines(text)) {
    const LineMeaning meaning = Meaning(line.content);
    if (meaning.section) section = meaning.section;
    if (meaning.entry && section) {
      entries.push_back({std::string(*section), std::string(meaning.entry->first),
                         std::string(meaning.entry->second)});
    }
  }
  return entries;
}

std::optional<std::string> PlainFind(std::string_view text, std::string_view section,
                                     std::string_view key) {
  for (const Entry& entry : PlainEntries(text)) {
    if (SameName(entry.section, section) && SameName(entry.key, key)) return entry.value;
  }
  return std::nullopt;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// The value as a load hands it back: whole, without the blanks around it.
std::string AsReadBack(std::string_view value) { return std::string(Trimmed(value)); }

bool SameLine(const PlainLine& a, const PlainLine& b) {
  return a.content == b.content && a.end == b.end;
}

// The write changed one key line behind its "=", or put new lines in one place (ending the
// text's last line first when it had no line end); every other line is as it was.
void CheckOtherLinesKept(std::string_view before, std::string_view after, std::string_view section,
                         std::string_view key, std::string_view value) {
  const std::vector<PlainLine> old = PlainLines(before);
  const std::vector<PlainLine> now = PlainLines(after);
  std::size_t same = 0;
  while (same < old.size() && same < now.size() && SameLine(old[same], now[same])) ++same;

  if (now.size() == old.size()) {
    if (same == old.size()) return;  // the key held that value already
    const std::string_view was = old[same].content;
    const std::size_t eq = was.find('=');
    Check(eq != std::string_view::npos && Meaning(was).entry.has_value(),
          "the write changed a line that is no key line");
    Check(now[same].end == old[same].end, "the write changed the key line's line end");
    Check(now[same].content == std::string(was.substr(0, eq + 1)) + std::string(value),
          "the key line holds more than its key and the new value");
    Check(std::equal(old.begin() + static_cast<long>(same) + 1, old.end(),
                     now.begin() + static_cast<long>(same) + 1, SameLine),
          "the write changed a line behind the key line");
    return;
  }

  Check(now.size() > old.size(), "the write lost lines");
  const std::size_t added = now.size() - old.size();
  std::size_t at = same;
  if (at + 1 == old.size() && old[at].end.empty() && now[at].content == old[at].content) {
    // The last line got a line end so that new lines can follow it.
    Check(!now[at].end.empty(), "the last line changed");
    ++at;
  }
  Check(std::equal(old.begin() + static_cast<long>(at), old.end(),
                   now.begin() + static_cast<long>(at + added), SameLine),
        "the lines behind the new ones changed");
  const std::string keyLine = std::string(key) + "=" + std::string(value);
  if (added == 1) {
    Check(now[at].content == keyLine, "the new line is not the key line");
  } else {
    Check(added == 2, "the write added more than a section and a key");
    Check(at == old.size(), "a new section does not go at the end");
    Check(now[at].content == "[" + std::string(section) + "]" && now[at + 1].content == keyLine,
          "the new lines are not the section and key lines");
  }
}

// Nothing but the key written reads differently after the write.
void CheckOtherValuesKept(std::string_view before, std::string_view after, std::string_view section,
                          std::string_view key) {
  std::size_t looked = 0;
  for (const Entry& entry : PlainEntries(before)) {
    if (SameName(entry.section, section) && SameName(entry.key, key)) continue;
    if (++looked > 32) break;
    Check(FindProfileValue(after, entry.section, entry.key) ==
              FindProfileValue(before, entry.section, entry.key),
          "the write changed the value of another key");
  }
}

}  // namespace
}  // namespace quillop::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillop::fuzz;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const auto field = [&rest] {
    const std::size_t end = std::min(rest.find('\0'), rest.size());
    const std::string_view part = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    return part;
  };
  const std::string_view section = field();
  const std::string_view key = field();
  const std::string_view value = field();
  const std::string_view text = rest;
  // A UTF-8 byte-order mark before the first line is no part of it; the plain model reads the
  // text behind it, and a write keeps it in front.
  const std::string_view bom = text.substr(0, 3) == "\xEF\xBB\xBF" ? text.substr(0, 3) : "";
  const std::string_view lines = text.substr(bom.size());

  Check(quillop::FindProfileValue(text, section, key) == PlainFind(lines, section, key),
        "FindProfileValue differs from the plain reading");

  const bool writable = quillop::ProfileEntryWritable(section, key, value);
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) {
    Check(!writable, "an entry with a line break counts as writable");
  }
  if (!writable) return 0;
  const std::string written = quillop::SetProfileValue(text, section, key, value);
  const std::optional<std::string> back = quillop::FindProfileValue(written, section, key);
  Check(back.has_value() && AsReadBack(*back) == AsReadBack(value),
        "the written value does not read back");
  Check(std::string_view(written).substr(0, bom.size()) == bom, "the byte-order mark is lost");
  const std::string_view writtenLines = std::string_view(written).substr(bom.size());
  CheckOtherLinesKept(lines, writtenLines, section, key, value);
  CheckOtherValuesKept(lines, writtenLines, section, key);
  Check(quillop::SetProfileValue(written, section, key, value) == written,
        "writing the same value again changes the text");
  return 0;
}
