// Every write path of the program, interrupted at each point where a crash, a full disk or
// a failing disk can strike: afterwards the file holds its old text or its new text, whole
// (or, after a kill in the middle of a write in place, the old text is whole in the copy
// kept beside it), and no temporary file outlives the next write. The faults come from a
// preloaded shim (fault_shim.cpp) in the real programs.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/test_files.h"

extern char** environ;

namespace quillop {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

namespace fs = std::filesystem;

struct Outcome {
  bool killed = false;
  int exitStatus = -1;
  bool fired = false;
  std::string err;
};

// Runs program with args in folder, with the fault plan in its environment (none when
// fault is empty).
Outcome Run(const std::vector<std::string>& args, const fs::path& folder,
            const std::string& fault) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    if (!entry.starts_with("QUILLOP_FAULT") && !entry.starts_with("LD_PRELOAD=") &&
        !entry.starts_with("ASAN_OPTIONS=")) {
      env.push_back(entry);
    }
  }
  const std::string fired = (folder.parent_path() / "fired").string();
  ::unlink(fired.c_str());
  const char* asan = std::getenv("ASAN_OPTIONS");
  // The shim comes before the sanitizer's runtime in a sanitizer build.
  env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                "verify_asan_link_order=0");
  if (!fault.empty()) {
    env.push_back("LD_PRELOAD=" QUILLOP_FAULT_SHIM);
    env.push_back("QUILLOP_FAULT=" + fault);
    env.push_back("QUILLOP_FAULT_DIR=" + folder.string() + "/");
    env.push_back("QUILLOP_FAULT_FIRED=" + fired);
  }
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);

  const std::string errPath = (folder.parent_path() / "stderr").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  Outcome outcome;
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << args[0];
    return outcome;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.fired = fs::exists(fired);
  outcome.err = ReadBytes(errPath);
  return outcome;
}

enum class Kind { kDestination, kEditor, kSource, kSettings };

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kDestination:
      return "destination";
    case Kind::kEditor:
      return "editor save";
    case Kind::kSource:
      return "Source tab save";
    case Kind::kSettings:
      return "settings save";
  }
  return "";
}

// The file a write path writes, its old text, and how to make it write the new one.
class WritePath {
 public:
  WritePath(Kind kind, bool hardLinked) : kind_(kind), hardLinked_(hardLinked) {
    folder_ = scratch_.Path() / "files";
    fs::create_directory(folder_);
    // Large enough for several writes, and larger than the old text, so that a write in
    // place must grow the file.
    std::string body;
    for (int i = 0; body.size() < 300 * 1024; ++i) body += "new line " + std::to_string(i) + "\r\n";
    switch (kind) {
      case Kind::kDestination:
        target_ = "signature.txt";
        old_ = "-- \r\nold signature\r\n";
        WriteBytes(File("template.txt"), "-- \r\n%TAG%\r\n" + body);
        newText_ = "-- \r\nfresh tagline\r\n" + body;
        break;
      case Kind::kEditor:
        target_ = "taglines.txt";
        old_ = "old tagline one\r\nold tagline two\r\n";
        newText_ = body;
        break;
      case Kind::kSource:
        target_ = "template.txt";
        old_ = "-- \r\n%TAG%\r\n";
        newText_ = body;
        break;
      case Kind::kSettings:
        target_ = "quillop.ini";
        old_ = "[Options]\r\nDestination=old.txt\r\n[Mine]\r\nkept=yes\r\n";
        newText_.clear();  // found by a write without faults
        break;
    }
    WriteBytes(File(target_), old_);
    if (hardLinked_) fs::create_hard_link(File(target_), File("link-" + target_));
    // A settings value is one line: a long file name.
    const std::string name(300 * 1024, 'n');
    WriteBytes((scratch_.Path() / "new").string(), kind == Kind::kSettings ? name : newText_);
    if (kind == Kind::kSettings) newText_ = SettingsAfterOneSave(name);
  }

