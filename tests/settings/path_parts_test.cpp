#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "settings/program_settings.h"

namespace quillop {
namespace {

struct PathCase {
  const char* path;
  const char* folder;
  const char* name;
};

TEST(PathPartsTest, SplitsAtTheLastSeparator) {
  const PathCase cases[] = {
      {"/usr/bin/quillop", "/usr/bin", "quillop"},
      {"/quillop", "/", "quillop"},  // a root keeps its slash
      {"quillop", "", "quillop"},
      {"", "", ""},
      {"/usr/bin/", "/usr/bin", ""},
      {"a//b", "a//", "b"},  // a slash after a slash stays
      {"dir/sub\\file", "dir/sub", "file"},
      {"C:\\Tools\\app.exe", "C:\\Tools", "app.exe"},
      {"C:\\app.exe", "C:\\", "app.exe"},  // a drive's root keeps its backslash
      {"C:/app.exe", "C:/", "app.exe"},
      {"C:app.exe", "C:", "app.exe"},  // a colon stays
      {"/a:b", "/a:", "b"},
      {"\\app.exe", "\\", "app.exe"},
      {"\\\\server\\share\\x", "\\\\server\\share", "x"},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FolderPart(c.path), c.folder);
    EXPECT_EQ(NamePart(c.path), c.name);
  }
}

TEST(PathPartsTest, NamePartKeepsAtMost255Characters) {
  const std::string exact(255, 'n');
  const std::string longer = std::string(255, 'a') + "tail";
  EXPECT_EQ(NamePart("/d/" + exact), exact);
  EXPECT_EQ(NamePart("/d/" + longer), longer.substr(0, 255));
  EXPECT_EQ(FolderPart("/d/" + longer), "/d");
}

TEST(IniFileNameForTest, PutsTheFileBesideTheProgram) {
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/quillop/bin/quillop", "/opt/quillop/bin/quillop.ini"},
      {"/quillop", "//quillop.ini"},
      {"C:\\Tools\\app.exe", "C:\\Tools/quillop.ini"},
      {"C:\\app.exe", "C:\\/quillop.ini"},
  };
  for (const auto& [program, ini] : cases) {
    SCOPED_TRACE(program);
    EXPECT_EQ(IniFileNameFor(program), ini);
  }
}

TEST(ProgramFileNameTest, IsThisTestProgramWithLinksResolved) {
  const std::string program = ProgramFileName();
  ASSERT_FALSE(program.empty());
  EXPECT_EQ(program.front(), '/');
  EXPECT_EQ(NamePart(program), "quillop_settings_tests");
  struct stat info {};
  ASSERT_EQ(::lstat(program.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
}

}  // namespace
}  // namespace quillop
