// The random pick and the manual pick, up to the destination they write.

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
    EXPECT_EQ(engine.PickTagline(), PickOutcome::kWritten);
    EXPECT_EQ(engine.LastPicked(), d.tagline);
    EXPECT_EQ(ReadBytes(settings.Destination), "-- \r\n" + d.tagline + "\r\n");
    EXPECT_EQ(outputs.numberOfTagsLabel, "Total taglines:3");
    EXPECT_EQ(outputs.lastTagline, d.tagline);
    EXPECT_EQ(outputs.trayToolTip, d.tagline);
  }
}

TEST_F(PickTest, SuccessfulPickSetsOutputsInOrder) {
  SetTagfile("Be nice.%LINE%Really.");
  SetSource("Regards,\r\n%tag%\r\n");
  outputs.lastTagline = "before";
  EXPECT_EQ(engine.PickTagline(), PickOutcome::kWritten);
  EXPECT_EQ(ReadBytes(settings.Destination), "Regards,\r\nBe nice.\r\nReally.\r\n");
  EXPECT_EQ(
      outputs.calls,
      (Strings{"SetNumberOfTagsLabel: Total taglines:1", "ClearLastResultMemo", "ClearSourceMemo",
               "AddSourceMemoLine: Regards,", "AddSourceMemoLine: %tag%",
               "SetLastResultMemoText: Regards,\r\nBe nice.\r\nReally.\r\n",
               "SetTrayToolTip: Be nice.%LINE%Really.", "SetLastTagline: Be nice.%LINE%Really."}));
}

TEST_F(PickTest, DrawsAmongAllTaglinesBeyondTheListCap) {
  // (33429 * 134775813 + 1) mod 2^32 = 4294926570, * 40000 >> 32 = 39999: the last line.
  SetTagfile(NumberedLines(40000));
  clock.Set(33429);
  EXPECT_EQ(engine.PickTagline(), PickOutcome::kWritten);
  EXPECT_EQ(outputs.lastTagline, "tagline 40000");
  EXPECT_EQ(outputs.numberOfTagsLabel, "Total taglines:40000");
}

TEST_F(PickTest, LongTaglineIsTakenWhole) {
  // Across many read buffers, and (100 MB) across the positions noted while counting.
  for (const std::size_t size : {std::size_t{1024 * 1024 + 3}, std::size_t{100'000'003}}) {
    SCOPED_TRACE(size);
    const std::string longTagline(size, 't');
    SetTagfile("short\r\n" + longTagline + "\r\n");
    clock.Set(22);  // r = 1 of 2: (22 * 134775813 + 1) mod 2^32 = 2965067887, * 2 >> 32 = 1
    EXPECT_EQ(engine.PickTagline(), PickOutcome::kWritten);
    // Compared as a whole, never printed: a failure would print megabytes.
    EXPECT_TRUE(engine.LastPicked() == longTagline) << engine.LastPicked().size() << " bytes";
    const std::string written = ReadBytes(settings.Destination);
    EXPECT_TRUE(written == "-- \r\n" + longTagline + "\r\n") << written.size() << " bytes";
  }
}

TEST_F(PickTest, NoTaglineEmptiesTheLabelAndTouchesNothingElse) {
  for (const std::string bytes : {"", "\r\n\r\n",
                                  "\x1a"
                                  "tagline"}) {
    SCOPED_TRACE(bytes);
    SetTagfile(bytes);
    WriteBytes(settings.Destination, "previous destination");
    outputs.calls.clear();
    EXPECT_EQ(engine.PickTagline(), PickOutcome::kNoTaglines);
    EXPECT_EQ(outputs.calls, Strings{"SetNumberOfTagsLabel: "});
    EXPECT_EQ(ReadBytes(settings.Destination), "previous destination");
  }
}

TEST_F(PickTest, MissingTaglineFileReportsAndWritesNothing) {
  for (const std::string& name : {std::string("missing.txt"), std::string()}) {
    SCOPED_TRACE(name);
    settings.Tagfile = name.empty() ? name : dir.File(name);
    outputs.calls.clear();
    EXPECT_EQ(engine.PickTagline(), PickOutcome::kFailed);
    EXPECT_EQ(outputs.calls, ReportCalls(kTaglinesNotOpened));
    EXPECT_FALSE(std::filesystem::exists(settings.Destination));
  }
}

