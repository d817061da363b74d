#pragma once
// Where quillop.ini lives. A quillop.ini beside the program file is always the one (a portable
// folder, an install into the user's own folder). Otherwise a program in a system folder (the
// distribution package's build), or one whose folder this user cannot write, keeps the user's
// settings in the user's config folder, $XDG_CONFIG_HOME/quillop/quillop.ini; and the rest
// beside the program, where the first save creates the file.

#include <optional>
#include <string>
#include <string_view>

namespace quillop {

// How the program is installed: the build option QUILLOP_SYSTEM_INSTALL says which.
enum class ProgramInstall { kOwnFolder, kSystemFolder };

// The environment variables the config folder comes from; nullopt when unset.
struct ConfigHomeVariables {
  std::optional<std::string> xdgConfigHome;
  std::optional<std::string> home;
};

// $XDG_CONFIG_HOME, or $HOME/.config when that is unset, empty or not absolute (a relative
// value is ignored, as the XDG rules ask); empty when HOME is not absolute either.
std::string UserConfigFolder(const ConfigHomeVariables& variables);

// The settings file of the program file by the rule above. Looks at the file system: whether
// anything stands at quillop.ini beside the program, and whether this process (its effective
// ids) may create files in the program's folder. With no usable config folder, beside the
// program.
std::string SettingsFileFor(std::string_view programFile, ProgramInstall install,
                            const ConfigHomeVariables& variables);

// The environment variables the state folder comes from; nullopt when unset.
struct StateHomeVariables {
  std::optional<std::string> xdgConfigHome;
  std::optional<std::string> xdgStateHome;
  std::optional<std::string> home;
};

// $XDG_STATE_HOME, or $HOME/.local/state when that is unset, empty or not absolute; empty when
// HOME is not absolute either.
std::string UserStateFolder(const StateHomeVariables& variables);

// The state file of the pick orders that remember the last pick, one per settings file. A
// settings file in the user's config folder ($XDG_CONFIG_HOME/quillop/ and below) keeps it in
// the user's state folder, $XDG_STATE_HOME/quillop/quillop.state for the default settings file
// and, for any other, its name with a hash of its path ("work-<16 hex digits>.state"), so that
// two settings files never share one. Any other settings file (a portable copy, one beside the
// program, one given on the command line) keeps it beside itself, as its name with the
// extension replaced by ".state". Looks at no file.
std::string PickMemoryFileFor(const std::string& settingsFile, const StateHomeVariables& variables);

// The settings file of this process, for both programs: its program file, this build's kind
// of install and its environment (HOME unset or relative: the home folder of the user
// database).
std::string SettingsFileName();

// PickMemoryFileFor with this process's environment, HOME as SettingsFileName takes it.
std::string PickMemoryFileName(const std::string& settingsFile);

// The record of what the programs last wrote to each destination (engine/written_record.h):
// one for the user, $XDG_STATE_HOME/quillop/written-destinations, whatever the settings file,
// since the desktop program and a quillop-pick of another settings file may write one
// destination, and each must know the other's text as the program's, or every pick would
// keep another copy of it. With no state folder, beside the pick memory of settingsFile.
std::string WrittenRecordFileFor(const std::string& settingsFile,
                                 const StateHomeVariables& variables);

// WrittenRecordFileFor with this process's environment.
std::string WrittenRecordFileName(const std::string& settingsFile);

// A file name as the user wrote it in a settings file or an option: "~" alone, or at the start
// followed by "/", stands for home (a shell does the same, and "~/.signature" is how Linux
// users name the file). Anything else, "~user" and a "~" further on included, stays as it is,
// and so does every name while home is empty.
std::string ExpandHomeIn(std::string_view name, std::string_view home);

// ExpandHomeIn with this process's home folder, as SettingsFileName takes it.
std::string ExpandHome(std::string_view name);

}  // namespace quillop
