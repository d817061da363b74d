// The examples a first start copies: what is copied, what is kept, and the failures.

#include "files/example_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "files/io_error.h"
#include "settings/scratch_folder.h"

namespace quillop {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTaglines = "One tagline\nAnother\n";
constexpr const char* kTemplate = "Jane\n%TAG%\n";

// Every test gets a fresh scratch folder in which share holds both examples and config/quillop
// does not exist yet, so CopyExamples has to make the target folder unless a case has made it
// first.
class ExampleFilesTest : public ::testing::Test {
 public:
  void SetUp() override {
    fs::create_directory(Installed());
    Write(Installed() + "/taglines.txt", kTaglines);
    Write(Installed() + "/signature.txt", kTemplate);
  }

  std::string Installed() const { return folder_.Path("share"); }
  std::string Config() const { return folder_.Path("config/quillop"); }

  static void Write(const std::string& path, const std::string& bytes) {
    testing::WriteBytes(path, bytes);
  }
  static std::string Read(const std::string& path) { return testing::ReadBytes(path); }

  // Must stay declared before root_: members are initialised in declaration order, and root_ is
  // filled by calling folder_.Root().
  testing::ScratchFolder folder_;
  const std::string root_ = folder_.Root();
};

TEST_F(ExampleFilesTest, CopiesBothAndKeepsWhatTheUserHasThere) {
  struct Case {
    const char* name;
    std::function<void(ExampleFilesTest&)> before;  // what stands in the target folder
    const char* taglines;                           // what the copies then hold
    const char* source;
  };
  const Case cases[] = {
      {"no folder yet", [](ExampleFilesTest&) {}, kTaglines, kTemplate},
      {"an empty folder", [](ExampleFilesTest& t) { fs::create_directories(t.Config()); },
       kTaglines, kTemplate},
      {"the user's own tagline file",
       [](ExampleFilesTest& t) {
         fs::create_directories(t.Config());
         Write(t.Config() + "/taglines.txt", "Mine\n");
       },
       "Mine\n", kTemplate},
      {"both files of the user's",
       [](ExampleFilesTest& t) {
         fs::create_directories(t.Config());
         Write(t.Config() + "/taglines.txt", "Mine\n");
         Write(t.Config() + "/signature.txt", "My %TAG%\n");
       },
       "Mine\n", "My %TAG%\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so what the last one copied would otherwise count as the user's
    // own files in the next. On the first pass there is nothing to remove, which remove_all does
    // not treat as an error.
    fs::remove_all(root_ + "/config");
    c.before(*this);
    const ExampleFiles files = CopyExamples(Installed(), Config());
    EXPECT_EQ(files.tagfile, Config() + "/taglines.txt");
    EXPECT_EQ(files.source, Config() + "/signature.txt");
    // Each file is decided by itself: with only the user's taglines.txt in place, this one still
    // reads "Mine\n" while signature.txt arrives as kTemplate.
    EXPECT_EQ(Read(files.tagfile), c.taglines);
    EXPECT_EQ(Read(files.source), c.source);
  }
}

TEST_F(ExampleFilesTest, AFolderMadeForThemIsPrivate) {
  CopyExamples(Installed(), Config());
  // The mask keeps the group and other bits: 0700 & 077 gives 0, while 0755 & 077 would give 055.
  EXPECT_EQ(testing::ModeBits(Config()) & 077, 0u);
}

TEST_F(ExampleFilesTest, FailuresNameTheFileAndLeaveNoHalfCopy) {
  struct Case {
    const char* name;
    std::function<void(ExampleFilesTest&)> before;
    const char* named;  // what the error names, within root_
  };
  const Case cases[] = {
      {"an example is not installed",
       [](ExampleFilesTest& t) { fs::remove(t.Installed() + "/signature.txt"); },
       "/share/signature.txt"},
      {"the target folder is a file",
       [](ExampleFilesTest& t) {
         // Only the parent is made as a folder, so the next line can put a regular file at the
         // very name the target folder needs.
         fs::create_directories(t.root_ + "/config");
         Write(t.Config(), "not a folder");
       },
       "/config/quillop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root_ + "/config");
    // The first case deletes this example. Without putting it back, the second case would fail for
    // the missing example and not for its blocked target.
    Write(Installed() + "/signature.txt", kTemplate);
    c.before(*this);
    try {
      CopyExamples(Installed(), Config());
      // ADD_FAILURE records the failure and goes on, so the check below and the remaining cases
      // still run; FAIL would return from the test.
      ADD_FAILURE() << "no error";
    } catch (const IoError& error) {
      EXPECT_NE(std::string(error.what()).find(root_ + c.named), std::string::npos) << error.what();
    }
    // In the first case taglines.txt is installed and could be copied, so this shows that one
    // missing example keeps the other from being left behind alone. In the second case the path
    // runs through a regular file, which exists() reports as not found.
    EXPECT_FALSE(fs::exists(Config() + "/taglines.txt"));
  }
}

TEST_F(ExampleFilesTest, HasExamplesOnlyWithBothRegularFiles) {
  EXPECT_TRUE(HasExamples(Installed()));
  EXPECT_FALSE(HasExamples(""));
  EXPECT_FALSE(HasExamples(root_ + "/nowhere"));
  fs::remove(Installed() + "/taglines.txt");
  // The name exists again, but as a folder. As signature.txt is still in place, the false below
  // can only come from the check for a regular file.
  fs::create_directory(Installed() + "/taglines.txt");
  EXPECT_FALSE(HasExamples(Installed()));
}

}  // namespace
}  // namespace quillop
