#pragma once
// The integer form of profile values.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillop {

// A text longer than two characters that starts with "0x" or "0X" counts as "$" and the rest.
// Then, after blanks at the start: an optional sign and decimal digits with a magnitude of at
// most 2147483647, or "$" and hexadecimal digits whose value fits in 32 bits, taken as signed
// ($FFFFFFFF is -1). Anything else, trailing characters included, gives nullopt.
std::optional<std::int32_t> ParseProfileInteger(std::string_view text);

// The form the writer writes: decimal digits, with a leading "-" when negative; -2147483648,
// whose magnitude the decimal form does not take, as "$80000000".
std::string FormatProfileInteger(std::int32_t value);

}  // namespace quillop
