// The destination writer, the source memo and the status report.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/silent_outputs.h"

namespace quillop {
namespace {

using testing::EngineTest;
using testing::ReadBytes;
using testing::WriteBytes;

using Strings = std::vector<std::string>;

TEST_F(EngineTest, ReportStatusSetsTheFourPlacesInOrder) {
  engine.ReportStatus("some text");
  EXPECT_EQ(outputs.calls, ReportCalls("some text"));
}

TEST_F(EngineTest, DestinationMemoShowsNormalisedTextAndSourceMemoTheLinesAsRead) {
  SetSource("a\nb %TAG%\r\n\r\n%line%");
  SetDestination();
  outputs.sourceMemo = {"unsaved edit"};
  ASSERT_TRUE(engine.WriteDestination("T"));
  EXPECT_EQ(ReadBytes(settings.Destination), "a\nb T\r\n\r\n\r\n\r\n");
  EXPECT_EQ(outputs.lastResultMemo, "a\r\nb T\r\n\r\n\r\n\r\n");
  EXPECT_EQ(outputs.sourceMemo, (Strings{"a\nb %TAG%", "", "%line%"}));
}

TEST_F(EngineTest, EmptySourceGivesEmptyDestination) {
  SetSource("");
  SetDestination();
  WriteBytes(settings.Destination, "old");
  ASSERT_TRUE(engine.WriteDestination("the tagline"));
  EXPECT_EQ(ReadBytes(settings.Destination), "");
  EXPECT_TRUE(outputs.sourceMemo.empty());
  EXPECT_EQ(outputs.lastResultMemo, "");
  EXPECT_EQ(outputs.lastTagline, "the tagline");
  EXPECT_EQ(outputs.trayToolTip, "the tagline");
}

TEST_F(EngineTest, DestinationThatCannotBeCreatedLeavesSourceUnread) {
  SetSource("line\r\n");
  SetDestination("no-such-folder/destination.txt");
  outputs.sourceMemo = {"kept"};
  EXPECT_FALSE(engine.WriteDestination("t"));
  EXPECT_EQ(outputs.calls, ReportCalls(kDestinationNotCreated));
  EXPECT_EQ(outputs.sourceMemo, Strings{"kept"});
}

TEST_F(EngineTest, MissingSourceLeavesDestinationEmptyUntilSourceIsBack) {
  settings.Source = dir.File("source.txt");
  SetDestination();
  WriteBytes(settings.Destination, "previous destination");
  outputs.sourceMemo = {"kept"};
  const int before = testing::OpenDescriptorCount();
  EXPECT_FALSE(engine.WriteDestination("t"));
  EXPECT_EQ(outputs.calls, ReportCalls(kSourceNotOpened));
  EXPECT_EQ(ReadBytes(settings.Destination), "");
  EXPECT_EQ(outputs.sourceMemo, Strings{"kept"});
  EXPECT_EQ(testing::OpenDescriptorCount(), before);

  WriteBytes(settings.Source, "%TAG%");
  EXPECT_TRUE(engine.WriteDestination("t"));
  EXPECT_EQ(ReadBytes(settings.Destination), "t\r\n");
}

TEST_F(EngineTest, EmptyNamesAreReportedAndNothingIsWritten) {
  const struct {
    bool source;
    bool destination;
    const char* message;
  } cases[] = {
      {true, false, kDestinationNotCreated},
      {false, true, kSourceNotOpened},
      {false, false, kDestinationNotCreated},
  };
  const std::string destinationPath = dir.File("destination.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    WriteBytes(destinationPath, "previous destination");
    SetSource("%TAG%\r\n");
    if (!c.source) settings.Source.clear();
    settings.Destination = c.destination ? destinationPath : std::string();
    outputs.calls.clear();
    EXPECT_FALSE(engine.WriteDestination("t"));
    EXPECT_EQ(outputs.calls, ReportCalls(c.message));
    EXPECT_EQ(ReadBytes(destinationPath), "previous destination");
    EXPECT_EQ(ReadBytes(dir.File("source.txt")), "%TAG%\r\n");
  }
}

TEST_F(EngineTest, SameFileUnderAnyNameIsNeverEmptied) {
  const std::string source = "-- \r\n%TAG%\r\n";
  SetSource(source);
  std::filesystem::create_directory(dir.Path() / "sub");
  std::filesystem::create_symlink(settings.Source, dir.Path() / "symlink.txt");
  std::filesystem::create_hard_link(settings.Source, dir.Path() / "hardlink.txt");
  const std::string names[] = {
      settings.Source,
      dir.File("sub/../source.txt"),
      dir.File("symlink.txt"),
      dir.File("hardlink.txt"),
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    settings.Destination = name;
    outputs.sourceMemo = {"kept"};
    outputs.calls.clear();
    EXPECT_FALSE(engine.WriteDestination("t"));
    EXPECT_EQ(outputs.calls, ReportCalls(kSameSourceAndDestination));
    EXPECT_EQ(ReadBytes(settings.Source), source);
    EXPECT_EQ(outputs.sourceMemo, Strings{"kept"});
  }
}

TEST_F(EngineTest, TaglineFileIsNeverUsedAsDestination) {
  const std::string taglines = "one\r\ntwo\r\n";
  SetTagfile(taglines);
  SetSource("-- \r\n%TAG%\r\n");
  std::filesystem::create_symlink(settings.Tagfile, dir.Path() / "tag-link.txt");
  for (const std::string& name : {settings.Tagfile, dir.File("tag-link.txt")}) {
    SCOPED_TRACE(name);
    settings.Destination = name;
    outputs.calls.clear();
    EXPECT_FALSE(engine.WriteDestination("t"));
    EXPECT_EQ(outputs.calls, ReportCalls(kDestinationIsTagfile));
    EXPECT_EQ(engine.PickTagline(), PickOutcome::kFailed);
    EXPECT_EQ(ReadBytes(settings.Tagfile), taglines);
  }
}

// A FIFO never hangs a pick: with no reader it is a destination that cannot be created; with
// one, outputs that show no result memo do not read the destination back.
TEST_F(EngineTest, FifoDestinationNeverBlocks) {
  SetSource("-- \r\n%TAG%\r\n");
  settings.Destination = dir.File("fifo");
  ASSERT_EQ(::mkfifo(settings.Destination.c_str(), 0600), 0);
  EXPECT_FALSE(engine.WriteDestination("t"));
  EXPECT_EQ(outputs.calls, ReportCalls(kDestinationNotCreated));

  const int reader = ::open(settings.Destination.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  SilentOutputs silent;
  TaglineEngine quiet(settings, silent, clock);
  EXPECT_TRUE(quiet.WriteDestination("t"));
  char buffer[64] = {};
  const ssize_t got = ::read(reader, buffer, sizeof buffer);
  ::close(reader);
  EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0), "-- \r\nt\r\n");
}

TEST_F(EngineTest, StreamThatIsTheSourceIsRefused) {
  SetSource("%TAG%\r\n");
  auto stream = OutputFile::OpenKeeping(settings.Source);
  ASSERT_TRUE(stream.has_value());
  EXPECT_FALSE(engine.WriteDestinationInto("t", *stream));
  stream->Close();
  EXPECT_EQ(outputs.calls, ReportCalls(kSameSourceAndDestination));
  EXPECT_EQ(ReadBytes(settings.Source), "%TAG%\r\n");
}

TEST_F(EngineTest, WriteErrorRaisesIoErrorAndClosesEveryFile) {
  SetSource("%TAG%\r\n");
  settings.Destination = "/dev/full";
  outputs.lastTagline = "before";
  const int before = testing::OpenDescriptorCount();
  try {
    engine.WriteDestination("t");
    FAIL() << "no error raised";
  } catch (const IoError& error) {
    EXPECT_STREQ(error.what(), "Write error on /dev/full: No space left on device");
  }
  EXPECT_EQ(testing::OpenDescriptorCount(), before);
  EXPECT_EQ(outputs.lastTagline, "before");
}

// A destination of its own is replaced whole (see full_disk_test.cpp); every other name the
// file has, its owner, its permission bits and a descriptor open on it must see the result.
TEST_F(EngineTest, DestinationKeepsItsLinksOwnerModeAndOpenDescriptors) {
  SetSource("-- \r\n%TAG%\r\n");
  const std::string expected = "-- \r\nt\r\n";
  const std::string file = dir.File("destination.txt");
  struct Case {
    const char* name;
    std::function<std::string()> prepare;  // returns the destination name to use
    std::vector<std::string> alsoHolding;  // other names that must read the result
  };
  int held = -1;
  const Case cases[] = {
      {"permission bits",
       [&] {
         ::chmod(file.c_str(), 0640);
         return file;
       },
       {}},
      {"symbolic link",
       [&] {
         std::filesystem::create_symlink("destination.txt", dir.File("link.txt"));
         return dir.File("link.txt");
       },
       {file}},
      {"hard link",
       [&] {
         std::filesystem::create_hard_link(file, dir.File("second-name.txt"));
         return file;
       },
       {dir.File("second-name.txt")}},
      {"another owner",
       [&] {
         if (::geteuid() == 0) {
           EXPECT_EQ(::chown(file.c_str(), 65534, 65534), 0);
         }
         return file;
       },
       {}},
      {"descriptor name",
       [&] {
         held = ::open(file.c_str(), O_RDONLY);
         return "/proc/self/fd/" + std::to_string(held);
       },
       {file}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(file, "previous destination");
    settings.Destination = c.prepare();
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    ASSERT_TRUE(engine.WriteDestination("t"));
    EXPECT_EQ(ReadBytes(settings.Destination), expected);
    for (const std::string& name : c.alsoHolding) EXPECT_EQ(ReadBytes(name), expected);
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    if (held >= 0) {
      char buffer[64] = {};
      const ssize_t got = ::pread(held, buffer, sizeof buffer, 0);
      EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0), expected);
      ::close(std::exchange(held, -1));
    }
    for (const char* extra : {"link.txt", "second-name.txt"})
      std::filesystem::remove(dir.File(extra));
    // Each case starts from a file of this user's own, so each rule is tried alone.
    ::chmod(file.c_str(), 0644);
    EXPECT_EQ(::chown(file.c_str(), ::geteuid(), ::getegid()), 0);
  }
}

TEST_F(EngineTest, ReadSourcefileFillsTheMemoOrLeavesItEmpty) {
  const struct {
    const char* name;
    bool exists;
    std::string bytes;
    Strings memo;
  } cases[] = {
      {"lines with empty ones", true, "a\r\n\r\n%TAG%\rb", {"a", "", "%TAG%", "b"}},
      {"empty file", true, "", {}},
      {"missing file", false, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings.Source = dir.File(std::string(c.name) + ".txt");
    if (c.exists) WriteBytes(settings.Source, c.bytes);
    outputs.sourceMemo = {"unsaved"};
    outputs.calls.clear();
    engine.ReadSourcefile();
    EXPECT_EQ(outputs.sourceMemo, c.memo);
    EXPECT_EQ(outputs.calls.front(), "ClearSourceMemo");
    EXPECT_EQ(outputs.lastTagline, "");  // nothing is reported
  }
  settings.Source.clear();
  outputs.sourceMemo = {"unsaved"};
  outputs.calls.clear();
  engine.ReadSourcefile();
  EXPECT_EQ(outputs.calls, Strings{"ClearSourceMemo"});
}

}  // namespace
}  // namespace quillop
