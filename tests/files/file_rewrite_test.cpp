// How each kind of file is rewritten, what a rewrite keeps of the file, and what it refuses.

#include "files/file_rewrite.h"

#include <acl/libacl.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/unprivileged_user.h"
#include "engine/test_files.h"
#include "files/io_error.h"

namespace quillop {
namespace {

using testing::NamesIn;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;
namespace fs = std::filesystem;
using Method = FileRewrite::Method;

struct stat StatOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info;
}

// Rewrites path with bytes; the method used, or nothing when it did not open.
std::optional<Method> Rewrite(const std::string& path, const std::string& bytes) {
  std::optional<FileRewrite> rewrite = FileRewrite::Open(path);
  if (!rewrite) return std::nullopt;
  rewrite->Out().Write(bytes);
  rewrite->Commit();
  return rewrite->HowWritten();
}

TEST(FileRewriteTest, EachKindOfFileIsWrittenItsOwnWay) {
  TempDir dir;
  const struct {
    const char* what;
    std::function<std::string(const TempDir&)> prepare;  // gives the name to write
    std::optional<Method> method;
    bool sameFile;  // the file itself is written, not replaced
  } cases[] = {
      {"a missing file", [](const TempDir& d) { return d.File("new.txt"); }, Method::kReplace,
       false},
      {"a file of one name",
       [](const TempDir& d) {
         WriteBytes(d.File("own.txt"), "old text");
         return d.File("own.txt");
       },
       Method::kReplace, false},
      {"a file with another hard link",
       [](const TempDir& d) {
         WriteBytes(d.File("linked.txt"), "old text");
         fs::create_hard_link(d.File("linked.txt"), d.File("other-name.txt"));
         return d.File("linked.txt");
       },
       Method::kInPlace, true},
      {"a symbolic link: its target is replaced",
       [](const TempDir& d) {
         WriteBytes(d.File("target.txt"), "old text");
         fs::create_symlink("target.txt", d.Path() / "link.txt");
         return d.File("link.txt");
       },
       Method::kReplace, false},
      {"a device", [](const TempDir&) { return std::string("/dev/null"); }, Method::kStream, true},
      {"a folder",
       [](const TempDir& d) {
         fs::create_directory(d.Path() / "folder");
         return d.File("folder");
       },
       std::nullopt, true},
      {"a FIFO that nobody reads",
       [](const TempDir& d) {
         ::mkfifo(d.File("fifo").c_str(), 0600);
         return d.File("fifo");
       },
       std::nullopt, true},
      {"a file in a missing folder", [](const TempDir& d) { return d.File("missing/file.txt"); },
       std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = c.prepare(dir);
    struct stat before {};
    const bool existed = ::stat(path.c_str(), &before) == 0;
    const std::optional<Method> method = Rewrite(path, "new text");
    EXPECT_EQ(method, c.method);
    if (!method || *method == Method::kStream) continue;
    EXPECT_EQ(ReadBytes(path), "new text");
    if (existed) EXPECT_EQ(StatOf(path).st_ino == before.st_ino, c.sameFile);
  }
  EXPECT_EQ(ReadBytes(dir.File("other-name.txt")), "new text");
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "link.txt"));
  // Nothing of the writes is left beside the files.
  for (const std::string& name : NamesIn(dir.Path())) {
    EXPECT_EQ(name.find(".quillop-"), std::string::npos) << name;
  }
}

// /dev/stdout and /dev/fd/N stand for a descriptor its holder writes at; the file behind it
// is written where it is, never replaced by one the holder does not have.
TEST(FileRewriteTest, NameInProcIsWrittenInPlace) {
  TempDir dir;
  const std::string file = dir.File("held.txt");
  WriteBytes(file, "old and longer text");
  const int held = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  EXPECT_EQ(Rewrite("/proc/self/fd/" + std::to_string(held), "new"), Method::kInPlace);
  char buffer[32] = {};
  EXPECT_EQ(::pread(held, buffer, sizeof buffer, 0), 3);
  EXPECT_EQ(std::string(buffer), "new");
  ::close(held);
}

// A FIFO with a reader takes the bytes as they come.
TEST(FileRewriteTest, FifoWithReaderIsWrittenThrough) {
  TempDir dir;
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(Rewrite(fifo, "through"), Method::kStream);
  char buffer[16] = {};
  EXPECT_EQ(::read(reader, buffer, sizeof buffer), 7);
  ::close(reader);
}

TEST(FileRewriteTest, WithoutCommitTheFileKeepsItsOldText) {
  TempDir dir;
  WriteBytes(dir.File("own.txt"), "old text");
  WriteBytes(dir.File("linked.txt"), "old text");
  fs::create_hard_link(dir.File("linked.txt"), dir.File("other-name.txt"));
  for (const char* name : {"own.txt", "linked.txt", "created.txt"}) {
    SCOPED_TRACE(name);
    {
      std::optional<FileRewrite> rewrite = FileRewrite::Open(dir.File(name));
      ASSERT_TRUE(rewrite.has_value());
      rewrite->Out().Write(std::string(200000, 'x'));
      rewrite->Out().Flush();
    }
    if (std::string(name) == "created.txt") {
      EXPECT_FALSE(fs::exists(dir.File(name)));
    } else {
      EXPECT_EQ(ReadBytes(dir.File(name)), "old text");
    }
  }
  EXPECT_EQ(NamesIn(dir.Path()),
            (std::vector<std::string>{"linked.txt", "other-name.txt", "own.txt"}));
}

