/*
 * Builds the integer and boolean forms on the virtual GetString and WriteString, so a derived
 * class supplies text access alone.
 */
#include "settings/profile_access.h"

#include <string>

#include "settings/profile_integer.h"

namespace quillop {

std::int32_t ProfileReader::GetInteger(std::string_view section, std::string_view key,
                                       std::int32_t defaultValue) const {
  return ParseProfileInteger(GetString(section, key, "")).value_or(defaultValue);
}

bool ProfileReader::GetBool(std::string_view section, std::string_view key,
                            bool defaultValue) const {
  // The text must be a number: "yes" does not parse and gives the default, while "-1" and "$10"
  // are true.
  return GetInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void ProfileWriter::WriteInteger(std::string_view section, std::string_view key,
                                 std::int32_t value) {
  WriteString(section, key, FormatProfileInteger(value));
}

void ProfileWriter::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

}  // namespace quillop
