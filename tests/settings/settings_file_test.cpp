// The settings file on disk: what kind of file is read, how a save replaces it (once, through
// links, keeping its permission bits), and the failures that must leave it as it was.

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "common/file_size_limit.h"
#include "common/unprivileged_user.h"
#include "in_child.h"
#include "same_record.h"
#include "scratch_folder.h"
#include "settings/program_settings.h"

namespace quillop {
namespace {

using testing::InChild;
using testing::LoadInChild;
using testing::ModeBits;
using testing::ReadBytes;
using testing::SaveInChild;
using testing::ScratchFolder;
using testing::WriteBytes;

// Whether the file system refuses this process a new file in folder.
bool CreationRefusedIn(const std::string& folder) {
  const std::string probe = folder + "/probe";
  // O_EXCL makes an existing probe count as a refusal, so that name must be free. Attempting the
  // creation, rather than reading mode bits, also covers a privileged process that those bits do
  // not stop.
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return true;
  ::close(fd);
  ::unlink(probe.c_str());
  return false;
}

// Opens without O_CREAT or O_TRUNC, so the content stays as it is; a missing file counts as
// refused too.
bool OpenForWritingRefused(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY);
  if (fd < 0) return true;
  ::close(fd);
  return false;
}

// A listening-less Unix socket bound at path; it stays in the folder after the close.
void MakeSocket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Strictly less, because strcpy also writes the terminating NUL into sun_path.
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
      << std::strerror(errno);
  ::close(fd);
}

// A record whose every field differs from the defaults.
ProgramSettings Changed(const std::string& ini) {
  ProgramSettings s;
  s.IniFileName = ini;
  s.Destination = "/home/me/.signature";
  s.Source = "/home/me/template.txt";
  s.Tagfile = "/home/me/tags.txt";
  s.FontName = "DejaVu Sans Mono";
  s.FontSize = 11;
  s.OneInstance = false;
  s.StartMinimized = true;
  s.CloseAfterPick = true;
  // Differs from the 30 in old_, so a test can tell a saved value from the one that was there
  // before.
  s.Time = 15;
  return s;
}

// What a load must produce when it reads nothing: default values, but with the requested path
// recorded.
ProgramSettings DefaultsFor(const std::string& ini) {
  ProgramSettings s;
  s.IniFileName = ini;
  return s;
}

// Expects the save to fail with the settings path in the message.
void ExpectSaveFails(const ProgramSettings& settings) {
  // Another exception type is not caught here and fails the test by itself. The expectations are
  // non-fatal, so callers still go on to check the files afterwards.
  try {
    SaveSettings(settings, 0, 0);
    ADD_FAILURE() << "the save went through";
  } catch (const SettingsWriteError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + settings.IniFileName);
  }
}

class SettingsDiskTest : public ::testing::Test {
 protected:
  // Must stay declared before path_, whose initializer calls folder_.Path(); members are
  // initialized in declaration order.
  ScratchFolder folder_;
  std::string path_ = folder_.Path("quillop.ini");
  // The comment line and the CRLF endings let tests see whether a save preserves the text around
  // the keys it rewrites.
  const std::string old_ = "; keep\r\n[Options]\r\nTime=30\r\n";
};