// While the new text is written, nobody who may not read the file reads it in the new one.
TEST(FileRewriteTest, TemporaryFileIsNeverWiderThanTheFile) {
  TempDir dir;
  const std::string path = dir.File("private.txt");
  WriteBytes(path, "secret");
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  std::optional<FileRewrite> rewrite = FileRewrite::Open(path);
  ASSERT_TRUE(rewrite.has_value());
  rewrite->Out().Write("new secret");
  rewrite->Out().Flush();
  int temporaries = 0;
  for (const std::string& name : NamesIn(dir.Path())) {
    if (name == "private.txt") continue;
    ++temporaries;
    EXPECT_EQ(StatOf(dir.File(name)).st_mode & 0077, 0u) << name;
  }
  EXPECT_EQ(temporaries, 1);
  rewrite->Commit();
  EXPECT_EQ(StatOf(path).st_mode & 07777, 0600u);
}

std::string AclText(const std::string& path) {
  acl_t acl = acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
  if (!acl) return "";
  char* text = acl_to_any_text(acl, nullptr, ',', 0);
  std::string result = text ? text : "";
  acl_free(text);
  acl_free(acl);
  return result;
}

// A replacement carries the file's group, mode, ACL and extended attributes, so a mail
// program reading the file through its group or an ACL still can.
TEST(FileRewriteTest, ReplacementKeepsGroupModeAclAndAttributes) {
  TempDir dir;
  const std::string path = dir.File("signature.txt");
  WriteBytes(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  const bool root = ::geteuid() == 0;
  if (root) ASSERT_EQ(::chown(path.c_str(), static_cast<uid_t>(-1), 8), 0);  // group "mail"
  acl_t acl = acl_from_text("u::rw-,u:65534:r--,g::r--,m::r--,o::---");
  ASSERT_NE(acl, nullptr);
  const bool aclSet = acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl) == 0;
  acl_free(acl);
  const bool attributeSet = ::setxattr(path.c_str(), "user.quillop.test", "kept", 4, 0) == 0;
  const struct stat before = StatOf(path);
  const std::string aclBefore = AclText(path);

  EXPECT_EQ(Rewrite(path, "new"), Method::kReplace);
  const struct stat after = StatOf(path);
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
  EXPECT_EQ(after.st_gid, before.st_gid);
  if (aclSet) EXPECT_EQ(AclText(path), aclBefore);
  if (attributeSet) {
    char value[8] = {};
    EXPECT_EQ(::getxattr(path.c_str(), "user.quillop.test", value, sizeof value), 4);
    EXPECT_EQ(std::string(value), "kept");
  }
  if (!root || !aclSet || !attributeSet) {
    GTEST_SKIP() << "group (root only), ACL or attribute could not be set here";
  }
}

