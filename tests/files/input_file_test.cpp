// Opening for reading: what does not open, what never blocks, and read errors.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/test_files.h"
#include "files/input_file.h"
#include "files/io_error.h"

namespace quillop {
namespace {

using testing::TempDir;

TEST(InputFileTest, FolderAndEmptyNameDoNotOpen) {
  TempDir dir;
  EXPECT_FALSE(InputFile::Open(dir.Path().string()).has_value());
  EXPECT_FALSE(InputFile::Open("").has_value());
  EXPECT_FALSE(InputFile::Open(dir.File("missing.txt")).has_value());
}

// A FIFO that no program writes to opens at once and reads as an empty file.
TEST(InputFileTest, FifoWithoutWriterOpensAndEnds) {
  TempDir dir;
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto file = InputFile::Open(fifo);
  ASSERT_TRUE(file.has_value());
  char buffer[16];
  EXPECT_EQ(file->Read(buffer, sizeof buffer), 0u);
  EXPECT_FALSE(file->Identity().regular);
}

TEST(InputFileTest, ReadErrorRaisesIoErrorNamingTheFile) {
  // Reading the unmapped first page of the process's own memory fails with EIO.
  auto file = InputFile::Open("/proc/self/mem");
  ASSERT_TRUE(file.has_value());
  char buffer[64];
  try {
    file->Read(buffer, sizeof buffer);
    FAIL() << "no error raised";
  } catch (const IoError& error) {
    EXPECT_STREQ(error.what(), "Read error on /proc/self/mem: Input/output error");
  }
}

}  // namespace
}  // namespace quillop