// Whatever stands at the settings file, the load returns at once; anything but a regular
// file reads as no file. A FIFO would block the open (no writer) or the read (a writer that
// sends nothing); /dev/zero would be read without end.
TEST_F(SettingsDiskTest, OnlyARegularFileIsRead) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    SettingsFileState state;
  };
  // The test's own end of a FIFO, or -1 when the current case holds none.
  int heldOpen = -1;
  const Case cases[] = {
      {"no file", [](const std::string&) {}, SettingsFileState::kMissing},
      {"regular file",
       [](const std::string& p) { WriteBytes(p, "[Options]\r\nTime=30\r\nTagfile=/t\r\n"); },
       SettingsFileState::kRead},
      {"FIFO without a writer",
       [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       SettingsFileState::kNotRegular},
      {"FIFO with a silent writer",
       [&](const std::string& p) {
         ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
         // On Linux, opening a FIFO with O_RDWR does not wait for a peer. The descriptor then
         // counts as a writer that never sends, so a plain read on the other side would wait
         // instead of reaching end of file.
         heldOpen = ::open(p.c_str(), O_RDWR | O_CLOEXEC);
         ASSERT_GE(heldOpen, 0);
       },
       SettingsFileState::kNotRegular},
      {"link to /dev/zero",
       [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
       SettingsFileState::kNotRegular},
      {"link to /dev/null",
       [](const std::string& p) { std::filesystem::create_symlink("/dev/null", p); },
       SettingsFileState::kNotRegular},
      {"folder",
       [](const std::string& p) {
         std::filesystem::create_directory(p);
         WriteBytes(p + "/inside", "[Options]\r\nTime=30\r\n");
       },
       SettingsFileState::kNotRegular},
      {"socket", [](const std::string& p) { MakeSocket(p); }, SettingsFileState::kNotRegular},
      {"link loop", [](const std::string& p) { std::filesystem::create_symlink("quillop.ini", p); },
       SettingsFileState::kUnreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's object. For a symbolic link this removes the link and not its
    // target, so /dev/zero and /dev/null are untouched.
    std::filesystem::remove_all(path_);
    c.make(path_);
    // Starts from a changed record with another path, so a member that the load fails to reset
    // shows up in the comparison. The child process confines a load that hangs.
    const std::optional<testing::ChildLoad> loaded = LoadInChild(path_, Changed("elsewhere"));
    // Closed before the assertion below, which would leave the function with the descriptor open.
    // The exchange puts back -1 so the next case does not close a stale number.
    if (heldOpen >= 0) ::close(std::exchange(heldOpen, -1));
    ASSERT_TRUE(loaded) << "the load did not return within " << testing::kChildDeadline.count()
                        << " s";
    EXPECT_EQ(loaded->state, c.state);
    ProgramSettings expected = DefaultsFor(path_);
    // Only the regular file supplies values, and just these two keys; the remaining members must
    // still be defaults.
    if (c.state == SettingsFileState::kRead) {
      expected.Time = 30;
      expected.Tagfile = "/t";
    }
    ExpectSameRecord(loaded->settings, expected);
  }
}

// A save never writes into anything but a regular file, and never waits on one: it fails
// and leaves what is there, with no temporary file beside it.
TEST_F(SettingsDiskTest, SaveRefusesWhatIsNoRegularFile) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    std::filesystem::file_type type;  // of the path itself, links not followed
  };
  int heldOpen = -1;
  const Case cases[] = {
      {"FIFO without a reader",
       [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       std::filesystem::file_type::fifo},
      {"FIFO with a reader",
       [&](const std::string& p) {
         ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
         // O_NONBLOCK lets the later read return at once. As this descriptor is also a writer, an
         // empty FIFO gives -1 and not the 0 of end of file, so -1 means that no byte arrived.
         heldOpen = ::open(p.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
         ASSERT_GE(heldOpen, 0);
       },
       std::filesystem::file_type::fifo},
      {"link to /dev/null",
       [](const std::string& p) { std::filesystem::create_symlink("/dev/null", p); },
       std::filesystem::file_type::symlink},
      {"folder", [](const std::string& p) { std::filesystem::create_directory(p); },
       std::filesystem::file_type::directory},
      {"socket", [](const std::string& p) { MakeSocket(p); }, std::filesystem::file_type::socket},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(path_);
    c.make(path_);
    // Taken after make(), so the object itself is included and any extra name found later came
    // from the save.
    const std::set<std::string> names = folder_.Names();
    const std::optional<std::string> outcome = SaveInChild(Changed(path_));
    if (heldOpen >= 0) {
      char byte;
      EXPECT_EQ(::read(heldOpen, &byte, 1), -1) << "the save wrote into the FIFO";
      ::close(std::exchange(heldOpen, -1));
    }
    ASSERT_TRUE(outcome) << "the save did not end within " << testing::kChildDeadline.count()
                         << " s";
    EXPECT_EQ(*outcome, "Unable to write to " + path_);
    // symlink_status looks at the link itself; a save that renamed a new file over the link would
    // show up as a regular file.
    EXPECT_EQ(std::filesystem::symlink_status(path_).type(), c.type);
    EXPECT_EQ(folder_.Names(), names);
    // Names() lists the top level only, so a file dropped inside the directory needs its own
    // check.
    if (c.type == std::filesystem::file_type::directory) {
      EXPECT_TRUE(std::filesystem::is_empty(path_));
    }
  }
}

// Names of the files in folder that were replaced (renamed onto) or written and closed while
// work ran.
std::multiset<std::string> ChangedWhile(const std::string& folder,
                                        const std::function<void()>& work) {
  // Non-blocking, so the read loop ends when the queue is drained instead of waiting for another
  // event.
  const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  EXPECT_GE(fd, 0);
  // The watch has to exist before work() runs, as earlier changes are not reported. A rename is
  // reported under its new name, and an in-place write when the file is closed.
  EXPECT_GE(::inotify_add_watch(fd, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
  work();
  std::multiset<std::string> names;
  // Aligned because the bytes are accessed through inotify_event pointers.
  alignas(inotify_event) char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    // One read can return several records of varying size. Each is a 16-byte header followed by
    // len bytes of padded name, so a record with len 16 puts the next one 32 bytes further on.
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && (event->mask & IN_MOVED_TO) != 0) names.insert(event->name);
      if (event->len > 0 && (event->mask & IN_CLOSE_WRITE) != 0) {
        // The suffix keeps an in-place write distinguishable from a rename onto the same name.
        names.insert(std::string(event->name) + " (written)");
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  ::close(fd);
  return names;
}

// All twelve keys reach the file in one replacement: a reader, or a save cut short, sees the
// old record or the new one, never some keys of each.
TEST_F(SettingsDiskTest, EachSaveReplacesTheFileOnce) {
  // Runs one save under the watch. The multiset keeps repeats, so two renames onto the file count
  // as two.
  const auto replacedOnce = [&](const ProgramSettings& record) {
    const std::multiset<std::string> changed =
        ChangedWhile(folder_.Root(), [&] { SaveSettings(record, 1, 2); });
    std::multiset<std::string> replacements;
    for (const std::string& name : changed) {
      // The prefix matches both "quillop.ini" and "quillop.ini (written)", so either way of
      // changing the file counts. A temporary file stays out of the count as long as its own name
      // does not begin this way.
      if (name.starts_with("quillop.ini")) replacements.insert(name);
    }
    EXPECT_EQ(replacements.size(), 1u) << "changed: " << ::testing::PrintToString(changed);
    EXPECT_EQ(folder_.Names(), std::set<std::string>{"quillop.ini"});
  };
  {
    SCOPED_TRACE("new file");
    replacedOnce(Changed(path_));
  }
  {
    SCOPED_TRACE("existing file");
    // Written before the watch starts, so this close is not counted.
    WriteBytes(path_, old_);
    replacedOnce(Changed(path_));
  }
}

TEST_F(SettingsDiskTest, SavesThroughSymbolicLinks) {
  std::filesystem::create_directory(folder_.Path("real"));
  const std::string target = folder_.Path("real/settings.ini");
  WriteBytes(target, old_);
  // Relative targets resolve against the folder holding the link, giving the chain quillop.ini,
  // middle, real/settings.ini.
  std::filesystem::create_symlink("real/settings.ini", folder_.Path("middle"));
  std::filesystem::create_symlink("middle", path_);

  SaveSettings(Changed(path_), 0, 0);

  // Renaming over path_ or middle would turn that link into a regular file and leave the real
  // target stale.
  EXPECT_TRUE(std::filesystem::is_symlink(path_));
  EXPECT_TRUE(std::filesystem::is_symlink(folder_.Path("middle")));
  // Time changes from 30 to 15 on its own line, while the comment and section header before it
  // stay in place.
  EXPECT_TRUE(ReadBytes(target).starts_with("; keep\r\n[Options]\r\nTime=15\r\n"));
  EXPECT_EQ(folder_.Names(), (std::set<std::string>{"middle", "quillop.ini", "real"}));
  EXPECT_EQ(std::filesystem::directory_iterator(folder_.Path("real"))->path(), target);
  ProgramSettings loaded;
  EXPECT_EQ(LoadSettings(loaded, path_), SettingsFileState::kRead);
  ExpectSameRecord(loaded, Changed(path_));
}

// A link whose target does not exist yet is still followed: the file appears at the target, and
// the link remains. With no earlier text to keep, the content starts at the section header.
TEST_F(SettingsDiskTest, DanglingLinkGetsItsTargetCreated) {
  std::filesystem::create_symlink(folder_.Path("elsewhere.ini"), path_);
  SaveSettings(Changed(path_), 0, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(path_));
  EXPECT_TRUE(ReadBytes(folder_.Path("elsewhere.ini")).starts_with("[Options]\r\n"));
}

// The link names itself, so unlike a dangling link it never resolves to a place where a file could
// be created. Replacing the link would be a wrong way to succeed.
TEST_F(SettingsDiskTest, LinkLoopFailsTheSave) {
  std::filesystem::create_symlink("quillop.ini", path_);
  ExpectSaveFails(Changed(path_));
  EXPECT_TRUE(std::filesystem::is_symlink(path_));
}

TEST_F(SettingsDiskTest, KeepsThePermissionBits) {
  WriteBytes(path_, old_);
  // 0640 differs from 0644, which a new file gets under the common umask 022, and from mkstemp's
  // 0600, so bits that were not carried over would be noticed.
  std::filesystem::permissions(path_, std::filesystem::perms(0640));
  SaveSettings(Changed(path_), 0, 0);
  EXPECT_EQ(ModeBits(path_), 0640u);
}

TEST_F(SettingsDiskTest, NewFileFollowsTheUmask) {
  // 0666 with the bits of 027 cleared is 0640. The umask belongs to the whole process, so it is
  // put back before the check.
  const mode_t previous = ::umask(027);
  SaveSettings(Changed(path_), 0, 0);
  ::umask(previous);
  EXPECT_EQ(ModeBits(path_), 0640u);
}

// The minimum is the hard value: its magnitude, 2147483648, does not fit in std::int32_t, so
// digits cannot be read as a positive number first and negated later. Zero and -1 show that
// neither is taken for a missing value.
TEST_F(SettingsDiskTest, EveryFontSizeReadsBack) {
  for (const std::int32_t value : {std::numeric_limits<std::int32_t>::min(), -1, 0,
                                   std::numeric_limits<std::int32_t>::max()}) {
    SCOPED_TRACE(value);
    ProgramSettings saved = Changed(path_);
    saved.FontSize = value;
    SaveSettings(saved, 0, 0);
    ProgramSettings loaded;
    LoadSettings(loaded, path_);
    EXPECT_EQ(loaded.FontSize, value);
  }
}

// Each failure must keep the old file byte for byte and leave no temporary file behind.
class SettingsDiskFailureTest : public SettingsDiskTest {
 protected:
  // A test that creates the settings file must fill it with old_ before calling this.
  void ExpectFailureKeepsEverything() {
    const std::set<std::string> names = folder_.Names();
    ExpectSaveFails(Changed(path_));
    // Without a file there is no content to compare; the name comparison below then proves that
    // the failed save created none.
    if (std::filesystem::is_regular_file(path_)) {
      EXPECT_EQ(ReadBytes(path_), old_);
    }
    EXPECT_EQ(folder_.Names(), names);
  }
};

TEST_F(SettingsDiskFailureTest, DiskRefusesTheNewContent) {
  WriteBytes(path_, old_);
  // Set up after WriteBytes so that it meets the save and not the preparation of old_.
  const testing::FileSizeLimit limit(8);
  ExpectFailureKeepsEverything();
}

// Permissions bind root only through AsUnprivilegedUser: the folder belongs to that user.
class UnprivilegedSettingsDiskTest : public SettingsDiskFailureTest {
 protected:
  // Covers the folder only. Files a test writes later belong to the process that runs it, and need
  // their own hand-over if the unprivileged user is to own them.
  void SetUp() override { testing::HandOverToUnprivilegedUser(folder_.Root()); }
};

TEST_F(UnprivilegedSettingsDiskTest, ReadOnlyFolderWithoutTheFile) {
  std::filesystem::permissions(folder_.Root(), std::filesystem::perms(0555));
  const testing::AsUnprivilegedUser unprivileged;
  // Confirms the precondition first: where the folder still accepted files, the save could succeed
  // and the failure below would mislead.
  ASSERT_TRUE(CreationRefusedIn(folder_.Root()));
  ExpectFailureKeepsEverything();
}

// A writable settings file in a folder that takes no new files is rewritten in place.
TEST_F(UnprivilegedSettingsDiskTest, ReadOnlyFolderWithAWritableFile) {
  WriteBytes(path_, old_);
  // Ownership gives the unprivileged user write access to the file, which the folder's mode does
  // not take away: 0555 blocks creating, renaming and removing entries, not writing to an existing
  // one.
  testing::HandOverToUnprivilegedUser(path_);
  std::filesystem::permissions(folder_.Root(), std::filesystem::perms(0555));
  {
    const testing::AsUnprivilegedUser unprivileged;
    ASSERT_TRUE(CreationRefusedIn(folder_.Root()));
    SaveSettings(Changed(path_), 0, 0);
  }
  EXPECT_TRUE(ReadBytes(path_).starts_with("; keep\r\n[Options]\r\nTime=15\r\n"));
  // No temporary file could be added here, so the new text must have gone into the existing file.
  EXPECT_EQ(folder_.Names(), std::set<std::string>{"quillop.ini"});
  ProgramSettings loaded;
  LoadSettings(loaded, path_);
  ExpectSameRecord(loaded, Changed(path_));
}

// The folder stays writable, so renaming a new file over this one would be possible. The test
// requires the file's own read-only mode to be respected all the same.
TEST_F(UnprivilegedSettingsDiskTest, ReadOnlyFile) {
  WriteBytes(path_, old_);
  std::filesystem::permissions(path_, std::filesystem::perms(0444));
  const testing::AsUnprivilegedUser unprivileged;
  ASSERT_TRUE(OpenForWritingRefused(path_));
  ExpectFailureKeepsEverything();
  EXPECT_EQ(ModeBits(path_), 0444u);
}

TEST_F(UnprivilegedSettingsDiskTest, UnreadableFileIsNotReplaced) {
  WriteBytes(path_, old_);
  testing::HandOverToUnprivilegedUser(path_);
  // Write-only for its owner. A save could open the file for writing but could not read the text
  // it has to preserve, so it must fail rather than replace content it never saw.
  std::filesystem::permissions(path_, std::filesystem::perms(0200));
  {
    const testing::AsUnprivilegedUser unprivileged;
    // AT_EACCESS tests the effective user id, the one that open() is judged by; without it the
    // real id would be used.
    ASSERT_NE(::faccessat(AT_FDCWD, path_.c_str(), R_OK, AT_EACCESS), 0);
    ProgramSettings loaded = Changed("elsewhere");
    EXPECT_EQ(LoadSettings(loaded, path_), SettingsFileState::kUnreadable);
    // An unreadable file leaves defaults in the record, not the values it held before the call.
    ExpectSameRecord(loaded, DefaultsFor(path_));
    ExpectSaveFails(Changed(path_));
  }
  EXPECT_EQ(folder_.Names(), std::set<std::string>{"quillop.ini"});
  // Checked after the scope above has ended, since the unprivileged user cannot read this file.
  EXPECT_EQ(ReadBytes(path_), old_);
  EXPECT_EQ(ModeBits(path_), 0200u);
}

}  // namespace
}  // namespace quillop