TEST_F(PickTest, TaglineFileShortenedBetweenReadingsReportsAndWritesNothing) {
  SetTagfile("one\r\ntwo\r\nthree\r\n");
  WriteBytes(settings.Destination, "previous destination");
  clock.Set(22);  // k = 3 of 3
  clock.whenAsked = [&] { WriteBytes(settings.Tagfile, "one\r\n\r\n\r\n"); };
  EXPECT_EQ(engine.PickTagline(), PickOutcome::kFailed);
  Strings expected{"SetNumberOfTagsLabel: Total taglines:3"};
  for (const auto& call : ReportCalls(kTaglinesChanged)) expected.push_back(call);
  EXPECT_EQ(outputs.calls, expected);
  EXPECT_EQ(ReadBytes(settings.Destination), "previous destination");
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
    WriteBytes(settings.Destination, "previous destination");
    const std::string other = dir.File("other.txt");
    WriteBytes(other, c.replacement);
    const auto time = std::filesystem::last_write_time(settings.Tagfile);
    std::filesystem::last_write_time(other, time);
    clock.Set(22);  // k = 3 of 3
    clock.whenAsked = [&] { std::filesystem::rename(other, settings.Tagfile); };
    outputs.calls.clear();
    if (c.tagline == nullptr) {
      EXPECT_EQ(engine.PickTagline(), PickOutcome::kFailed);
      EXPECT_EQ(outputs.lastTagline, kTaglinesChanged);
      EXPECT_EQ(ReadBytes(settings.Destination), "previous destination");
    } else {
      EXPECT_EQ(engine.PickTagline(), PickOutcome::kWritten);
      EXPECT_EQ(engine.LastPicked(), c.tagline);
      EXPECT_EQ(ReadBytes(settings.Destination), std::string("-- \r\n") + c.tagline + "\r\n");
    }
    EXPECT_EQ(outputs.numberOfTagsLabel, "Total taglines:3");
    clock.whenAsked = nullptr;
  }
}

TEST_F(PickTest, TaglineFileGoneAtSecondReadingKeepsTheNewCount) {
  SetTagfile("one\r\ntwo\r\n");
  clock.whenAsked = [&] { std::filesystem::remove(settings.Tagfile); };
  EXPECT_EQ(engine.PickTagline(), PickOutcome::kFailed);
  EXPECT_EQ(outputs.numberOfTagsLabel, "Total taglines:2");
  EXPECT_EQ(outputs.lastTagline, kTaglinesNotOpened);
  EXPECT_FALSE(std::filesystem::exists(settings.Destination));
}

TEST_F(PickTest, PickIntoStreamWritesTheTemplateThere) {
  SetTagfile("only one");
  const std::string streamPath = dir.File("stream.txt");
  auto stream = OutputFile::Create(streamPath);
  ASSERT_TRUE(stream.has_value());
  EXPECT_EQ(engine.PickTaglineInto(*stream), PickOutcome::kWritten);
  stream->Close();
  EXPECT_EQ(ReadBytes(streamPath), "-- \r\nonly one\r\n");
  EXPECT_FALSE(std::filesystem::exists(settings.Destination));
  EXPECT_EQ(outputs.lastTagline, "only one");
}

TEST_F(PickTest, ManualPickWithoutEntryOrSelectionBeepsAndSaysSo) {
  const struct {
    Strings entries;
    std::string message;
  } cases[] = {{{}, kNoTaglinesAvailable}, {{"a", "b"}, kNoTaglineSelected}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    outputs.taglineList = c.entries;
    outputs.selection = -1;
    outputs.calls.clear();
    engine.ListBoxManualDblClick();
    EXPECT_EQ(outputs.calls, (Strings{"Beep", "InformationBox: " + c.message}));
    EXPECT_FALSE(std::filesystem::exists(settings.Destination));
  }
}

TEST_F(PickTest, ManualPickWritesTheSelectedEntryAsListed) {
  SetTagfile("the file has changed since");
  outputs.taglineList = {"one", " two %TAG% ", "three"};
  outputs.selection = 1;
  engine.ListBoxManualDblClick();
  EXPECT_EQ(ReadBytes(settings.Destination), "-- \r\n two %TAG% \r\n");
  EXPECT_EQ(outputs.lastTagline, " two %TAG% ");
  EXPECT_EQ(outputs.numberOfTagsLabel, "");  // the manual pick does not count
}

}  // namespace
}  // namespace quillop
