#pragma once
// The keys of the settings file, one row each. The load reads and the save writes every key
// through this table, so a key added later is one more row and nothing else.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "settings/program_settings.h"

namespace quillop {

// The main window's last position: written at each save, never read back.
enum class WindowCoordinate { kX, kY };

struct WindowPosition {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// What a key holds. The field's type gives the value's form: text as it is; an integer in the
// form of FormatProfileInteger (read by ParseProfileInteger); a flag as 1 or 0, any nonzero
// integer reading as set; a byte as an integer of which the low 8 bits are kept. A key with
// no field (std::monostate) always holds its default.
using SettingsField =
    std::variant<std::monostate, std::string ProgramSettings::*, std::int32_t ProgramSettings::*,
                 bool ProgramSettings::*, std::uint8_t ProgramSettings::*, WindowCoordinate>;

// kSkip keeps a key out of files that never held it while its value is the default; a file
// that holds it always gets the value, so that going back to the default is saved too.
enum class WhenDefault { kWrite, kSkip };

struct SettingsKey {
  std::string_view section;
  std::string_view name;
  SettingsField field;
  // In the form the save writes it. The load gives it for a missing key, and for a number
  // that is not in the integer form.
  std::string_view defaultValue;
  WhenDefault whenDefault = WhenDefault::kWrite;
};

// The keys of quillop.ini, in the order a new file lists them.
std::span<const SettingsKey> SettingsKeys();

// Sets the field of every key from the text of a settings file; other fields stay as they are.
void ReadSettingsText(std::string_view text, std::span<const SettingsKey> keys,
                      ProgramSettings& settings);

// The text with each key that which names (program_settings.h), in the table's order, set by
// SetProfileValue to its value in settings and position, so every other byte stays as it was;
// nullopt when a value to write is not ProfileEntryWritable (it would add lines or change
// other keys).
std::optional<std::string> WriteSettingsText(std::string_view text,
                                             std::span<const SettingsKey> keys,
                                             const ProgramSettings& settings,
                                             WindowPosition position,
                                             const KeysToWrite& which = {});

}  // namespace quillop
