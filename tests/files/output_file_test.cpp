// Writing through a buffer: errors, order, what cannot be created, and FIFOs.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/test_files.h"
#include "files/io_error.h"
#include "files/output_file.h"

namespace quillop {
namespace {

using testing::ReadBytes;
using testing::TempDir;

TEST(OutputFileTest, WriteErrorRaisesIoErrorAndLeavesNoDescriptorOpen) {
  // Counted before the file opens and compared after the try block, when unwinding has already
  // destroyed the OutputFile.
  const int before = testing::OpenDescriptorCount();
  try {
    auto file = OutputFile::Create("/dev/full");
    ASSERT_TRUE(file.has_value());
    // /dev/full opens normally and fails each write with ENOSPC. A line this short may sit in the
    // buffer until Close, so both calls belong inside the try.
    file->WriteLine("a line");
    file->Close();
    FAIL() << "no error raised";
  } catch (const IoError& error) {
    EXPECT_STREQ(error.what(), "Write error on /dev/full: No space left on device");
  }
  EXPECT_EQ(testing::OpenDescriptorCount(), before);
}

TEST(OutputFileTest, LargeWritesAndSmallOnesKeepTheirOrder) {
  TempDir dir;
  const std::string path = dir.File("out.txt");
  // 204800 bytes between two tiny writes: if a large write went straight to the descriptor without
  // flushing first, "head" would land behind it.
  const std::string big(200 * 1024, 'b');
  {
    auto file = OutputFile::Create(path);
    ASSERT_TRUE(file.has_value());
    file->Write("head");
    file->Write(big);
    file->WriteLine("tail");
    file->Close();
  }
  // WriteLine ends its line with CR LF, whereas Write adds nothing.
  EXPECT_EQ(ReadBytes(path), "head" + big + "tail\r\n");
}

TEST(OutputFileTest, EmptyNameAndMissingFolderCannotBeCreated) {
  TempDir dir;
  EXPECT_FALSE(OutputFile::Create("").has_value());
  EXPECT_FALSE(OutputFile::Create(dir.File("missing/out.txt")).has_value());
}

// A FIFO that no program reads from cannot be opened, rather than hanging the open.
TEST(OutputFileTest, FifoWithoutReaderDoesNotOpen) {
  TempDir dir;
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(OutputFile::Create(fifo).has_value());
}

}  // namespace
}  // namespace quillop
