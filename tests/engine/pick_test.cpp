// The random pick and the manual pick, up to the destination they write, and what they report.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"

namespace quillop {
namespace {

using testing::EngineTest;
using testing::ReadBytes;
using testing::WriteBytes;

using Strings = std::vector<std::string>;

class PickTest : public EngineTest {
 protected:
  void SetUp() override {
    SetSource("-- \r\n%TAG%\r\n");
    SetDestination();
  }
};

// Three taglines with empty lines between them. For n = 3 the seeds 0, 11 and 22 draw
// r = 0, 1, 2: (11 * 134775813 + 1) mod 2^32 = 1482533944, * 3 >> 32 = 1;
// (22 * 134775813 + 1) mod 2^32 = 2965067887, * 3 >> 32 = 2.
TEST_F(PickTest, SeedChoosesTheKthNonEmptyLine) {
  SetTagfile("first\r\n\r\n\r\nsecond\r\n\r\nthird");
  const struct {
    std::uint32_t seed;
    std::string tagline;
  } draws[] = {{0, "first"}, {11, "second"}, {22, "third"}};
  for (const auto& d : draws) {
    SCOPED_TRACE(d.tagline);
    clock.Set(d.seed);
    EXPECT_EQ(Pick(), PickOutcome::kWritten);
    EXPECT_EQ(report.written, d.tagline);
    EXPECT_EQ(ReadBytes(files.destination), "-- \r\n" + d.tagline + "\r\n");
    EXPECT_EQ(report.count, 3);
  }
}

TEST_F(PickTest, SuccessfulPickReportsInOrder) {
  SetTagfile("Be nice.%LINE%Really.");
  SetSource("Regards,\r\n%tag%\r\n");
  EXPECT_EQ(Pick(), PickOutcome::kWritten);
  EXPECT_EQ(ReadBytes(files.destination), "Regards,\r\nBe nice.\r\nReally.\r\n");
  EXPECT_EQ(report.calls, (Strings{"Counted: 1", "TemplateStarted", "TemplateLine: Regards,",
                                   "TemplateLine: %tag%", "Written: Be nice.%LINE%Really."}));
}

TEST_F(PickTest, DrawsAmongAllTaglinesBeyondTheListCap) {
  // (33429 * 134775813 + 1) mod 2^32 = 4294926570, * 40000 >> 32 = 39999: the last line.
  SetTagfile(NumberedLines(40000));
  clock.Set(33429);
  EXPECT_EQ(Pick(), PickOutcome::kWritten);
  EXPECT_EQ(report.written, "tagline 40000");
  EXPECT_EQ(report.count, 40000);
}

TEST_F(PickTest, LongTaglineIsTakenWhole) {
  // Across many read buffers, and (100 MB) across the positions noted while counting.
  for (const std::size_t size : {std::size_t{1024 * 1024 + 3}, std::size_t{100'000'003}}) {
    SCOPED_TRACE(size);
    const std::string longTagline(size, 't');
    SetTagfile("short\r\n" + longTagline + "\r\n");
    clock.Set(22);  // r = 1 of 2: (22 * 134775813 + 1) mod 2^32 = 2965067887, * 2 >> 32 = 1
    EXPECT_EQ(Pick(), PickOutcome::kWritten);
    // Compared as a whole, never printed: a failure would print megabytes.
    EXPECT_TRUE(report.written == longTagline) << report.written.size() << " bytes";
    const std::string written = ReadBytes(files.destination);
    EXPECT_TRUE(written == "-- \r\n" + longTagline + "\r\n") << written.size() << " bytes";
  }
}

TEST_F(PickTest, NoTaglineIsCountedAndTouchesNothingElse) {
  for (const std::string bytes : {"", "\r\n\r\n",
                                  "\x1a"
                                  "tagline"}) {
    SCOPED_TRACE(bytes);
    SetTagfile(bytes);
    WriteBytes(files.destination, "previous destination");
    report.Clear();
    EXPECT_EQ(Pick(), PickOutcome::kNoTaglines);
    EXPECT_EQ(report.calls, Strings{"Counted: 0"});
    EXPECT_EQ(ReadBytes(files.destination), "previous destination");
  }
}

TEST_F(PickTest, MissingTaglineFileReportsAndWritesNothing) {
  for (const std::string& name : {std::string("missing.txt"), std::string()}) {
    SCOPED_TRACE(name);
    files.tagfile = name.empty() ? name : dir.File(name);
    report.Clear();
    EXPECT_EQ(Pick(), PickOutcome::kFailed);
    EXPECT_EQ(report.calls, FailedCalls(kTaglinesNotOpened));
    EXPECT_FALSE(std::filesystem::exists(files.destination));
  }
}

TEST_F(PickTest, TaglineFileShortenedBetweenReadingsReportsAndWritesNothing) {
  SetTagfile("one\r\ntwo\r\nthree\r\n");
  WriteBytes(files.destination, "previous destination");
  clock.Set(22);  // k = 3 of 3
  clock.whenAsked = [&] { WriteBytes(files.tagfile, "one\r\n\r\n\r\n"); };
  EXPECT_EQ(Pick(), PickOutcome::kFailed);
  EXPECT_EQ(report.calls, (Strings{"Counted: 3", std::string("Failed: ") + kTaglinesChanged}));
  EXPECT_EQ(ReadBytes(files.destination), "previous destination");
}

// Another file renamed over the tagline file between the count and the second reading: the
// pick gives a whole tagline of the new file or says the file changed, never a piece of one.
TEST_F(PickTest, TaglineFileReplacedBetweenReadings) {
  const struct {
    const char* name;
    std::string replacement;
    const char* tagline;  // nullptr: the pick reports the change
  } cases[] = {
      {"more taglines", "new one\r\nnew two\r\nnew three\r\nnew four\r\n", "new three"},
      {"fewer taglines", "only one\r\n", nullptr},
      {"same size and time", "ONE\r\nTWO\r\nTHREE\r\n", "THREE"},
      {"longer lines", "the first line\r\nthe second line\r\nthe third line\r\n", "the third line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetTagfile("one\r\ntwo\r\nthree\r\n");
    WriteBytes(files.destination, "previous destination");
    const std::string other = dir.File("other.txt");
    WriteBytes(other, c.replacement);
    const auto time = std::filesystem::last_write_time(files.tagfile);
    std::filesystem::last_write_time(other, time);
    clock.Set(22);  // k = 3 of 3
    clock.whenAsked = [&] { std::filesystem::rename(other, files.tagfile); };
    report.Clear();
    if (c.tagline == nullptr) {
      EXPECT_EQ(Pick(), PickOutcome::kFailed);
      EXPECT_EQ(report.status, kTaglinesChanged);
      EXPECT_EQ(ReadBytes(files.destination), "previous destination");
    } else {
      EXPECT_EQ(Pick(), PickOutcome::kWritten);
      EXPECT_EQ(report.written, c.tagline);
      EXPECT_EQ(ReadBytes(files.destination), std::string("-- \r\n") + c.tagline + "\r\n");
    }
    EXPECT_EQ(report.count, 3);
    clock.whenAsked = nullptr;
  }
}

TEST_F(PickTest, TaglineFileGoneAtSecondReadingKeepsTheNewCount) {
  SetTagfile("one\r\ntwo\r\n");
  clock.whenAsked = [&] { std::filesystem::remove(files.tagfile); };
  EXPECT_EQ(Pick(), PickOutcome::kFailed);
  EXPECT_EQ(report.calls, (Strings{"Counted: 2", std::string("Failed: ") + kTaglinesNotOpened}));
  EXPECT_FALSE(std::filesystem::exists(files.destination));
}

TEST_F(PickTest, PickIntoStreamWritesTheTemplateThere) {
  SetTagfile("only one");
  const std::string streamPath = dir.File("stream.txt");
  auto stream = OutputFile::Create(streamPath);
  ASSERT_TRUE(stream.has_value());
  EXPECT_EQ(engine.PickTagline(files, report, &*stream), PickOutcome::kWritten);
  stream->Close();
  EXPECT_EQ(ReadBytes(streamPath), "-- \r\nonly one\r\n");
  EXPECT_FALSE(std::filesystem::exists(files.destination));
  EXPECT_EQ(report.written, "only one");
}

// The manual pick: the entry as the list shows it, whatever the file holds now, and no count.
TEST_F(PickTest, GivenTaglineIsWrittenAsGivenWithoutCounting) {
  SetTagfile("the file has changed since");
  EXPECT_TRUE(Write(" two %TAG% "));
  EXPECT_EQ(ReadBytes(files.destination), "-- \r\n two %TAG% \r\n");
  EXPECT_EQ(report.written, " two %TAG% ");
  EXPECT_EQ(report.count, std::nullopt);
}

}  // namespace
}  // namespace quillop