// Where a new file cannot have what the old one has, or cannot be made beside it, the old one
// is written in place.
TEST(FileRewriteTest, FileThatCannotBeReplacedIsWrittenInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to set up another user's files";
  TempDir dir;
  testing::HandOverToUnprivilegedUser(dir.Path().string());
  const std::string inMail = dir.File("in-mail-group.txt");
  WriteBytes(inMail, "old");
  ASSERT_EQ(::chown(inMail.c_str(), testing::kNobodyUser, 8), 0);
  ASSERT_EQ(::chmod(inMail.c_str(), 0640), 0);
  const std::string others = dir.File("someone-elses.txt");
  WriteBytes(others, "old");
  ASSERT_EQ(::chmod(others.c_str(), 0666), 0);  // root's, writable by all
  const fs::path closed = dir.Path() / "closed";
  fs::create_directory(closed);
  const std::string inClosed = (closed / "quillop.ini").string();
  WriteBytes(inClosed, "old");
  testing::HandOverToUnprivilegedUser(inClosed);
  testing::HandOverToUnprivilegedUser(closed.string());
  ASSERT_EQ(::chmod(closed.c_str(), 0555), 0);  // takes no new files

  testing::AsUnprivilegedUser nobody;
  const struct {
    const char* what;
    std::string path;
  } cases[] = {
      {"a group the user is not in", inMail},
      {"another user's file", others},
      {"a folder that takes no new files", inClosed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const struct stat before = StatOf(c.path);
    EXPECT_EQ(Rewrite(c.path, "new"), Method::kInPlace);
    const struct stat after = StatOf(c.path);
    EXPECT_EQ(ReadBytes(c.path), "new");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
  }
}

// Run as root on a user's file, a rewrite leaves the file the user's.
TEST(FileRewriteTest, RootDoesNotTakeOverTheUsersFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  TempDir dir;
  const std::string path = dir.File("quillop.ini");
  WriteBytes(path, "[Options]\n");
  ASSERT_EQ(::chown(path.c_str(), testing::kNobodyUser, testing::kNobodyGroup), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  EXPECT_EQ(Rewrite(path, "[Options]\nTime=5\n"), Method::kInPlace);
  const struct stat after = StatOf(path);
  EXPECT_EQ(after.st_uid, testing::kNobodyUser);
  EXPECT_EQ(after.st_gid, testing::kNobodyGroup);
  EXPECT_EQ(after.st_mode & 07777, 0644u);
}

// In a folder everyone may write and only owners may delete from (/tmp), a name another
// user made is a trap: a link to the victim's file, or a file its maker reads.
TEST(FileRewriteTest, SharedStickyFolderRefusesOtherUsersLinksAndFiles) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make another user's files";
  TempDir dir;
  testing::HandOverToUnprivilegedUser(dir.Path().string());
  const fs::path shared = dir.Path() / "shared";
  fs::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  const fs::path home = dir.Path() / "home";
  fs::create_directory(home);
  testing::HandOverToUnprivilegedUser(home.string());
  WriteBytes((home / ".bashrc").string(), "the victim's file");
  testing::HandOverToUnprivilegedUser((home / ".bashrc").string());

  // Made by root, the folder's owner: allowed. The victim is "nobody".
  fs::create_symlink(home / ".bashrc", shared / "owners-link.txt");
  // Made by another user, 65533.
  fs::create_symlink(home / ".bashrc", shared / "trap-link.txt");
  ASSERT_EQ(::lchown((shared / "trap-link.txt").c_str(), 65533, 65533), 0);
  WriteBytes((shared / "trap-file.txt").string(), "planted");
  ASSERT_EQ(::chown((shared / "trap-file.txt").c_str(), 65533, 65533), 0);
  ASSERT_EQ(::chmod((shared / "trap-file.txt").c_str(), 0666), 0);

  testing::AsUnprivilegedUser victim;
  const struct {
    const char* name;
    bool refused;
  } cases[] = {
      {"trap-link.txt", true},
      {"trap-file.txt", true},
      {"owners-link.txt", false},
      {"own-new.txt", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (shared / c.name).string();
    if (c.refused) {
      EXPECT_THROW(Rewrite(path, "signature"), IoError);
    } else {
      EXPECT_TRUE(Rewrite(path, "signature").has_value());
    }
  }
  EXPECT_EQ(ReadBytes((shared / "trap-file.txt").string()), "planted");
  EXPECT_EQ(ReadBytes((home / ".bashrc").string()), "signature");  // through the owner's link
}

// A writer killed before its rename leaves its temporary file; the next write into that
// folder removes it, and nothing that is not an abandoned temporary file of this user's.
TEST(FileRewriteTest, NextWriteRemovesAbandonedTemporaryFiles) {
  TempDir dir;
  const auto make = [&dir](const std::string& name) {
    WriteBytes(dir.File(name), "left");
    return dir.File(name);
  };
  make(".quillop-0123456789abcdef.tmp");                           // abandoned: removed
  const std::string live = make(".quillop-fedcba9876543210.tmp");  // a live writer's
  make(".quillop-notours.tmp");
  make(".signature.txt.quillop-backup-0123abcd");  // the old text of a killed write
  make("notes.tmp");
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(make(".quillop-00000000000000aa.tmp").c_str(), 65534, 65534), 0);
  }
  const int held = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  EXPECT_EQ(Rewrite(dir.File("signature.txt"), "new"), Method::kReplace);
  std::vector<std::string> expected = {".quillop-fedcba9876543210.tmp", ".quillop-notours.tmp",
                                       ".signature.txt.quillop-backup-0123abcd", "notes.tmp",
                                       "signature.txt"};
  if (::geteuid() == 0) expected.insert(expected.begin(), ".quillop-00000000000000aa.tmp");
  EXPECT_EQ(NamesIn(dir.Path()), expected);
  ::close(held);
}

// Another writer put a new file under the name while this one gathered its text: the text
// goes to the file now named, and the old one, which readers may still hold, is left whole.
TEST(FileRewriteTest, FileReplacedMeanwhileIsNotTheOneWritten) {
  TempDir dir;
  const std::string path = dir.File("signature.txt");
  WriteBytes(path, "first writer's old text");
  fs::create_hard_link(path, dir.File("other-name.txt"));
  std::optional<FileRewrite> rewrite = FileRewrite::Open(path);
  ASSERT_TRUE(rewrite.has_value());
  ASSERT_EQ(rewrite->HowWritten(), Method::kInPlace);
  const int reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(reader, 0);

  WriteBytes(dir.File("from-the-other-writer"), "second writer's text");
  ASSERT_EQ(::rename(dir.File("from-the-other-writer").c_str(), path.c_str()), 0);
  rewrite->Out().Write("first writer's new text");
  rewrite->Commit();

  EXPECT_EQ(ReadBytes(path), "first writer's new text");
  EXPECT_EQ(ReadBytes(dir.File("other-name.txt")), "first writer's old text");
  char buffer[64] = {};
  EXPECT_EQ(::pread(reader, buffer, sizeof buffer, 0), 23);
  ::close(reader);
}

}  // namespace
}  // namespace quillop