  std::string Name() const {
    return std::string(KindName(kind_)) + (hardLinked_ ? ", hard-linked (in place)" : "");
  }
  const fs::path& Folder() const { return folder_; }
  std::string File(const std::string& name) const { return (folder_ / name).string(); }
  std::string Target() const { return ReadBytes(File(target_)); }
  const std::string& Old() const { return old_; }
  const std::string& New() const { return newText_; }
  bool HardLinked() const { return hardLinked_; }
  bool MergesWithOld() const { return kind_ == Kind::kSettings; }

  Outcome Write(const std::string& fault) const {
    const std::string content = (scratch_.Path() / "new").string();
    switch (kind_) {
      case Kind::kDestination:
        return Run({QUILLOP_PICK_PATH, "--tagline", "fresh tagline", "--source",
                    File("template.txt"), "--destination", File(target_)},
                   folder_, fault);
      case Kind::kEditor:
        return Run({QUILLOP_WRITE_DRIVER, "text", File(target_), content}, folder_, fault);
      case Kind::kSource:
        return Run({QUILLOP_WRITE_DRIVER, "lines", File(target_), content}, folder_, fault);
      case Kind::kSettings:
        return Run({QUILLOP_WRITE_DRIVER, "settings", File(target_), content}, folder_, fault);
    }
    return {};
  }

  // Names in the folder that this program made: temporaries and kept copies.
  std::vector<std::string> Leftovers(const std::string& mark) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      if (name.find(mark) != std::string::npos) names.push_back(name);
    }
    return names;
  }

  // The other name of a hard-linked file still names the same file.
  void ExpectLinksKept() const {
    if (!hardLinked_) return;
    struct stat a {};
    struct stat b {};
    ASSERT_EQ(::stat(File(target_).c_str(), &a), 0);
    ASSERT_EQ(::stat(File("link-" + target_).c_str(), &b), 0);
    EXPECT_EQ(a.st_ino, b.st_ino) << "the hard link was parted from the file";
  }

 private:
  std::string SettingsAfterOneSave(const std::string& name) const {
    TempDir other;
    const fs::path folder = other.Path() / "files";
    fs::create_directory(folder);
    const std::string ini = (folder / "quillop.ini").string();
    WriteBytes(ini, old_);
    const std::string content = (other.Path() / "new").string();
    WriteBytes(content, name);
    const Outcome done = Run({QUILLOP_WRITE_DRIVER, "settings", ini, content}, folder, "");
    EXPECT_EQ(done.exitStatus, 0) << done.err;
    return ReadBytes(ini);
  }

  TempDir scratch_;
  fs::path folder_;
  Kind kind_;
  bool hardLinked_;
  std::string target_;
  std::string old_;
  std::string newText_;
};

struct Fault {
  const char* plan;
  const char* what;
};

// Where a replacement can be struck: its temporary file is made, written, flushed and
// renamed over the file.
const Fault kReplaceFaults[] = {
    {"open:1:kill-after", "killed after the temporary file is created"},
    {"write:1:half-kill", "killed in the middle of the write"},
    {"write:1:kill", "killed before the first write"},
    {"write:1:ENOSPC", "the disk is full"},
    {"write:1:EIO", "the disk fails during the write"},
    {"fsync:1:EIO", "the flush to disk fails"},
    {"fsync:1:kill", "killed before the flush"},
    {"rename:1:kill", "killed before the rename"},
    {"rename:1:EIO", "the rename fails"},
    {"rename:1:kill-after", "killed after the rename"},
};

// Where a write in place can be struck: the old text is copied beside the file and flushed,
// room is made, the new text written over the old, the file cut to its length and flushed,
// the copy removed.
const Fault kInPlaceFaults[] = {
    {"open:2:kill-after", "killed after the copy of the old text is created"},
    {"write:1:half-kill", "killed while the old text is copied"},
    {"write:1:ENOSPC", "the disk is full for the copy"},
    {"write:2:half-kill", "killed in the middle of the write over the old text"},
    {"write:2:ENOSPC", "the disk is full in the middle of the write"},
    {"write:2:EIO", "the disk fails in the middle of the write"},
    {"fallocate:1:ENOSPC", "no room for the longer text"},
    {"ftruncate:1:kill", "killed before the file is cut to its length"},
    {"ftruncate:1:kill-after", "killed after the file is cut to its length"},
    {"ftruncate:1:EIO", "cutting the file fails"},
    {"fsync:2:EIO", "the flush of the new text fails"},
    {"unlink:1:kill", "killed before the copy is removed"},
};

