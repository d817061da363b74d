// Names that do not lead to a usable file: a folder, a file this user may not read or write,
// a destination folder that is gone by the time of the pick. Each pick reports the fixed
// message and leaves every file as it was, except where a missing template has always
// emptied the destination.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "common/unprivileged_user.h"
#include "engine/engine_fixture.h"
#include "settings/program_settings.h"

namespace quillop {
namespace {

using testing::EngineTest;
using testing::ReadBytes;
using testing::WriteBytes;

const std::string kTaglines = "one\r\ntwo\r\n";
const std::string kTemplate = "-- \r\n%TAG%\r\n";
const std::string kOldDestination = "previous destination";

class HostileNamesTest : public EngineTest {
 protected:
  void SetUp() override {
    SetTagfile(kTaglines);
    SetSource(kTemplate);
    SetDestination();
    WriteBytes(files.destination, kOldDestination);
  }

  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  void ExpectReported(const std::string& message) {
    EXPECT_EQ(report.status, message);
    EXPECT_EQ(report.written, "");
  }
};

enum class Role { kTagfile, kSource, kDestination };

// A folder named as the tagline file is a collection of tagline files, not a fault.
TEST_F(HostileNamesTest, FolderInPlaceOfAFile) {
  const struct {
    const char* name;
    Role folder;
    const char* message;
    const char* destinationAfter;  // nullptr: the destination is the folder
  } cases[] = {
      {"template", Role::kSource, kSourceNotOpened, "previous destination"},
      {"destination", Role::kDestination, kDestinationNotCreated, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    std::string& named = c.folder == Role::kTagfile  ? files.tagfile
                         : c.folder == Role::kSource ? files.source
                                                     : files.destination;
    const std::string original = named;
    named = dir.File(std::string(c.name) + " folder");
    std::filesystem::create_directory(named);
    WriteBytes(named + "/inside.txt", "inside");

    EXPECT_EQ(Pick(), PickOutcome::kFailed);
    ExpectReported(c.message);
    EXPECT_EQ(ReadBytes(named + "/inside.txt"), "inside");
    EXPECT_EQ(std::filesystem::directory_iterator(named)->path().filename(), "inside.txt");
    if (c.folder != Role::kTagfile) {
      EXPECT_EQ(ReadBytes(files.tagfile), kTaglines);
    }
    if (c.folder != Role::kSource) {
      EXPECT_EQ(ReadBytes(files.source), kTemplate);
    }
    if (c.destinationAfter != nullptr) {
      EXPECT_EQ(ReadBytes(files.destination), c.destinationAfter);
    }
    std::filesystem::remove_all(named);
    named = original;
  }
}

// The folder and the destination belong to the unprivileged user, who runs the pick; the
// tagline file and the template belong to root.
class UnprivilegedPickTest : public HostileNamesTest {
 protected:
  void SetUp() override {
    HostileNamesTest::SetUp();
    testing::HandOverToUnprivilegedUser(dir.Path().string());
    testing::HandOverToUnprivilegedUser(files.destination);
  }
};

TEST_F(UnprivilegedPickTest, FileThatMayNotBeReadOrWritten) {
  const struct {
    const char* name;
    Role refused;
    std::filesystem::perms mode;
    const char* message;
    const char* destinationAfter;
  } cases[] = {
      {"unreadable tagline file", Role::kTagfile, std::filesystem::perms(0200), kTaglinesNotOpened,
       "previous destination"},
      // As with a missing template, the destination stays as it was.
      {"unreadable template", Role::kSource, std::filesystem::perms(0200), kSourceNotOpened,
       "previous destination"},
      {"read-only destination", Role::kDestination, std::filesystem::perms(0444),
       kDestinationNotCreated, "previous destination"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string& refused = c.refused == Role::kTagfile  ? files.tagfile
                                 : c.refused == Role::kSource ? files.source
                                                              : files.destination;
    const std::set<std::string> names = Names();
    std::filesystem::permissions(refused, c.mode);
    {
      const testing::AsUnprivilegedUser unprivileged;
      EXPECT_EQ(Pick(), PickOutcome::kFailed);
    }
    std::filesystem::permissions(refused, std::filesystem::perms(0644));
    ExpectReported(c.message);
    EXPECT_EQ(ReadBytes(files.tagfile), kTaglines);
    EXPECT_EQ(ReadBytes(files.source), kTemplate);
    EXPECT_EQ(ReadBytes(files.destination), c.destinationAfter);
    EXPECT_EQ(Names(), names);
    WriteBytes(files.destination, kOldDestination);
  }
}

TEST_F(UnprivilegedPickTest, ReadOnlySettingsFileIsKept) {
  ProgramSettings settings;
  settings.IniFileName = dir.File("quillop.ini");
  const std::string old = "[Options]\r\nTime=30\r\n";
  WriteBytes(settings.IniFileName, old);
  std::filesystem::permissions(settings.IniFileName, std::filesystem::perms(0444));
  {
    const testing::AsUnprivilegedUser unprivileged;
    try {
      SaveSettings(settings, 0, 0);
      ADD_FAILURE() << "the save went through";
    } catch (const SettingsWriteError& error) {
      EXPECT_EQ(std::string(error.what()), "Unable to write to " + settings.IniFileName);
    }
  }
  EXPECT_EQ(ReadBytes(settings.IniFileName), old);
  EXPECT_EQ(Names(), (std::set<std::string>{"destination.txt", "quillop.ini", "source.txt",
                                            "taglines.txt"}));
}

// The folder is removed at the moment the tagline is drawn, after the count.
TEST_F(HostileNamesTest, DestinationFolderGoneBeforeThePick) {
  const std::filesystem::path folder = dir.Path() / "mail";
  std::filesystem::create_directory(folder);
  files.destination = (folder / "signature.txt").string();
  WriteBytes(files.destination, kOldDestination);
  clock.whenAsked = [&] { std::filesystem::remove_all(folder); };

  EXPECT_EQ(Pick(), PickOutcome::kFailed);
  ExpectReported(kDestinationNotCreated);
  EXPECT_EQ(report.count, 2);
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_EQ(ReadBytes(files.tagfile), kTaglines);
  EXPECT_EQ(ReadBytes(files.source), kTemplate);
  EXPECT_EQ(Names(), (std::set<std::string>{"destination.txt", "source.txt", "taglines.txt"}));
}

}  // namespace
}  // namespace quillop
