// This process's settings file: the one place that reads the environment and the build option.

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "files/program_file.h"
#include "settings/settings_place.h"

namespace quillop {
namespace {

#if QUILLOP_SYSTEM_INSTALL
constexpr ProgramInstall kThisBuild = ProgramInstall::kSystemFolder;
#else
constexpr ProgramInstall kThisBuild = ProgramInstall::kOwnFolder;
#endif

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// The home folder the user database gives this process's effective user.
std::optional<std::string> HomeOfUser() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->pw_dir == nullptr) {
    return std::nullopt;
  }
  return std::string(found->pw_dir);
}

// $HOME when it is absolute, else the user database's.
std::optional<std::string> HomeFolder() {
  std::optional<std::string> home = Variable("HOME");
  if (!home || !std::filesystem::path(*home).is_absolute()) home = HomeOfUser();
  return home;
}

}  // namespace

std::string SettingsFileName() {
  const ConfigHomeVariables variables{Variable("XDG_CONFIG_HOME"), HomeFolder()};
  return SettingsFileFor(ProgramFileName(), kThisBuild, variables);
}

std::string PickMemoryFileName(const std::string& settingsFile) {
  const StateHomeVariables variables{Variable("XDG_CONFIG_HOME"), Variable("XDG_STATE_HOME"),
                                     HomeFolder()};
  return PickMemoryFileFor(settingsFile, variables);
}

std::string WrittenRecordFileName(const std::string& settingsFile) {
  const StateHomeVariables variables{Variable("XDG_CONFIG_HOME"), Variable("XDG_STATE_HOME"),
                                     HomeFolder()};
  return WrittenRecordFileFor(settingsFile, variables);
}

std::string ExpandHome(std::string_view name) {
  // The user database is asked only for a name that needs it.
  if (name.empty() || name.front() != '~') return std::string(name);
  return ExpandHomeIn(name, HomeFolder().value_or(""));
}

}  // namespace quillop
