// The table of keys, for the rows later work adds: defaults in the form the save writes, names
// that can be written, and a key kept out of files while it holds its default.

#include "settings/settings_keys.h"

#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "settings/profile_integer.h"
#include "settings/profile_text.h"

namespace quillop {
namespace {

// A number's default must read back as a number, in the form a save writes it: a key that is
// skipped while it holds its default is compared with it as text.
TEST(SettingsKeysTest, DefaultsAreInTheFormTheSaveWrites) {
  for (const SettingsKey& key : SettingsKeys()) {
    SCOPED_TRACE(std::string(key.section) + "/" + std::string(key.name));
    EXPECT_TRUE(ProfileEntryWritable(key.section, key.name, key.defaultValue));
    if (std::holds_alternative<std::string ProgramSettings::*>(key.field) ||
        std::holds_alternative<std::monostate>(key.field)) {
      continue;
    }
    const std::optional<std::int32_t> number = ParseProfileInteger(key.defaultValue);
    ASSERT_TRUE(number.has_value());
    EXPECT_EQ(FormatProfileInteger(*number), key.defaultValue);
    if (std::holds_alternative<bool ProgramSettings::*>(key.field)) {
      EXPECT_TRUE(*number == 0 || *number == 1);
    }
  }
}

// FontSize stands for a key added later with WhenDefault::kSkip.
TEST(SettingsKeysTest, SkippedKeyStaysOutOfFilesOnlyWhileItHoldsItsDefault) {
  const SettingsKey keys[] = {
      {"Options", "Destination", &ProgramSettings::Destination, ""},
      {"Options", "FontSize", &ProgramSettings::FontSize, "8", WhenDefault::kSkip},
  };
  const struct {
    const char* name;
    std::string before;
    std::int32_t fontSize;
    std::string after;
  } cases[] = {
      {"default, not in the file", "[Options]\r\nDestination=/old\r\n", 8,
       "[Options]\r\nDestination=/d\r\n"},
      {"not the default", "[Options]\r\nDestination=/old\r\n", 9,
       "[Options]\r\nDestination=/d\r\nFontSize=9\r\n"},
      {"back to the default", "[Options]\r\nFontSize=9\r\nDestination=/old\r\n", 8,
       "[Options]\r\nFontSize=8\r\nDestination=/d\r\n"},
      {"default, in the file in another form", "[Options]\r\nfontsize = $08\r\n", 8,
       "[Options]\r\nfontsize =8\r\nDestination=/d\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramSettings saved;
    saved.Destination = "/d";
    saved.FontSize = c.fontSize;
    const std::optional<std::string> text = WriteSettingsText(c.before, keys, saved, {});
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, c.after);
    ProgramSettings loaded;
    loaded.FontSize = -1;
    ReadSettingsText(*text, keys, loaded);
    EXPECT_EQ(loaded.FontSize, c.fontSize);
    EXPECT_EQ(loaded.Destination, "/d");
  }
}

}  // namespace
}  // namespace quillop
