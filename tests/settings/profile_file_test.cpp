#include "settings/profile_file.h"
#include "common/file_size_limit.h"
#include "common/unprivileged_user.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "scratch_folder.h"
#include "settings/program_settings.h"

namespace quillop {
namespace {

using testing::ModeBits;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

// Whether the file system refuses this process a new file in folder.
bool CreationRefusedIn(const std::string& folder) {
  const std::string probe = folder + "/probe";
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return true;
  ::close(fd);
  ::unlink(probe.c_str());
  return false;
}

bool OpenForWritingRefused(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY);
  if (fd < 0) return true;
  ::close(fd);
  return false;
}

// Expects the write to fail with the settings path in the message.
void ExpectWriteFails(ProfileFile& file, const char* section, const char* key,
                      const std::string& value) {
  try {
    file.WriteString(section, key, value);
    ADD_FAILURE() << "the write went through";
  } catch (const SettingsWriteError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + file.Path());
  }
}

class ProfileFileTest : public ::testing::Test {
 protected:
  ScratchFolder folder_;
  std::string path_ = folder_.Path("quillop.ini");
  ProfileFile file_{path_};
  const std::string old_ = "; keep\r\n[Options]\r\nTime=30\r\n";
};

TEST_F(ProfileFileTest, MissingFileGivesDefaultsAndIsNotCreated) {
  EXPECT_EQ(file_.GetString("Options", "FontName", "MS Sans Serif"), "MS Sans Serif");
  EXPECT_EQ(file_.GetInteger("Options", "Time", 5), 5);
  EXPECT_TRUE(file_.GetBool("Options", "OneInstance", true));
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(ProfileFileTest, ValuesComeBackCutTo1023Characters) {
  const std::pair<std::size_t, std::size_t> lengths[] = {
      {1022, 1022}, {1023, 1023}, {1024, 1023}, {1500, 1023}};
  for (const auto& [stored, returned] : lengths) {
    SCOPED_TRACE(stored);
    std::string value;
    for (std::size_t i = 0; i < stored; ++i) value += static_cast<char>('a' + i % 26);
    WriteBytes(path_, "[Options]\r\nDestination=" + value + "\r\n");
    EXPECT_EQ(file_.GetString("Options", "Destination", ""), value.substr(0, returned));
  }
}

TEST_F(ProfileFileTest, WritesCreateTheFileAndReplaceValues) {
  file_.WriteString("Options", "Destination", "/home/me/.signature");
  file_.WriteInteger("Position", "XPos", -12);
  file_.WriteBool("Options", "OneInstance", false);
  file_.WriteString("options", "DESTINATION", "");
  EXPECT_EQ(ReadBytes(path_),
            "[Options]\r\nDestination=\r\nOneInstance=0\r\n[Position]\r\nXPos=-12\r\n");
  EXPECT_EQ(file_.GetInteger("Position", "XPos", 0), -12);
  EXPECT_FALSE(file_.GetBool("Options", "OneInstance", true));
  EXPECT_EQ(folder_.Names(), std::set<std::string>{"quillop.ini"});
}

TEST_F(ProfileFileTest, WritesThroughSymbolicLinks) {
  std::filesystem::create_directory(folder_.Path("real"));
  const std::string target = folder_.Path("real/settings.ini");
  WriteBytes(target, old_);
  std::filesystem::create_symlink("real/settings.ini", folder_.Path("middle"));
  std::filesystem::create_symlink("middle", path_);

  file_.WriteString("Options", "Time", "10");

  EXPECT_TRUE(std::filesystem::is_symlink(path_));
  EXPECT_TRUE(std::filesystem::is_symlink(folder_.Path("middle")));
  EXPECT_EQ(ReadBytes(target), "; keep\r\n[Options]\r\nTime=10\r\n");
  EXPECT_EQ(folder_.Names(), (std::set<std::string>{"middle", "quillop.ini", "real"}));
  EXPECT_EQ(std::filesystem::directory_iterator(folder_.Path("real"))->path(), target);
}

TEST_F(ProfileFileTest, DanglingLinkGetsItsTargetCreated) {
  std::filesystem::create_symlink(folder_.Path("elsewhere.ini"), path_);
  file_.WriteString("S", "K", "V");
  EXPECT_TRUE(std::filesystem::is_symlink(path_));
  EXPECT_EQ(ReadBytes(folder_.Path("elsewhere.ini")), "[S]\r\nK=V\r\n");
}

TEST_F(ProfileFileTest, LinkLoopFailsTheWrite) {
  std::filesystem::create_symlink("quillop.ini", path_);
  ExpectWriteFails(file_, "S", "K", "V");
  EXPECT_TRUE(std::filesystem::is_symlink(path_));
}

TEST_F(ProfileFileTest, KeepsThePermissionBits) {
  WriteBytes(path_, old_);
  std::filesystem::permissions(path_, std::filesystem::perms(0640));
  file_.WriteString("Options", "Time", "10");
  EXPECT_EQ(ModeBits(path_), 0640u);
}

TEST_F(ProfileFileTest, NewFileFollowsTheUmask) {
  const mode_t previous = ::umask(027);
  file_.WriteString("S", "K", "V");
  ::umask(previous);
  EXPECT_EQ(ModeBits(path_), 0640u);
}

// A line break would add lines to the file; other names would read back as other names (the
// key would never be found again, or a later reader would take it for a key of another
// section). Both are refused and the file stays as it was.
TEST_F(ProfileFileTest, EntriesThatWouldChangeOtherLinesAreRefused) {
  WriteBytes(path_, old_);
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"Options", "Destination", "/a\n[Options]\nTime=0"},
      {"Options", "Destination", "/a\r"},
      {"Options", "Dest\r\nination", "x"},
      {"Opt\nions", "Destination", "x"},
      {"Options]x", "Time", "0"},
      {" Options", "Time", "0"},
      {"Options", "Time ", "0"},
      {"Options", "Ti=me", "0"},
      {"Options", ";Time", "0"},
      {"Options", "[Position", "]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + " / " + c.key + " / " + c.value);
    ExpectWriteFails(file_, c.section, c.key, c.value);
    EXPECT_EQ(ReadBytes(path_), old_);
  }
}

