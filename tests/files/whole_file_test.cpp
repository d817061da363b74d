// Whole-file reads, whole-file replacement and the link resolution that keeps links in place.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/test_files.h"
#include "files/file_links.h"
#include "files/whole_file.h"

namespace quillop {
namespace {

using testing::NamesIn;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// A missing parent folder counts as kMissing just like a missing file, while a folder under the
// asked name exists but gives no bytes and counts as kFailed. In both cases bytes must stay empty.
TEST(ReadWholeFileTest, TellsMissingFromUnreadable) {
  TempDir dir;
  // The length 7 counts a, CR, LF, b, NUL, c and 0x1A; without it the string would end before the
  // NUL, after four bytes.
  const std::string bytes("a\r\nb\0c\x1a", 7);
  WriteBytes(dir.File("file.txt"), bytes);
  std::filesystem::create_directory(dir.Path() / "folder");
  const struct {
    const char* name;
    FileBytes::Status status;
    std::string bytes;
  } cases[] = {
      {"file.txt", FileBytes::Status::kRead, bytes},
      {"missing.txt", FileBytes::Status::kMissing, ""},
      {"missing-folder/file.txt", FileBytes::Status::kMissing, ""},
      {"folder", FileBytes::Status::kFailed, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FileBytes read = ReadWholeFile(dir.File(c.name));
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.bytes, c.bytes);
  }
}

TEST(ReplaceWholeFileTest, KeepsPermissionBitsAndLeavesNoTemporaryFile) {
  TempDir dir;
  const std::string path = dir.File("settings.ini");
  // Longer than the new text, so that a tail left from the old bytes would show.
  WriteBytes(path, "old and longer");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(ReplaceWholeFile(path, "new"));
  EXPECT_EQ(ReadBytes(path), "new");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  // Listing the whole folder catches a temporary file under whatever name it might have.
  EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"settings.ini"});

  const std::string created = dir.File("created.ini");
  ASSERT_TRUE(ReplaceWholeFile(created, "first"));
  EXPECT_EQ(ReadBytes(created), "first");
  EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::string>{"created.ini", "settings.ini"}));
}

// A device or a FIFO with a reader takes no whole text: nothing is written into it.
TEST(ReplaceWholeFileTest, RefusesWhatIsNoRegularFile) {
  TempDir dir;
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // O_NONBLOCK lets the read end open without waiting for a writer. With this reader present a
  // writer could open the FIFO at once, so a wrong write shows up as a byte below rather than as a
  // hang.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  for (const std::string& path : {fifo, std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    // Cleared so that EINVAL can only come from this round's call.
    errno = 0;
    EXPECT_FALSE(ReplaceWholeFile(path, "text"));
    EXPECT_EQ(errno, EINVAL);
  }
  char byte;
  // An empty FIFO gives 0 without a writer or -1 while one has it open; 1 would mean that a byte
  // got in.
  EXPECT_LE(::read(reader, &byte, 1), 0) << "something was written into the FIFO";
  ::close(reader);
}

TEST(ResolveFileLinksTest, FollowsLinksToTheFileTheyName) {
  TempDir dir;
  namespace fs = std::filesystem;
  WriteBytes(dir.File("file.txt"), "x");
  fs::create_directory(dir.Path() / "sub");
  // A relative target counts from the link's own folder, so this one leads from sub up to
  // file.txt, whatever the working directory is.
  fs::create_symlink("../file.txt", dir.Path() / "sub" / "relative");
  // An absolute link to a relative one: two steps, and the second must again start from sub.
  fs::create_symlink(dir.Path() / "sub" / "relative", dir.Path() / "chain");
  fs::create_symlink("gone.txt", dir.Path() / "dangling");
  fs::create_symlink("loop-b", dir.Path() / "loop-a");
  fs::create_symlink("loop-a", dir.Path() / "loop-b");
  const struct {
    const char* name;
    std::optional<fs::path> resolved;
  } cases[] = {
      {"file.txt", dir.Path() / "file.txt"},
      {"sub/relative", dir.Path() / "sub" / ".." / "file.txt"},
      {"chain", dir.Path() / "sub" / ".." / "file.txt"},
      {"dangling", dir.Path() / "gone.txt"},  // a link to a missing file names that file
      {"loop-a", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<ResolvedName> resolved = ResolveFileLinks(dir.File(c.name));
    // Once both sides agree on having a value, c.resolved may be dereferenced inside the if.
    ASSERT_EQ(resolved.has_value(), c.resolved.has_value());
    if (resolved) {
      // The text is compared, so ".." must stay: sub/relative gives sub/../file.txt, not the
      // shortened file.txt.
      EXPECT_EQ(resolved->path, c.resolved->string());
      EXPECT_FALSE(resolved->throughProc);
    }
  }
}

// /proc/self/fd/N stands for a descriptor someone holds open: it is not followed, so that a
// writer writes in place instead of putting a new file under a name that is not the file's.
TEST(ResolveFileLinksTest, ProcLinksAreNotFollowed) {
  TempDir dir;
  const std::string file = dir.File("file.txt");
  WriteBytes(file, "x");
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // The kernel shows this entry as a link to file.txt, yet the name must come back unchanged, with
  // throughProc telling the caller why.
  const std::string name = "/proc/self/fd/" + std::to_string(fd);
  const std::optional<ResolvedName> resolved = ResolveFileLinks(name);
  ASSERT_TRUE(resolved.has_value());
  EXPECT_EQ(resolved->path, name);
  EXPECT_TRUE(resolved->throughProc);
  ::close(fd);
}

}  // namespace
}  // namespace quillop
