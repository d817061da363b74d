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

TEST(PathPartsTest, SplitsAtTheLastSlash) {
  const PathCase cases[] = {
      {"/usr/bin/quillop", "/usr/bin", "quillop"},
      {"/quillop", "/", "quillop"},  // a root keeps its slash
      {"quillop", "", "quillop"},
      {"", "", ""},
      {"/usr/bin/", "/usr/bin", ""},
      {"a//b", "a//", "b"},  // a slash after a slash stays
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FolderPart(c.path), c.folder);
    EXPECT_EQ(NamePart(c.path), c.name);
  }
}

// On Linux a ":" or "\" is an ordinary character of a file name: the Select dialog must open
// in the folder that holds "sig:work.txt", not in ".../sig:".
TEST(PathPartsTest, ColonAndBackslashArePartOfTheName) {
  const PathCase cases[] = {
      {"/home/u/sig:work.txt", "/home/u", "sig:work.txt"},
      {"/home/u/back\\slash.txt", "/home/u", "back\\slash.txt"},
      {"/mnt/c:/x\\y/file", "/mnt/c:/x\\y", "file"},
      {"/a:b", "/", "a:b"},
      {"C:\\Tools\\app.exe", "", "C:\\Tools\\app.exe"},
      {"C:app.exe", "", "C:app.exe"},
      {"C:/app.exe", "C:", "app.exe"},
      {"\\\\server\\share\\x", "", "\\\\server\\share\\x"},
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
      // A folder whose name holds ":" or "\\" is still the program's folder.
      {"/opt/tools:2/quillop", "/opt/tools:2/quillop.ini"},
      {"/home/u/a:b\\c/quillop", "/home/u/a:b\\c/quillop.ini"},
      {"/home/u/bin:/quillop", "/home/u/bin:/quillop.ini"},
  };
  for (const auto& [program, ini] : cases) {
    SCOPED_TRACE(program);
    EXPECT_EQ(IniFileNameFor(program), ini);
  }
}

}  // namespace
}  // namespace quillop
