// Where the settings file lives: the rule on real folders, run as this process's user and
// again as an unprivileged one (permissions do not bind root, so for root the unwritable
// program folder is a read-only file system), and the first save at the config folder.

#include "settings/settings_place.h"

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/small_tmpfs.h"
#include "common/unprivileged_user.h"
#include "same_record.h"
#include "scratch_folder.h"
#include "settings/profile_text.h"
#include "settings/program_settings.h"

namespace quillop {
namespace {

using testing::ModeBits;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

TEST(ExpandHomeTest, OnlyALeadingTildeOfItsOwnIsHome) {
  struct Case {
    const char* name;
    const char* home;
    const char* expanded;
  };
  const Case cases[] = {
      {"~/.signature", "/home/u", "/home/u/.signature"},
      {"~", "/home/u", "/home/u"},
      {"~/", "/home/u", "/home/u/"},
      {"~/a", "/", "/a"},  // no doubled slash at the root
      {"~/a", "/home/u/", "/home/u/a"},
      {"~user/a", "/home/u", "~user/a"},  // another user's home is not ours to guess
      {"~~/a", "/home/u", "~~/a"},
      {"/tmp/~/a", "/home/u", "/tmp/~/a"},  // only at the start
      {"a~/b", "/home/u", "a~/b"},
      {"", "/home/u", ""},
      {"~/a", "", "~/a"},  // no home: the name as it stands
      {"/etc/passwd", "/home/u", "/etc/passwd"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExpandHomeIn(c.name, c.home), c.expanded) << c.name << " with home " << c.home;
  }
}

TEST(WrittenRecordTest, OneForTheUserWhateverTheSettingsFile) {
  struct Case {
    const char* settings;
    StateHomeVariables variables;
    const char* record;
  };
  const Case cases[] = {
      {"/home/u/.config/quillop/quillop.ini",
       {std::nullopt, std::nullopt, "/home/u"},
       "/home/u/.local/state/quillop/written-destinations"},
      {"/home/u/mail/work.ini",
       {std::nullopt, std::nullopt, "/home/u"},
       "/home/u/.local/state/quillop/written-destinations"},
      {"/opt/quillop/quillop.ini",
       {std::nullopt, "/xdg/state", "/home/u"},
       "/xdg/state/quillop/written-destinations"},
      // With no state folder at all, beside the settings file's pick memory.
      {"/opt/quillop/quillop.ini",
       {std::nullopt, std::nullopt, std::nullopt},
       "/opt/quillop/written-destinations"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrittenRecordFileFor(c.settings, c.variables), c.record) << c.settings;
  }
}

TEST(UserConfigFolderTest, FollowsTheXdgRules) {
  struct Case {
    std::optional<std::string> xdg, home;
    const char* folder;
  };
  const Case cases[] = {
      {"/xdg/config", "/home/u", "/xdg/config"},
      {std::nullopt, "/home/u", "/home/u/.config"},
      {"", "/home/u", "/home/u/.config"},             // empty counts as unset
      {"config", "/home/u", "/home/u/.config"},       // a relative value is ignored
      {"~/config", "/home/u", "/home/u/.config"},     // no shell expands it
      {"/xdg/config", std::nullopt, "/xdg/config"},   // HOME is not needed then
      {std::nullopt, "/home/u/", "/home/u/.config"},  // no doubled slash
      {std::nullopt, "home/u", ""},                   // nothing usable
      {std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("(unset)") + " " + c.home.value_or("(unset)"));
    EXPECT_EQ(UserConfigFolder({c.xdg, c.home}), c.folder);
  }
}

// The program's folder, writable or not for the user running the test, with or without a
// quillop.ini in it, inside a scratch folder that also holds the config and home folders.
class ProgramFolder {
 public:
  ProgramFolder(const ScratchFolder& scratch, bool writable, bool withIni) {
    if (!writable && ::geteuid() == 0) {
      // Root writes through any mode bits: only a read-only file system stops it.
      disk_ = std::make_unique<testing::SmallTmpfs>(64 * 1024);
      if (!disk_->Mounted()) {
        skip_ = disk_->Reason();
        return;
      }
      folder_ = disk_->Path("bin");
    } else {
      folder_ = scratch.Path(writable ? "bin-writable" : "bin-readonly");
    }
    std::filesystem::create_directory(folder_);
    if (withIni) WriteBytes(folder_ + "/quillop.ini", "[Options]\r\n");
    if (writable) return;
    if (disk_) {
      if (!disk_->MakeReadOnly()) skip_ = disk_->Reason();
    } else {
      std::filesystem::permissions(folder_, std::filesystem::perms(0555));
    }
  }
  ~ProgramFolder() {
    if (disk_) return;  // unmounted with everything in it
    std::error_code ignored;
    std::filesystem::permissions(folder_, std::filesystem::perms(0755), ignored);
    std::filesystem::remove_all(folder_, ignored);
  }
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  const std::optional<std::string>& Skip() const { return skip_; }
  std::string Program() const { return folder_ + "/quillop"; }
  std::string Beside() const { return folder_ + "/quillop.ini"; }

