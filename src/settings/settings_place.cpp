/*
 * Works out where the settings file, the pick memory and the written record live, and expands a
 * leading "~". The environment arrives as arguments, and a variable that is unset or not absolute
 * is passed over for the next choice. SettingsFileFor looks at the disk to choose between the
 * program's folder and the user's config folder; the other public functions work on the path text
 * alone. No folder or file is created here.
 */
#include "settings/settings_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "settings/program_settings.h"

namespace quillop {
namespace {

bool Absolute(const std::optional<std::string>& path) {
  return path && std::filesystem::path(*path).is_absolute();
}

// lstat does not follow links, so a link whose target is missing still counts as existing.
bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// Judged with the effective ids, those the save will run with. A read-only file system stops
// root as well.
bool MayCreateFilesIn(const std::string& folder) {
  // Making a new entry takes write and search permission on the folder. An empty folder part means
  // a bare file name, hence ".".
  return ::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// FNV-1a, 64 bits: the same path gives the same name in every copy of the program.
std::string PathHash(const std::string& path) {
  std::uint64_t hash = 0xcbf29ce484222325;
  for (const char c : path) {
    // Without the cast, a byte from 0x80 up would be sign-extended where char is signed and give
    // another hash.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3;
  }
  char text[17];
  // Zero padding makes it always 16 digits, which with the closing null fills the 17 bytes.
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// Compares whole path components, so "/c/quillop2" is not within "/c/quillop", while a folder is
// within itself. Both paths must be normalized first, as ".." is compared like any other name.
bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const auto [rest, inPath] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return rest == folder.end();
}

}  // namespace

std::string UserConfigFolder(const ConfigHomeVariables& variables) {
  if (Absolute(variables.xdgConfigHome)) return *variables.xdgConfigHome;
  if (Absolute(variables.home))
    return (std::filesystem::path(*variables.home) / ".config").string();
  return {};
}

std::string SettingsFileFor(std::string_view programFile, ProgramInstall install,
                            const ConfigHomeVariables& variables) {
  const std::string beside = IniFileNameFor(programFile);
  // A file already beside the program wins for either kind of install, even where the folder takes
  // no new files.
  if (Exists(beside)) return beside;
  if (install == ProgramInstall::kOwnFolder && MayCreateFilesIn(FolderPart(programFile))) {
    return beside;
  }
  const std::string config = UserConfigFolder(variables);
  // With no config folder to fall back on, the place beside the program is still returned, so the
  // result is never left empty.
  if (config.empty()) return beside;
  return (std::filesystem::path(config) / "quillop" / "quillop.ini").string();
}

std::string UserStateFolder(const StateHomeVariables& variables) {
  if (Absolute(variables.xdgStateHome)) return *variables.xdgStateHome;
  if (Absolute(variables.home)) {
    return (std::filesystem::path(*variables.home) / ".local" / "state").string();
  }
  return {};
}

std::string PickMemoryFileFor(const std::string& settingsFile,
                              const StateHomeVariables& variables) {
  // Normalizing makes "/c/./a.ini" and "/c/a.ini" yield one name and one hash; links are not
  // resolved.
  const std::filesystem::path settings = std::filesystem::path(settingsFile).lexically_normal();
  // A settings file named *.state beside the program keeps its name whole, so as not to be
  // the state file itself.
  const std::string base =
      settings.extension() == ".state" ? settings.filename().string() : settings.stem().string();
  const std::string config = UserConfigFolder({variables.xdgConfigHome, variables.home});
  const std::string state = UserStateFolder(variables);
  if (!config.empty() && !state.empty()) {
    const std::filesystem::path configFolder =
        (std::filesystem::path(config) / "quillop").lexically_normal();
    if (IsWithin(settings.parent_path(), configFolder)) {
      const std::filesystem::path stateFolder = std::filesystem::path(state) / "quillop";
      if (settings == configFolder / "quillop.ini") return (stateFolder / "quillop.state").string();
      // The hash covers the full path, extension included, so "x/a.ini" and "y/a.ini" under the
      // config folder do not share one state file.
      return (stateFolder / (base + "-" + PathHash(settings.string()) + ".state")).string();
    }
  }
  // Outside the config folder the state stays beside its settings: "/opt/q/a.ini" gives
  // "/opt/q/a.state".
  return (std::filesystem::path(settingsFile).parent_path() / (base + ".state")).string();
}

std::string WrittenRecordFileFor(const std::string& settingsFile,
                                 const StateHomeVariables& variables) {
  constexpr const char* kName = "written-destinations";
  const std::string state = UserStateFolder(variables);
  if (!state.empty()) return (std::filesystem::path(state) / "quillop" / kName).string();
  // Without a state folder PickMemoryFileFor also stays beside the settings file, so the record
  // lands in that folder.
  return (std::filesystem::path(PickMemoryFileFor(settingsFile, variables)).parent_path() / kName)
      .string();
}

std::string ExpandHomeIn(std::string_view name, std::string_view home) {
  const bool homeItself = name == "~";
  // "~name/x" is left as it is, since just "~" alone or before a slash means this home.
  if (home.empty() || !(homeItself || name.starts_with("~/"))) return std::string(name);
  std::string expanded(home);
  // "~/x" with home "/" is "/x", not "//x".
  if (!homeItself && expanded.ends_with('/')) expanded.pop_back();
  // Drops the "~" and keeps its slash: "~/x" with home "/home/u" becomes "/home/u/x".
  if (!homeItself) expanded += name.substr(1);
  return expanded;
}

}  // namespace quillop
