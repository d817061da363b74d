// The private folder where the running copies meet, on tables of what stands there already.

#include "files/runtime_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace quillop {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh root with empty run and tmp folders, so the user's real ones are never
// passed in. The helpers are public because the case table's lambdas reach them through a
// RuntimeFolderTest&, which protected access would refuse inside the derived test class.
class RuntimeFolderTest : public ::testing::Test {
 public:
  void SetUp() override {
    // mkdtemp writes the unique name over the six X's in place, so pattern must be writable and
    // holds the real path afterwards.
    std::string pattern = (fs::temp_directory_path() / "quillop-runtime-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directory(Runtime());
    fs::create_directory(Tmp());
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string Runtime() const { return root_ + "/run"; }
  std::string Tmp() const { return root_ + "/tmp"; }
  std::string InRuntime() const { return Runtime() + "/quillop"; }
  // For effective user id 1000 this is root_ + "/tmp/quillop-1000".
  std::string InTmp() const { return Tmp() + "/quillop-" + std::to_string(::geteuid()); }

  static mode_t Mode(const std::string& path) {
    // lstat describes the entry itself, even a link; the mask drops the file type and keeps the
    // permission and special bits.
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
  }

  std::string root_;
};

TEST_F(RuntimeFolderTest, ChoosesAPrivateFolderOfTheUsersOwn) {
  struct Case {
    const char* name;
    bool runtimeSet;
    std::function<void(RuntimeFolderTest&)> prepare;  // what stands there before
    std::function<std::string(RuntimeFolderTest&)> expected;
  };
  const auto inRuntime = [](RuntimeFolderTest& t) { return t.InRuntime(); };
  const auto inTmp = [](RuntimeFolderTest& t) { return t.InTmp(); };
  const Case cases[] = {
      {"made in the runtime folder", true, [](RuntimeFolderTest&) {}, inRuntime},
      {"kept in the runtime folder", true,
       [](RuntimeFolderTest& t) { fs::create_directory(t.InRuntime()); }, inRuntime},
      {"no runtime folder: the temporary folder", false, [](RuntimeFolderTest&) {}, inTmp},
      {"a link in the runtime folder is not followed", true,
       [](RuntimeFolderTest& t) {
         fs::create_directory(t.root_ + "/elsewhere");
         fs::create_directory_symlink(t.root_ + "/elsewhere", t.InRuntime());
       },
       inTmp},
      {"a file in the runtime folder's place", true,
       [](RuntimeFolderTest& t) { std::ofstream(t.InRuntime()) << "x"; }, inTmp},
      {"a link in the temporary folder is not followed either", false,
       [](RuntimeFolderTest& t) {
         fs::create_directory(t.root_ + "/elsewhere");
         fs::create_directory_symlink(t.root_ + "/elsewhere", t.InTmp());
       },
       [](RuntimeFolderTest&) { return std::string(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one root, so what the last one left is removed first. remove_all takes a
    // link away without touching its target and accepts a missing path.
    fs::remove_all(InRuntime());
    fs::remove_all(InTmp());
    fs::remove_all(root_ + "/elsewhere");
    c.prepare(*this);

    const auto folder =
        PrivateRuntimeFolder(c.runtimeSet ? Runtime().c_str() : nullptr, Tmp(), "quillop");

    const std::string expected = c.expected(*this);
    // An empty expected path means that no folder may be returned; *folder is streamed only when
    // the check fails, so it then holds a value.
    if (expected.empty()) {
      EXPECT_FALSE(folder.has_value()) << *folder;
      continue;
    }
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(*folder, expected);
    // symlink_status keeps a link from passing as the folder it points to.
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(*folder)));
    EXPECT_EQ(Mode(*folder) & 077, 0u);
  }
}

TEST_F(RuntimeFolderTest, ARelativeRuntimeFolderIsNotUsed) {
  // root_ + "/run" exists, but "run" is no absolute path. The second call also meets the folder
  // the first one left in tmp and must accept it.
  EXPECT_EQ(PrivateRuntimeFolder("run", Tmp(), "quillop"), InTmp());
  EXPECT_EQ(PrivateRuntimeFolder("", Tmp(), "quillop"), InTmp());
}

TEST_F(RuntimeFolderTest, AFolderOthersMayEnterIsClosedToThem) {
  ASSERT_TRUE(fs::create_directory(InRuntime()));
  // Set by chmod because the umask may trim the mode create_directory gives.
  ASSERT_EQ(::chmod(InRuntime().c_str(), 0777), 0);
  EXPECT_EQ(PrivateRuntimeFolder(Runtime().c_str(), Tmp(), "quillop"), InRuntime());
  EXPECT_EQ(Mode(InRuntime()), 0700u);
}

TEST_F(RuntimeFolderTest, AnotherUsersFolderIsNotUsed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  // Both places are taken, so no fallback remains. Mode 0700 leaves the foreign owner as the only
  // ground for refusal.
  for (const std::string& folder : {InRuntime(), InTmp()}) {
    ASSERT_TRUE(fs::create_directory(folder));
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
  }
  EXPECT_FALSE(PrivateRuntimeFolder(Runtime().c_str(), Tmp(), "quillop").has_value());
}

}  // namespace
}  // namespace quillop