 private:
  std::unique_ptr<testing::SmallTmpfs> disk_;
  std::string folder_;
  std::optional<std::string> skip_;
};

enum class Place { kBeside, kXdg, kHome };

struct PlaceCase {
  const char* what;
  bool writable;
  bool withIni;
  ProgramInstall install;
  bool xdgSet;  // else XDG_CONFIG_HOME is relative; HOME is always set
  Place place;
};

constexpr auto kOwn = ProgramInstall::kOwnFolder;
constexpr auto kSystem = ProgramInstall::kSystemFolder;

const PlaceCase kPlaceCases[] = {
    {"writable folder", true, false, kOwn, true, Place::kBeside},
    {"writable folder with ini", true, true, kOwn, true, Place::kBeside},
    {"unwritable folder with ini", false, true, kOwn, true, Place::kBeside},
    {"unwritable folder without ini", false, false, kOwn, true, Place::kXdg},
    {"unwritable folder, relative XDG_CONFIG_HOME", false, false, kOwn, false, Place::kHome},
    {"package build, writable folder", true, false, kSystem, true, Place::kXdg},
    {"package build, relative XDG_CONFIG_HOME", true, false, kSystem, false, Place::kHome},
    {"package build, unwritable folder", false, false, kSystem, true, Place::kXdg},
    {"package build, ini beside", true, true, kSystem, true, Place::kBeside},
    {"package build, ini in unwritable folder", false, true, kSystem, true, Place::kBeside},
};

class SettingsPlaceTest : public ::testing::Test {
 protected:
  // Every case of the table, on fresh folders, as the user the process acts as now.
  void ExpectEveryPlace() {
    for (const PlaceCase& c : kPlaceCases) {
      SCOPED_TRACE(c.what);
      const ProgramFolder folder(scratch_, c.writable, c.withIni);
      if (folder.Skip()) {
        skipped_ = *folder.Skip();
        continue;
      }
      const std::string xdg = scratch_.Path("xdg");
      const std::string home = scratch_.Path("home");
      const ConfigHomeVariables variables{c.xdgSet ? xdg : "relative/xdg", home};
      const std::string expected = c.place == Place::kBeside ? folder.Beside()
                                   : c.place == Place::kXdg  ? xdg + "/quillop/quillop.ini"
                                                            : home + "/.config/quillop/quillop.ini";
      EXPECT_EQ(SettingsFileFor(folder.Program(), c.install, variables), expected);
    }
    if (!skipped_.empty()) GTEST_SKIP() << "the unwritable folder for root: " << skipped_;
  }

