// The integer form of profile values against a plain parser of its forms, and the round trip
// of what the writer writes. The input is the text; its first four bytes are also an integer
// whose written form must read back.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "settings/profile_integer.h"

namespace quillop::fuzz {
namespace {

int PlainHexDigit(char c) {
  const std::string_view digits = "0123456789abcdef";
  if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  const std::size_t at = digits.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::string_view WithoutLeadingZeros(std::string_view digits) {
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  return digits;
}

// "$" or "0x" forms: one to eight significant hexadecimal digits, read as 32 bits with sign.
std::optional<std::int32_t> PlainHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  for (const char c : digits) {
    if (PlainHexDigit(c) < 0) return std::nullopt;
  }
  digits = WithoutLeadingZeros(digits);
  if (digits.size() > 8) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : digits) value = value * 16 + static_cast<std::uint32_t>(PlainHexDigit(c));
  return static_cast<std::int32_t>(value);
}

// Optional sign and one to ten significant decimal digits up to 2147483647 either way.
std::optional<std::int32_t> PlainDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  text = WithoutLeadingZeros(text);
  if (text.size() > 10) return std::nullopt;
  std::uint64_t magnitude = 0;
  for (const char c : text) magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
  if (magnitude > 2147483647u) return std::nullopt;
  const auto value = static_cast<std::int32_t>(magnitude);
  return negative ? -value : value;
}

std::optional<std::int32_t> PlainParse(std::string_view text) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return PlainHex(text.substr(2));
  }
  const std::size_t start = text.find_first_not_of(" \t");
  text = start == std::string_view::npos ? std::string_view() : text.substr(start);
  if (!text.empty() && text.front() == '$') return PlainHex(text.substr(1));
  return PlainDecimal(text);
}

// Every form a value can be written in reads back as that value; the writer writes decimal
// where the reader takes it.
void CheckWrittenForms(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  char hex[16];
  std::snprintf(hex, sizeof hex, "$%X", bits);
  Check(ParseProfileInteger(hex) == value, "the $ form does not read back");
  std::snprintf(hex, sizeof hex, "0x%08x", bits);
  Check(ParseProfileInteger(hex) == value, "the 0x form does not read back");
  const std::string written = FormatProfileInteger(value);
  Check(ParseProfileInteger(written) == value, "the written form does not read back");
  if (value != std::numeric_limits<std::int32_t>::min()) {
    Check(written == std::to_string(value), "the written form is not plain decimal");
  }
}

}  // namespace
}  // namespace quillop::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillop::fuzz;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int32_t> parsed = quillop::ParseProfileInteger(text);
  Check(parsed == PlainParse(text), "ParseProfileInteger differs from the plain parser");
  if (parsed) CheckWrittenForms(*parsed);
  if (size >= 4) {
    std::uint32_t bits;
    std::memcpy(&bits, data, sizeof bits);
    CheckWrittenForms(static_cast<std::int32_t>(bits));
  }
  return 0;
}
