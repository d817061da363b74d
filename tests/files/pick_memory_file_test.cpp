// The shared state file: each change sees the old bytes and leaves its own whole; when the
// file cannot be locked, read or written, the change runs all the same and the failure comes
// back instead.

#include "files/pick_memory_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/unprivileged_user.h"
#include "engine/test_files.h"
#include "files/unique_fd.h"

namespace quillop {
namespace {

using testing::NamesIn;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;
namespace fs = std::filesystem;

// For the test whose lock is never given back: the full wait has to run out there, so it is kept
// short.
constexpr std::chrono::milliseconds kShortWait(30);

// What the change saw, and how often it ran.
struct Change {
  explicit Change(std::string bytes) : result(std::move(bytes)) {}

  std::string result;
  // One entry for each run, so a change run twice shows as size 2. An entry of nullopt means no
  // old bytes were handed over, which differs from an empty file's empty string.
  std::vector<std::optional<std::string>> seen;

  std::optional<IoError> On(const std::string& path,
                            std::chrono::milliseconds wait = kStateLockWait) {
    // The callback keeps a pointer to this Change and returns a copy of result, so the same bytes
    // come back however often it is run.
    return ChangeStateFile(
        path,
        [this](std::optional<std::string> old) {
          seen.push_back(std::move(old));
          return result;
        },
        wait);
  }
};

unsigned ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  // Drops the file type bits and keeps the permissions with setuid, setgid and sticky.
  return info.st_mode & 07777;
}

TEST(ChangeStateFileTest, MissingFileIsMadeInAPrivateFolder) {
  TempDir dir;
  // Two folder levels are missing here, and both are checked for privacy below.
  const std::string path = dir.File("state/quillop/quillop.state");
  Change change("new");
  const std::optional<IoError> failure = change.On(path);
  // The streamed part is evaluated only when the expectation fails, so what() is not reached
  // through an empty optional.
  EXPECT_FALSE(failure) << failure->what();
  ASSERT_EQ(change.seen.size(), 1u);
  EXPECT_EQ(change.seen[0], std::nullopt);
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_EQ(ModeOf(dir.File("state")) & 077, 0u);
  EXPECT_EQ(ModeOf(dir.File("state/quillop")) & 077, 0u);
  // The lock file stays after the change. Comparing the whole listing also shows that no temporary
  // file is left.
  EXPECT_EQ(NamesIn(dir.File("state/quillop")),
            (std::vector<std::string>{"quillop.state", "quillop.state.lock"}));
}

TEST(ChangeStateFileTest, OldBytesAreSeenAndReplacedWhole) {
  TempDir dir;
  const std::string path = dir.File("quillop.state");
  // The length is needed because of the NUL: 3 + 1 + 11 = 15 bytes. Without it the string would
  // end after "old", and the test could not show that binary content survives.
  const std::string old("old\0state bytes", 15);
  WriteBytes(path, old);
  Change change("x");
  EXPECT_FALSE(change.On(path));
  ASSERT_EQ(change.seen.size(), 1u);
  EXPECT_EQ(change.seen[0], old);
  // The new text is shorter than the 15 old bytes, so a leftover tail would show up here.
  EXPECT_EQ(ReadBytes(path), "x");
}

// Something at the name that is no file of ours: no bytes to go on, and no hang on a FIFO
// that nobody writes to.
TEST(ChangeStateFileTest, NoRegularFileAtTheNameStillRunsTheChange) {
  TempDir dir;
  const std::string fifo = dir.File("fifo.state");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(dir.Path() / "folder.state");
  // A regular file used as a folder in the third case, so neither the state file nor its folder
  // can be made beneath it.
  WriteBytes(dir.File("file"), "");
  const struct {
    const char* name;
    std::string path;
  } cases[] = {
      {"a FIFO", fifo},
      {"a folder", dir.File("folder.state")},
      {"a folder path through a file", dir.File("file/quillop.state")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Change change("new");
    const std::optional<IoError> failure = change.On(c.path);
    ASSERT_EQ(change.seen.size(), 1u);
    EXPECT_EQ(change.seen[0], std::nullopt);
    ASSERT_TRUE(failure);
    EXPECT_NE(std::string(failure->what()).find(dir.Path().string()), std::string::npos)
        << failure->what();
  }
}

// A folder that takes no new files, and a state file that cannot be rewritten in place: the
// old bytes are still handed over, and the file keeps them.
TEST(ChangeStateFileTest, UnwritableFolderStillRunsTheChange) {
  const struct {
    const char* name;
    std::optional<std::string> old;
  } cases[] = {
      {"no state file yet", std::nullopt},
      {"a read-only state file", "old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, since ownership and modes are changed along the way.
    TempDir dir;
    const std::string folder = dir.File("readonly");
    fs::create_directory(folder);
    const std::string path = folder + "/quillop.state";
    testing::HandOverToUnprivilegedUser(dir.Path().string());
    testing::HandOverToUnprivilegedUser(folder);
    // Order matters: the file is written and handed over while the folder still takes new files,
    // and the folder is closed last. Mode 0400 lets only the owner read, so the handover is also
    // what lets the unprivileged user see the old bytes.
    if (c.old) {
      WriteBytes(path, *c.old);
      testing::HandOverToUnprivilegedUser(path);
      fs::permissions(path, fs::perms(0400));
    }
    fs::permissions(folder, fs::perms(0500));
    Change change("new");
    std::optional<IoError> failure;
    {
      // Root is not held back by permission bits, so the change has to run as another user. The
      // block ends that before the folder is opened up again and the results are read.
      const testing::AsUnprivilegedUser unprivileged;
      failure = change.On(path);
    }
    fs::permissions(folder, fs::perms(0700));
    ASSERT_EQ(change.seen.size(), 1u);
    EXPECT_EQ(change.seen[0], c.old);
    EXPECT_TRUE(failure);
    EXPECT_EQ(fs::exists(path), c.old.has_value());
    if (c.old) {
      EXPECT_EQ(ReadBytes(path), *c.old);
    }
  }
}

// Stands in for another process: flock locks belong to the open file description, so a second open
// of the lock file conflicts even within this process. LOCK_NB makes a lock already taken fail at
// once. The lock lasts as long as the returned descriptor stays open.
UniqueFd HoldLock(const std::string& path) {
  UniqueFd fd(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  EXPECT_TRUE(fd.valid());
  EXPECT_EQ(::flock(fd.get(), LOCK_EX | LOCK_NB), 0);
  return fd;
}

TEST(ChangeStateFileTest, LockKeptElsewhereDelaysOnlyAWhile) {
  TempDir dir;
  const std::string path = dir.File("quillop.state");
  const UniqueFd other = HoldLock(path);
  Change change("new");
  const auto start = std::chrono::steady_clock::now();
  const std::optional<IoError> failure = change.On(path, kShortWait);
  // Far above the 30 ms wait, so a slow machine does not fail the test, yet an endless wait would
  // not pass.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  ASSERT_TRUE(failure);
  EXPECT_NE(std::string(failure->what()).find("quillop.state.lock"), std::string::npos)
      << failure->what();
  EXPECT_EQ(change.seen.size(), 1u);
  // The change is written even though the lock was never obtained; the returned failure only
  // reports the lock.
  EXPECT_EQ(ReadBytes(path), "new");
}

TEST(ChangeStateFileTest, LockGivenBackSoonIsWaitedFor) {
  TempDir dir;
  const std::string path = dir.File("quillop.state");
  UniqueFd other = HoldLock(path);
  // Atomic because the holder thread sets it while the callback reads it on the test's thread.
  std::atomic<bool> released = false;
  std::thread holder([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Set before the lock is let go. The other way round, the callback could get the lock and
    // still read false.
    released = true;
    other.Reset();
  });
  // Stays empty if the callback never runs, so the final check tells that apart from a run before
  // the release, which gives false.
  std::optional<bool> changedAfterRelease;
  const std::optional<IoError> failure = ChangeStateFile(path, [&](std::optional<std::string>) {
    changedAfterRelease = released;
    return std::string("new");
  });
  // Joined before the checks: the thread uses locals by reference, and destroying a std::thread
  // that is still joinable ends the program.
  holder.join();
  EXPECT_FALSE(failure) << failure->what();
  EXPECT_EQ(changedAfterRelease, true);
}

}  // namespace
}  // namespace quillop
