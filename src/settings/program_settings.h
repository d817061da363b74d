#pragma once
// The one settings record and its settings file "quillop.ini" (settings_place.h: where).

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// LoadSettings is given the settings file; the programs ask SettingsFileName for it.
#include "settings/settings_place.h"

namespace quillop {

// The defaults are those the key table (settings_keys.cpp) gives a missing key.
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
  // How taglines are drawn (engine/collection_options.h gives the names): the text as the file
  // holds it, so that a name this version does not know is written back unchanged.
  std::string PickOrder = "random";
  std::string TaglineFormat = "auto";
  std::int32_t MaxTaglineLines = 0;  // 0: no limit
  std::int32_t MaxTaglineLength = 0;

  friend bool operator==(const ProgramSettings&, const ProgramSettings&) = default;
};

// Which keys a save sets. A key the file lacks is always added (one written only off its
// default, only then), so a file made anew holds the whole record. A key the file holds is set
// when every key is asked for; else when its field differs from since, the record as the file
// held it, and the window position when position is set: a key the program did not change
// keeps what the file holds, such as a hand edit made while the program runs.
struct KeysToWrite {
  const ProgramSettings* since = nullptr;  // nullptr: every key
  bool position = true;
};

// Raised when the settings cannot be written: "Unable to write to <path>".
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

// What the load found at the settings file.
enum class SettingsFileState { kRead, kMissing, kNotRegular, kUnreadable };

// Sets IniFileName to settingsFile, then reads the file once and the Options keys from it; a
// missing key gives its default. The three file names come with a leading "~" expanded
// (ExpandHome). Only a regular file is read: a missing or unreadable one, a
// FIFO, a device, a folder or a socket gives the defaults, and the open does not wait (a FIFO
// with no writer) nor does the read go on without end (/dev/zero).
SettingsFileState LoadSettings(ProgramSettings& settings, std::string_view settingsFile);

// Creates the missing folders of IniFileName first (a config folder not yet made: private,
// mode 0700), then, under one SettingsLock so that saves of two copies of the program take
// turns, reads the file (links followed), sets the keys that which names in its text in their
// fixed order and replaces the file once with the result: a reader, or a save cut short, finds
// the old record or the new one whole. Throws SettingsWriteError, and leaves the file as it was,
// when the folder cannot be made, the file is there but cannot be read or is no regular file,
// a value would add lines or change other keys (ProfileEntryWritable), or the replacement fails.
void SaveSettings(const ProgramSettings& settings, std::int32_t xPos, std::int32_t yPos,
                  const KeysToWrite& which = {});

}  // namespace quillop
