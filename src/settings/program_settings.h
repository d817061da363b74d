#pragma once
// The one settings record and its settings file "quillop.ini" (settings_place.h: where).

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// LoadSettings is given the settings file; the programs ask SettingsFileName for it.
#include "settings/settings_place.h"

namespace quillop {

class ProfileReader;
class ProfileWriter;

struct ProgramSettings {
  std::string Destination;
  std::string Source;
  std::string Tagfile;
  std::string IniFileName;
  std::string FontName = "MS Sans Serif";
  std::int32_t FontSize = 8;
  bool OneInstance = true;
  bool StartMinimized = false;
  bool CloseAfterPick = false;
  std::uint8_t Time = 5;
};

// Raised when a key cannot be written: "Unable to write to <path>".
class SettingsWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  static SettingsWriteError For(const std::string& path) {
    return SettingsWriteError("Unable to write to " + path);
  }
};

// Folder part and name part of a full file name; only "/" separates, a ":" or "\" is part of a
// name. A root keeps its slash; the name part keeps at most 255 characters.
std::string FolderPart(std::string_view path);
std::string NamePart(std::string_view path);

// Folder part of the program file + "/" + "quillop.ini": the settings file beside the program.
std::string IniFileNameFor(std::string_view programFile);

// Sets IniFileName to settingsFile, then reads the Options keys; a missing file or key gives
// the defaults.
void LoadSettings(ProgramSettings& settings, std::string_view settingsFile);

// Creates the missing folders of IniFileName first (a config folder not yet made: private,
// mode 0700), then writes the twelve keys in their fixed order, one at a time, each as a whole-file
// replacement (temporary file + rename), so the file is never torn, all under one
// SettingsLock, so that saves of two copies of the program never mix. Throws
// SettingsWriteError when the folder cannot be made or at the first key that cannot be written.
void SaveSettings(const ProgramSettings& settings, std::int32_t xPos, std::int32_t yPos);

// The Options keys of any settings file into settings, in the order LoadSettings reads them,
// with the same defaults; IniFileName is left as it is.
void ReadOptions(const ProfileReader& file, ProgramSettings& settings);

// The twelve writes of SaveSettings, in their order, to any writer.
void WriteSettings(ProfileWriter& file, const ProgramSettings& settings, std::int32_t xPos,
                   std::int32_t yPos);

}  // namespace quillop
