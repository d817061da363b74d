// A long run of timed picks through the real main window: whatever the program does per pick
// must give back what it takes, or months in the tray end in a bloated or stuck process.

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "main_window_fixture.h"

namespace quillop::testing {
namespace {

// Resident set size in KiB, from the kernel's own account of this process.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      long kib = 0;
      status >> kib;
      return kib;
    }
    status.ignore(4096, '\n');
  }
  return -1;
}

long OpenDescriptors() {
  long n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++n;
  }
  return n;
}

class SoakTest : public ShellTest {
 protected:
  static constexpr int kTaglines = 300;

  void SetUp() override {
    std::string tags;
    for (int i = 0; i < kTaglines; ++i) tags += "Tagline number " + std::to_string(i) + "\r\n";
    WriteFile("tags.txt", tags);
    WriteFile("source.txt", "-- \r\n%TAG%%LINE%Sent from the tray\r\n");
    WriteIniWithFiles({"OneInstance=0", "Time=5"});
    CreateWindows();
  }

  // One timed pick as the loop delivers it, with the clock moved on so each draw differs.
  void TimedPick(std::uint32_t n) {
    fake.clock.ms = (n * 7919u) % 86'400'000u;
    ASSERT_TRUE(Timer1().Tick());
    if (n % 256 == 0) {
      QCoreApplication::processEvents();
      // The fakes record every call; only the program's own memory is under test.
      fake.log.Clear();
      fake.notificationArea.calls.clear();
    }
  }

  std::string Expansion(const std::string& tagline) const {
    return "-- \r\n" + tagline + "\r\nSent from the tray\r\n";
  }
};

TEST_F(SoakTest, HundredThousandPicksKeepMemoryAndDescriptorsFlat) {
  constexpr std::uint32_t kWarmUp = 5'000;
  constexpr std::uint32_t kPicks = 100'000;
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's quarantine makes resident memory meaningless here";
#endif
  for (std::uint32_t n = 0; n < kWarmUp; ++n) TimedPick(n);
  const long rssBefore = ResidentKiB();
  const long fdsBefore = OpenDescriptors();
  ASSERT_GT(rssBefore, 0);

  std::set<std::string> seen;
  for (std::uint32_t n = kWarmUp; n < kPicks; ++n) {
    TimedPick(n);
    if (n % 1000 == 0) {
      // Every pick leaves a complete expansion and says which tagline it took.
      const std::string status = Find<QLabel>("LastTagline")->text().toStdString();
      ASSERT_EQ(ReadFile("dest.txt"), Expansion(status)) << "pick " << n;
      seen.insert(status);
    }
  }
  QCoreApplication::processEvents();

  const long rssAfter = ResidentKiB();
  const long fdsAfter = OpenDescriptors();
  std::printf("resident %ld KiB after %u picks, %ld KiB after %u; descriptors %ld -> %ld\n",
              rssBefore, kWarmUp, rssAfter, kPicks, fdsBefore, fdsAfter);
  EXPECT_LE(fdsAfter, fdsBefore) << "a pick leaves a descriptor open";
  EXPECT_LT(rssAfter - rssBefore, 1024) << "memory grows with the number of picks";
  EXPECT_GT(seen.size(), 50u) << "timed picks keep drawing different taglines";
}

}  // namespace
}  // namespace quillop::testing
