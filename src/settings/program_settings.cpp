#include "settings/program_settings.h"

#include "files/private_folder.h"
#include "settings/profile_file.h"
#include "settings/settings_lock.h"

namespace quillop {
namespace {

constexpr std::string_view kOptions = "Options";

}  // namespace

void ReadOptions(const ProfileReader& file, ProgramSettings& settings) {
  const ProgramSettings defaults;
  settings.Destination = file.GetString(kOptions, "Destination", "");
  settings.Source = file.GetString(kOptions, "Source", "");
  settings.FontName = file.GetString(kOptions, "FontName", defaults.FontName);
  settings.FontSize = file.GetInteger(kOptions, "FontSize", defaults.FontSize);
  settings.Tagfile = file.GetString(kOptions, "Tagfile", "");
  settings.Time = static_cast<std::uint8_t>(file.GetInteger(kOptions, "Time", defaults.Time));
  settings.CloseAfterPick = file.GetBool(kOptions, "CloseAfterPick", defaults.CloseAfterPick);
  settings.OneInstance = file.GetBool(kOptions, "OneInstance", defaults.OneInstance);
  settings.StartMinimized = file.GetBool(kOptions, "StartMinimized", defaults.StartMinimized);
}

void WriteSettings(ProfileWriter& file, const ProgramSettings& settings, std::int32_t xPos,
                   std::int32_t yPos) {
  file.WriteString(kOptions, "Destination", settings.Destination);
  file.WriteString(kOptions, "Tagfile", settings.Tagfile);
  file.WriteString(kOptions, "Source", settings.Source);
  file.WriteInteger(kOptions, "Time", settings.Time);
  file.WriteBool(kOptions, "StartMinimized", settings.StartMinimized);
  file.WriteBool(kOptions, "CloseAfterPick", settings.CloseAfterPick);
  file.WriteBool(kOptions, "OneInstance", settings.OneInstance);
  file.WriteString("CurrentVersion", "Version", "1.52");
  file.WriteInteger("Position", "XPos", xPos);
  file.WriteInteger("Position", "YPos", yPos);
  file.WriteString(kOptions, "FontName", settings.FontName);
  file.WriteInteger(kOptions, "FontSize", settings.FontSize);
}

void LoadSettings(ProgramSettings& settings, std::string_view settingsFile) {
  settings.IniFileName = settingsFile;
  ReadOptions(ProfileFile(settings.IniFileName), settings);
}

void SaveSettings(const ProgramSettings& settings, std::int32_t xPos, std::int32_t yPos) {
  // Before the lock, which is taken on this folder.
  if (!MakePrivateFolders(FolderPart(settings.IniFileName))) {
    throw SettingsWriteError::For(settings.IniFileName);
  }
  // One lock for the whole record: another copy's save comes wholly before or after it.
  const SettingsLock lock(settings.IniFileName);
  ProfileFile file(settings.IniFileName, ProfileFile::Locking::kHeldByCaller);
  WriteSettings(file, settings, xPos, yPos);
}

}  // namespace quillop
