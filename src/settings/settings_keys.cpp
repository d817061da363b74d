/*
 * One constant table ties each key to a member of the settings record, and loading and saving both
 * walk its rows. The type held in a row's field picks the conversion through std::visit:
 * ReadSettingsText turns file text into the member, and ValueOf turns the member back into text.
 * WriteSettingsText asks ValueOf for each value and Changed whether a key already held is to be
 * replaced, then passes the growing text from row to row. Nothing here opens a file; text comes in
 * and text or a filled record goes out.
 */
#include "settings/settings_keys.h"

#include "settings/profile_integer.h"
#include "settings/profile_text.h"

namespace quillop {
namespace {

// Merges several lambdas into one visitor. std::visit needs a handler for every alternative, so a
// new type in SettingsField does not compile until both visits below treat it.
template <class... Cases>
struct Overloaded : Cases... {
  using Cases::operator()...;
};
// Older compilers (clang 14, which builds the fuzz targets) deduce no aggregate arguments.
template <class... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;

constexpr std::string_view kOptions = "Options";

// The defaults are those of a ProgramSettings made anew.
constexpr SettingsKey kKeys[] = {
    {kOptions, "Destination", &ProgramSettings::Destination, ""},
    {kOptions, "Tagfile", &ProgramSettings::Tagfile, ""},
    {kOptions, "Source", &ProgramSettings::Source, ""},
    {kOptions, "Time", &ProgramSettings::Time, "5"},
    {kOptions, "StartMinimized", &ProgramSettings::StartMinimized, "0"},
    {kOptions, "CloseAfterPick", &ProgramSettings::CloseAfterPick, "0"},
    {kOptions, "OneInstance", &ProgramSettings::OneInstance, "1"},
    {"CurrentVersion", "Version", std::monostate{}, "1.52"},
    {"Position", "XPos", WindowCoordinate::kX, "0"},
    {"Position", "YPos", WindowCoordinate::kY, "0"},
    {kOptions, "FontName", &ProgramSettings::FontName, "MS Sans Serif"},
    {kOptions, "FontSize", &ProgramSettings::FontSize, "8"},
    // Keys of later versions: a file that never held them stays as it was while they hold
    // their defaults.
    {kOptions, "PickOrder", &ProgramSettings::PickOrder, "random", WhenDefault::kSkip},
    {kOptions, "TaglineFormat", &ProgramSettings::TaglineFormat, "auto", WhenDefault::kSkip},
    {kOptions, "MaxTaglineLines", &ProgramSettings::MaxTaglineLines, "0", WhenDefault::kSkip},
    {kOptions, "MaxTaglineLength", &ProgramSettings::MaxTaglineLength, "0", WhenDefault::kSkip},
};

// A missing key is parsed as empty text, so it takes the same path as a malformed number: without
// "Time" the row's "5" is parsed and gives 5. The last 0 is reached when the default itself does
// not parse.
std::int32_t IntegerOf(const std::optional<std::string>& value, std::string_view defaultValue) {
  const std::optional<std::int32_t> read = ParseProfileInteger(value.value_or(""));
  return read ? *read : ParseProfileInteger(defaultValue).value_or(0);
}

// Formats the record being saved and also, from Changed, the earlier one, so that both are
// compared in the same written form.
std::string ValueOf(const SettingsKey& key, const ProgramSettings& settings,
                    WindowPosition position) {
  return std::visit(
      Overloaded{
          [&](std::monostate) { return std::string(key.defaultValue); },
          [&](WindowCoordinate c) {
            return FormatProfileInteger(c == WindowCoordinate::kX ? position.x : position.y);
          },
          [&](std::string ProgramSettings::*field) { return settings.*field; },
          [&](std::int32_t ProgramSettings::*field) {
            return FormatProfileInteger(settings.*field);
          },
          [&](bool ProgramSettings::*field) { return std::string(settings.*field ? "1" : "0"); },
          [&](std::uint8_t ProgramSettings::*field) {
            return FormatProfileInteger(settings.*field);
          },
      },
      key.field);
}

// Whether a key the text holds is to be set to value.
bool Changed(const SettingsKey& key, const std::string& value, const KeysToWrite& which,
             WindowPosition position) {
  // This test must stay first, since the comparison at the end dereferences since.
  if (!which.since) return true;
  // The record holds no window position to compare with, so the caller's flag decides.
  if (std::holds_alternative<WindowCoordinate>(key.field)) return which.position;
  // The version is the same in every record: set only where the file lacks it.
  if (std::holds_alternative<std::monostate>(key.field)) return false;
  // Compares the two records, not the file: with Time 5 in both, a file edited to "Time=7" keeps
  // its 7.
  return value != ValueOf(key, *which.since, position);
}

}  // namespace

std::span<const SettingsKey> SettingsKeys() { return kKeys; }

void ReadSettingsText(std::string_view text, std::span<const SettingsKey> keys,
                      ProgramSettings& settings) {
  for (const SettingsKey& key : keys) {
    // The search runs when a handler calls it, so rows that are never read back cost no lookup.
    const auto found = [&] { return FindProfileValue(text, key.section, key.name); };
    std::visit(Overloaded{
                   [](std::monostate) {},  // written only
                   [](WindowCoordinate) {},
                   [&](std::string ProgramSettings::*field) {
                     // The default replaces a missing key, not an empty value: "FontName=" gives
                     // an empty name.
                     settings.*field = found().value_or(std::string(key.defaultValue));
                   },
                   [&](std::int32_t ProgramSettings::*field) {
                     settings.*field = IntegerOf(found(), key.defaultValue);
                   },
                   [&](bool ProgramSettings::*field) {
                     settings.*field = IntegerOf(found(), key.defaultValue) != 0;
                   },
                   [&](std::uint8_t ProgramSettings::*field) {
                     // The cast wraps modulo 256, so "Time=260" loads as 4.
                     settings.*field =
                         static_cast<std::uint8_t>(IntegerOf(found(), key.defaultValue));
                   },
               },
               key.field);
  }
}

std::optional<std::string> WriteSettingsText(std::string_view text,
                                             std::span<const SettingsKey> keys,
                                             const ProgramSettings& settings,
                                             WindowPosition position, const KeysToWrite& which) {
  std::string result(text);
  for (const SettingsKey& key : keys) {
    const std::string value = ValueOf(key, settings, position);
    // Looks in result, not in text, because earlier rows may have added to it: when XPos has just
    // created the "Position" section, YPos joins that section.
    if (FindProfileValue(result, key.section, key.name)) {
      if (!Changed(key, value, which, position)) continue;
    } else if (key.whenDefault == WhenDefault::kSkip && value == key.defaultValue) {
      continue;
    }
    // Checked just before writing, so a value that is skipped cannot make the save fail. Returning
    // here drops the keys already set in result, and the caller gets no half-updated text.
    if (!ProfileEntryWritable(key.section, key.name, value)) return std::nullopt;
    result = SetProfileValue(result, key.section, key.name, value);
  }
  return result;
}

}  // namespace quillop