  ScratchFolder scratch_;
  std::string skipped_;
};

TEST_F(SettingsPlaceTest, AsThisUser) { ExpectEveryPlace(); }

TEST_F(SettingsPlaceTest, AsAnUnprivilegedUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "this process is unprivileged already (AsThisUser)";
  testing::HandOverToUnprivilegedUser(scratch_.Root());
  const testing::AsUnprivilegedUser unprivileged;
  ExpectEveryPlace();
}

// No usable config folder at all: the file stays beside the program, even in the package's
// build, where saving it then fails with the error box rather than going somewhere unasked.
TEST_F(SettingsPlaceTest, NoConfigFolderLeavesItBesideTheProgram) {
  const ProgramFolder folder(scratch_, true, false);
  EXPECT_EQ(SettingsFileFor(folder.Program(), kSystem, {std::nullopt, "relative/home"}),
            folder.Beside());
}

// A quillop.ini that is a link (to a file kept elsewhere, or not yet made) stands beside the
// program as well.
TEST_F(SettingsPlaceTest, ALinkBesideTheProgramCounts) {
  const ProgramFolder folder(scratch_, true, false);
  std::filesystem::create_symlink(scratch_.Path("kept/quillop.ini"), folder.Beside());
  EXPECT_EQ(SettingsFileFor(folder.Program(), kSystem, {scratch_.Path("xdg"), std::nullopt}),
            folder.Beside());
}

// What the settings code promises holds at the config folder too: the first save makes the
// folders it needs, private; later saves keep foreign content and the file's permission bits.
class ConfigFolderSaveTest : public ::testing::Test {
 protected:
  ConfigFolderSaveTest() { previousMask_ = ::umask(022); }
  ~ConfigFolderSaveTest() override { ::umask(previousMask_); }

  std::string IniIn(const std::string& configHome) {
    const ProgramFolder program(scratch_, true, false);
    return SettingsFileFor(program.Program(), kSystem, {configHome, std::nullopt});
  }
  static ProgramSettings Record(const std::string& ini) {
    ProgramSettings s;
    s.IniFileName = ini;
    s.Tagfile = "/home/me/tags.txt";
    s.Time = 15;
    return s;
  }

  ScratchFolder scratch_;
  mode_t previousMask_ = 0;
};

TEST_F(ConfigFolderSaveTest, FirstSaveMakesThePrivateFolders) {
  const std::string config = scratch_.Path("home/.config");
  const std::string ini = IniIn(config);
  ASSERT_EQ(ini, config + "/quillop/quillop.ini");
  SaveSettings(Record(ini), 3, 4);
  EXPECT_EQ(ModeBits(scratch_.Path("home")), 0700u);
  EXPECT_EQ(ModeBits(config), 0700u);
  EXPECT_EQ(ModeBits(config + "/quillop"), 0700u);
  ProgramSettings loaded;
  LoadSettings(loaded, ini);
  ExpectSameRecord(loaded, Record(ini));
}

TEST_F(ConfigFolderSaveTest, ExistingFoldersKeepTheirModes) {
  const std::string config = scratch_.Path("config");
  std::filesystem::create_directory(config);
  std::filesystem::permissions(config, std::filesystem::perms(0751));
  const std::string ini = IniIn(config);
  SaveSettings(Record(ini), 0, 0);
  EXPECT_EQ(ModeBits(config), 0751u);
  EXPECT_EQ(ModeBits(config + "/quillop"), 0700u);
}

TEST_F(ConfigFolderSaveTest, LaterSavesKeepForeignContentAndPermissionBits) {
  const std::string ini = IniIn(scratch_.Path("config"));
  SaveSettings(Record(ini), 0, 0);
  WriteBytes(ini, "[Mine]\r\nkeep=1\r\n" + ReadBytes(ini));
  std::filesystem::permissions(ini, std::filesystem::perms(0640));
  SaveSettings(Record(ini), 5, 6);
  EXPECT_EQ(ModeBits(ini), 0640u);
  const std::string after = ReadBytes(ini);
  EXPECT_TRUE(after.starts_with("[Mine]\r\nkeep=1\r\n")) << after;
  EXPECT_EQ(FindProfileValue(after, "Position", "XPos"), "5");
  EXPECT_EQ(std::filesystem::directory_iterator(scratch_.Path("config/quillop"))->path(), ini);
}

// A file where the config folder should be: the save fails with the settings file's name, as
// any other failed save does.
TEST_F(ConfigFolderSaveTest, FolderThatCannotBeMadeFailsTheSave) {
  const std::string config = scratch_.Path("config");
  WriteBytes(config, "not a folder");
  const std::string ini = IniIn(config);
  try {
    SaveSettings(Record(ini), 0, 0);
    ADD_FAILURE() << "the save went through";
  } catch (const SettingsWriteError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + ini);
  }
  EXPECT_EQ(ReadBytes(config), "not a folder");
}

}  // namespace
}  // namespace quillop
