#include "settings/settings_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "settings/program_settings.h"

namespace quillop {
namespace {

bool Absolute(const std::optional<std::string>& path) {
  return path && std::filesystem::path(*path).is_absolute();
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// Judged with the effective ids, those the save will run with. A read-only file system stops
// root as well.
bool MayCreateFilesIn(const std::string& folder) {
  return ::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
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
  if (Exists(beside)) return beside;
  if (install == ProgramInstall::kOwnFolder && MayCreateFilesIn(FolderPart(programFile))) {
    return beside;
  }
  const std::string config = UserConfigFolder(variables);
  if (config.empty()) return beside;
  return (std::filesystem::path(config) / "quillop" / "quillop.ini").string();
}

}  // namespace quillop
