#pragma once
// Single-key access to a profile (INI) file. The integer and boolean forms are built on the
// text form here, so every reader and writer converts values the same way.

#include <cstdint>
#include <string>
#include <string_view>

namespace quillop {

class ProfileReader {
 public:
  virtual ~ProfileReader() = default;

  // The value of key in section; defaultValue when the file, the section or the key is missing.
  virtual std::string GetString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const = 0;

  // The value in the integer form (see ParseProfileInteger); defaultValue when it is missing or
  // not in that form.
  std::int32_t GetInteger(std::string_view section, std::string_view key,
                          std::int32_t defaultValue) const;

  // An integer read with 1 or 0 as its default; any nonzero value is true.
  bool GetBool(std::string_view section, std::string_view key, bool defaultValue) const;

 protected:
  ProfileReader() = default;
  ProfileReader(const ProfileReader&) = default;
  ProfileReader& operator=(const ProfileReader&) = default;
};

class ProfileWriter {
 public:
  virtual ~ProfileWriter() = default;

  // Creates the file, the section and the key as needed, or replaces the key's value; the rest
  // of the file stays as it was. Throws SettingsWriteError when the key cannot be written.
  virtual void WriteString(std::string_view section, std::string_view key,
                           std::string_view value) = 0;

  // In the form FormatProfileInteger gives, which GetInteger reads back.
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

  // "1" or "0".
  void WriteBool(std::string_view section, std::string_view key, bool value);

 protected:
  ProfileWriter() = default;
  ProfileWriter(const ProfileWriter&) = default;
  ProfileWriter& operator=(const ProfileWriter&) = default;
};

}  // namespace quillop
