// A disk that fills up while a pick writes the destination.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "common/small_tmpfs.h"
#include "engine/engine_fixture.h"

namespace quillop {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

const std::string kLongTagline(40000, 't');
const std::string kTemplate = "-- \r\n%TAG%\r\n";
const std::string kOldDestination = "-- \r\nthe previous tagline\r\n";

// The destination on a 64 KiB file system with 8 KiB left: the 40 KB tagline cannot fit.
class FullDiskTest : public testing::EngineTest {
 protected:
  testing::SmallTmpfs disk{64 * 1024};

  void SetUp() override {
    if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
    SetTagfile(kLongTagline + "\r\n");
    SetSource(kTemplate);
    files.destination = disk.Path("signature.txt");
    WriteBytes(files.destination, kOldDestination);
    disk.FillLeaving(8 * 1024);
  }
};

TEST_F(FullDiskTest, DestinationKeepsItsContentWhenTheDiskFillsDuringThePick) {
  try {
    Pick();
    ADD_FAILURE() << "no error raised";
  } catch (const IoError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Write error on " + files.destination + ": No space left on device");
  }
  EXPECT_EQ(ReadBytes(files.destination), kOldDestination);
  EXPECT_EQ(disk.Names(), (std::set<std::string>{"filler", "signature.txt"}));
  // The count came before the error; the tagline was never reported as written.
  EXPECT_EQ(report.count, 1);
  EXPECT_EQ(report.written, "");
  EXPECT_EQ(ReadBytes(files.tagfile), kLongTagline + "\r\n");
  EXPECT_EQ(ReadBytes(files.source), kTemplate);

  // With room again the same pick goes through.
  std::filesystem::remove(disk.Path("filler"));
  EXPECT_EQ(Pick(), PickOutcome::kWritten);
  EXPECT_EQ(ReadBytes(files.destination), "-- \r\n" + kLongTagline + "\r\n");
  EXPECT_EQ(disk.Names(), std::set<std::string>{"signature.txt"});
}

}  // namespace
}  // namespace quillop
