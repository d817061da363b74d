/*
 * Converts between profile text and 32-bit integers. ParseProfileInteger chooses the base from the
 * prefix and hands the rest to ParseHex or ParseDecimal, which take all of it or nothing. What
 * FormatProfileInteger writes parses back to the same value.
 */
#include "settings/profile_integer.h"

#include <limits>

namespace quillop {
namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::int32_t> ParseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint64_t>(digit);
    // Checked after each digit, so the 64-bit value cannot wrap, however long the text is.
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  }
  // Two's complement reinterpretation: $FFFFFFFF is -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Refuses a sign alone, such as "-", as well as an empty text.
  if (text.empty()) return std::nullopt;
  constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
  std::int64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > kLimit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

std::optional<std::int32_t> ParseProfileInteger(std::string_view text) {
  bool hex = false;
  // Looked for before blanks are skipped: " 0x10" goes to ParseDecimal and fails at the x, while "
  // $10" gives 16. "0x" alone fails there too.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    hex = true;
    text.remove_prefix(2);
  } else {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    if (!text.empty() && text.front() == '$') {
      hex = true;
      text.remove_prefix(1);
    }
  }
  return hex ? ParseHex(text) : ParseDecimal(text);
}

std::string FormatProfileInteger(std::int32_t value) {
  if (value == std::numeric_limits<std::int32_t>::min()) return "$80000000";
  return std::to_string(value);
}

}  // namespace quillop
