/*
 * Checks that ProgramFileName names the running test binary by an absolute path.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "files/program_file.h"

namespace quillop {
namespace {

TEST(ProgramFileNameTest, IsThisTestProgramWithLinksResolved) {
  const std::string program = ProgramFileName();
  ASSERT_FALSE(program.empty());
  EXPECT_EQ(program.front(), '/');
  EXPECT_EQ(std::filesystem::path(program).filename(), "quillop_files_tests");
  struct stat info {};
  // lstat does not follow a final link, so an unresolved name would fail S_ISREG.
  ASSERT_EQ(::lstat(program.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
}

}  // namespace
}  // namespace quillop