// The template cannot be read to its end: the pick fails, the destination stays. (The
// first reads are the check for LF line ends and the template's first piece.)
const Fault kTemplateFaults[] = {
    {"read:3:EIO", "the template cannot be read to its end"},
};

std::vector<std::string> BackupsHoldingOld(const WritePath& path) {
  std::vector<std::string> holding;
  for (const std::string& name : path.Leftovers(".quillop-backup-")) {
    if (ReadBytes(path.File(name)) == path.Old()) holding.push_back(name);
  }
  return holding;
}

void CheckOne(const WritePath& path, const Fault& fault) {
  SCOPED_TRACE(path.Name() + ": " + fault.what + " (" + fault.plan + ")");
  const Outcome outcome = path.Write(fault.plan);
  ASSERT_TRUE(outcome.fired) << "the fault was never reached; " << outcome.err;
  const std::string after = path.Target();

  if (!outcome.killed) {
    // An error: reported, and nothing changed at all.
    EXPECT_EQ(outcome.exitStatus, 1) << outcome.err;
    EXPECT_TRUE(after == path.Old())
        << "the file changed after a failed write: " << after.size() << " bytes";
    EXPECT_EQ(path.Leftovers(".quillop-"), std::vector<std::string>{});
    path.ExpectLinksKept();
    return;
  }

  // A kill: the old or the new text is whole, in the file or in the kept copy.
  const bool whole = after == path.Old() || after == path.New();
  EXPECT_TRUE(whole || !BackupsHoldingOld(path).empty())
      << "torn file (" << after.size() << " bytes) and no whole copy of the old text";
  path.ExpectLinksKept();

  // The next write succeeds and takes away what the killed one left behind, but a copy
  // of the old text, which may be all that is left of it. (A settings save keeps what it
  // finds in the file, so after a torn one its text is not the plain new one.)
  const Outcome next = path.Write("");
  EXPECT_EQ(next.exitStatus, 0) << next.err;
  if (whole || !path.MergesWithOld()) EXPECT_TRUE(path.Target() == path.New());
  EXPECT_EQ(path.Leftovers(".quillop-").size(), path.Leftovers(".quillop-backup-").size())
      << "a temporary file outlived the next write";
  path.ExpectLinksKept();
}

class WriteFaultsTest : public ::testing::TestWithParam<Kind> {};

TEST_P(WriteFaultsTest, ReplacedFileHoldsOldOrNewText) {
  for (const Fault& fault : kReplaceFaults) {
    const WritePath path(GetParam(), false);
    CheckOne(path, fault);
  }
}

TEST_P(WriteFaultsTest, FileWrittenInPlaceHoldsOldOrNewText) {
  for (const Fault& fault : kInPlaceFaults) {
    const WritePath path(GetParam(), true);
    CheckOne(path, fault);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryWritePath, WriteFaultsTest,
                         ::testing::Values(Kind::kDestination, Kind::kEditor, Kind::kSource,
                                           Kind::kSettings),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                           std::string name = KindName(info.param);
                           std::erase_if(name, [](char c) { return !std::isalnum(c); });
                           return name;
                         });

TEST(TemplateFaultsTest, UnreadableTemplateLeavesTheDestination) {
  for (const bool hardLinked : {false, true}) {
    for (const Fault& fault : kTemplateFaults) {
      const WritePath path(Kind::kDestination, hardLinked);
      CheckOne(path, fault);
    }
  }
}

}  // namespace
}  // namespace quillop