TEST_F(ProfileFileTest, EveryIntegerReadsBack) {
  for (const std::int32_t value : {std::numeric_limits<std::int32_t>::min(), -1, 0,
                                   std::numeric_limits<std::int32_t>::max()}) {
    SCOPED_TRACE(value);
    file_.WriteInteger("Position", "XPos", value);
    EXPECT_EQ(file_.GetInteger("Position", "XPos", 7), value);
  }
}

// Each failure must keep the old file byte for byte and leave no temporary file behind.
class ProfileFileFailureTest : public ProfileFileTest {
 protected:
  void ExpectFailureKeepsEverything() {
    const std::set<std::string> names = folder_.Names();
    ExpectWriteFails(file_, "Options", "Time", "10");
    if (std::filesystem::is_regular_file(path_)) {
      EXPECT_EQ(ReadBytes(path_), old_);
    }
    EXPECT_EQ(folder_.Names(), names);
  }
};

TEST_F(ProfileFileFailureTest, PathIsAFolder) {
  std::filesystem::create_directory(path_);
  EXPECT_EQ(file_.GetString("Options", "Time", "dflt"), "dflt");
  ExpectFailureKeepsEverything();
  EXPECT_TRUE(std::filesystem::is_directory(path_));
}

TEST_F(ProfileFileFailureTest, FolderDoesNotExist) {
  ProfileFile file(folder_.Path("missing/quillop.ini"));
  ExpectWriteFails(file, "Options", "Time", "10");
  EXPECT_FALSE(std::filesystem::exists(folder_.Path("missing")));
}

TEST_F(ProfileFileFailureTest, DiskRefusesTheNewContent) {
  WriteBytes(path_, old_);
  const testing::FileSizeLimit limit(8);
  ExpectFailureKeepsEverything();
}

// Permissions bind root only through AsUnprivilegedUser: the folder belongs to that user.
class UnprivilegedProfileFileTest : public ProfileFileFailureTest {
 protected:
  void SetUp() override { testing::HandOverToUnprivilegedUser(folder_.Root()); }
};

TEST_F(UnprivilegedProfileFileTest, ReadOnlyFolderWithoutTheFile) {
  std::filesystem::permissions(folder_.Root(), std::filesystem::perms(0555));
  const testing::AsUnprivilegedUser unprivileged;
  ASSERT_TRUE(CreationRefusedIn(folder_.Root()));
  ExpectFailureKeepsEverything();
}

// A writable settings file in a folder that takes no new files is rewritten in place.
TEST_F(UnprivilegedProfileFileTest, ReadOnlyFolderWithAWritableFile) {
  WriteBytes(path_, old_);
  testing::HandOverToUnprivilegedUser(path_);
  std::filesystem::permissions(folder_.Root(), std::filesystem::perms(0555));
  {
    const testing::AsUnprivilegedUser unprivileged;
    ASSERT_TRUE(CreationRefusedIn(folder_.Root()));
    file_.WriteString("Options", "Time", "10");
  }
  EXPECT_EQ(ReadBytes(path_), "; keep\r\n[Options]\r\nTime=10\r\n");
  EXPECT_EQ(folder_.Names(), std::set<std::string>{"quillop.ini"});
}

TEST_F(UnprivilegedProfileFileTest, ReadOnlyFile) {
  WriteBytes(path_, old_);
  std::filesystem::permissions(path_, std::filesystem::perms(0444));
  const testing::AsUnprivilegedUser unprivileged;
  ASSERT_TRUE(OpenForWritingRefused(path_));
  ExpectFailureKeepsEverything();
  EXPECT_EQ(ModeBits(path_), 0444u);
}

TEST_F(UnprivilegedProfileFileTest, UnreadableFileIsNotReplaced) {
  WriteBytes(path_, old_);
  testing::HandOverToUnprivilegedUser(path_);
  std::filesystem::permissions(path_, std::filesystem::perms(0200));
  {
    const testing::AsUnprivilegedUser unprivileged;
    ASSERT_NE(::faccessat(AT_FDCWD, path_.c_str(), R_OK, AT_EACCESS), 0);
    EXPECT_EQ(file_.GetString("Options", "Time", "dflt"), "dflt");
    ExpectWriteFails(file_, "Options", "Time", "10");
  }
  EXPECT_EQ(ReadBytes(path_), old_);
  EXPECT_EQ(ModeBits(path_), 0200u);
}

}  // namespace
}  // namespace quillop
