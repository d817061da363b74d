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
    settings.Destination = disk.Path("signature.txt");
    WriteBytes(settings.Destination, kOldDestination);
    disk.FillLeaving(8 * 1024);
  }
};

TEST_F(FullDiskTest, DestinationKeepsItsContentWhenTheDiskFillsDuringThePick) {
  outputs.lastTagline = "before";
  try {
    engine.PickTagline();
    ADD_FAILURE() << "no error raised";
  } catch (const IoError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Write error on " + settings.Destination + ": No space left on device");
  }
  EXPECT_EQ(ReadBytes(settings.Destination), kOldDestination);
  EXPECT_EQ(disk.Names(), (std::set<std::string>{"filler", "signature.txt"}));
  EXPECT_EQ(outputs.lastTagline, "before");
  EXPECT_EQ(ReadBytes(settings.Tagfile), kLongTagline + "\r\n");
  EXPECT_EQ(ReadBytes(settings.Source), kTemplate);

  // With room again the same pick goes through.
  std::filesystem::remove(disk.Path("filler"));
  EXPECT_EQ(engine.PickTagline(), PickOutcome::kWritten);
  EXPECT_EQ(ReadBytes(settings.Destination), "-- \r\n" + kLongTagline + "\r\n");
  EXPECT_EQ(disk.Names(), std::set<std::string>{"signature.txt"});
}

}  // namespace
}  // namespace quillop
