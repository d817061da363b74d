// The destination writer: what it writes, what it refuses, and what it reports.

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

namespace quillop {
namespace {

using testing::EngineTest;
using testing::ReadBytes;
using testing::WriteBytes;

using Strings = std::vector<std::string>;

TEST_F(EngineTest, TemplateLinesAreReportedAsRead) {
  // The CRs make CR or CR LF the line end here, so the lone LF stays inside the first line.
  SetSource("a\nb %TAG%\r\n\r\n%line%");
  SetDestination();
  ASSERT_TRUE(Write("T"));
  // Of the four line breaks after T, the first two end lines one and two, the third is what %line%
  // turns into, and the last ends the final line, which had no break in the source.
  EXPECT_EQ(ReadBytes(files.destination), "a\nb T\r\n\r\n\r\n\r\n");
  EXPECT_EQ(report.templateLines, (Strings{"a\nb %TAG%", "", "%line%"}));
}

TEST_F(EngineTest, EmptySourceGivesEmptyDestination) {
  SetSource("");
  SetDestination();
  WriteBytes(files.destination, "old");
  ASSERT_TRUE(Write("the tagline"));
  EXPECT_EQ(ReadBytes(files.destination), "");
  // An empty template is still a success, and the tagline is reported as written although there
  // was no %TAG% to put it in.
  EXPECT_EQ(report.calls, (Strings{"TemplateStarted", "Written: the tagline"}));
}

TEST_F(EngineTest, DestinationThatCannotBeCreatedLeavesSourceUnread) {
  SetSource("line\r\n");
  SetDestination("no-such-folder/destination.txt");
  EXPECT_FALSE(Write("t"));
  EXPECT_EQ(report.calls, FailedCalls(kDestinationNotCreated));
}

// The template is checked before the destination is touched: a signature is never lost to a
// template that went missing.
TEST_F(EngineTest, MissingSourceLeavesDestinationAsItWasUntilSourceIsBack) {
  // The name is set by hand and no file is written under it, so the template is missing while its
  // name is not empty.
  files.source = dir.File("source.txt");
  SetDestination();
  WriteBytes(files.destination, "previous destination");
  const int before = testing::OpenDescriptorCount();
  EXPECT_FALSE(Write("t"));
  EXPECT_EQ(report.calls, FailedCalls(kSourceNotOpened));
  EXPECT_EQ(ReadBytes(files.destination), "previous destination");
  EXPECT_EQ(testing::OpenDescriptorCount(), before);
  // A name containing ".quillop-" would be a leftover of the failed write.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    EXPECT_EQ(entry.path().filename().string().find(".quillop-"), std::string::npos);
  }

  // The same engine and names work once the template exists, so the failure leaves no state behind
  // that blocks a later write.
  WriteBytes(files.source, "%TAG%\r\n");
  EXPECT_TRUE(Write("t"));
  EXPECT_EQ(ReadBytes(files.destination), "t\r\n");
}

// With both names empty the destination's message is the one reported, as the last row shows.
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
    // Written anew in each round, since a round without a source clears the name.
    SetSource("%TAG%\r\n");
    if (!c.source) files.source.clear();
    files.destination = c.destination ? destinationPath : std::string();
    report.Clear();
    EXPECT_FALSE(Write("t"));
    EXPECT_EQ(report.calls, FailedCalls(c.message));
    EXPECT_EQ(ReadBytes(destinationPath), "previous destination");
    // Read through the folder, because files.source may be empty by now.
    EXPECT_EQ(ReadBytes(dir.File("source.txt")), "%TAG%\r\n");
  }
}

TEST_F(EngineTest, SameFileUnderAnyNameIsNeverEmptied) {
  const std::string source = "-- \r\n%TAG%\r\n";
  SetSource(source);
  // The folder must exist for "sub/../source.txt" to resolve.
  std::filesystem::create_directory(dir.Path() / "sub");
  std::filesystem::create_symlink(files.source, dir.Path() / "symlink.txt");
  std::filesystem::create_hard_link(files.source, dir.Path() / "hardlink.txt");
  // Comparing the names as text would catch just the first of these. Resolving paths would still
  // miss the hard link, which is a full name of its own for the same file, so the identity of the
  // file has to decide.
  const std::string names[] = {
      files.source,
      dir.File("sub/../source.txt"),
      dir.File("symlink.txt"),
      dir.File("hardlink.txt"),
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    files.destination = name;
    report.Clear();
    EXPECT_FALSE(Write("t"));
    // Refused before the template is read: no template line is reported.
    EXPECT_EQ(report.calls, FailedCalls(kSameSourceAndDestination));
    EXPECT_EQ(ReadBytes(files.source), source);
  }
}

TEST_F(EngineTest, TaglineFileIsNeverUsedAsDestination) {
  const std::string taglines = "one\r\ntwo\r\n";
  SetTagfile(taglines);
  SetSource("-- \r\n%TAG%\r\n");
  std::filesystem::create_symlink(files.tagfile, dir.Path() / "tag-link.txt");
  for (const std::string& name : {files.tagfile, dir.File("tag-link.txt")}) {
    SCOPED_TRACE(name);
    files.destination = name;
    report.Clear();
    EXPECT_FALSE(Write("t"));
    EXPECT_EQ(report.calls, FailedCalls(kDestinationIsTagfile));
    // A pick with this destination has to fail as well, and the taglines are read back only after
    // both attempts.
    EXPECT_EQ(Pick(), PickOutcome::kFailed);
    EXPECT_EQ(ReadBytes(files.tagfile), taglines);
  }
}

// A FIFO never hangs a pick: with no reader it is a destination that cannot be created; with
// one, the template goes into it.
TEST_F(EngineTest, FifoDestinationNeverBlocks) {
  SetSource("-- \r\n%TAG%\r\n");
  files.destination = dir.File("fifo");
  ASSERT_EQ(::mkfifo(files.destination.c_str(), 0600), 0);
  // Opening a FIFO for writing normally waits until a reader appears; no reader exists yet, so a
  // blocking open would hang the test here.
  EXPECT_FALSE(Write("t"));
  EXPECT_EQ(report.calls, FailedCalls(kDestinationNotCreated));

  // O_NONBLOCK lets the read end open before there is a writer; without it this call would wait
  // for one that this same thread has yet to start.
  const int reader = ::open(files.destination.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(Write("t"));
  char buffer[64] = {};
  // The reader stays open across the write, so the bytes wait in the pipe even after the writer
  // has closed its end.
  const ssize_t got = ::read(reader, buffer, sizeof buffer);
  ::close(reader);
  // A failed read gives -1, which as a size would be huge; it counts as 0 bytes, so the comparison
  // fails plainly.
  EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0), "-- \r\nt\r\n");
}

TEST_F(EngineTest, StreamThatIsTheSourceIsRefused) {
  SetSource("%TAG%\r\n");
  // Opened without O_TRUNC, so the test does not empty the source itself before the engine can
  // refuse it.
  const int fd = ::open(files.source.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  OutputFile stream = OutputFile::ForDescriptor(fd, files.source);
  // The output goes to the given stream here; this test sets no destination name.
  EXPECT_FALSE(engine.WriteDestination(files, "t", report, &stream));
  ::close(fd);
  EXPECT_EQ(report.calls, FailedCalls(kSameSourceAndDestination));
  EXPECT_EQ(ReadBytes(files.source), "%TAG%\r\n");
}

TEST_F(EngineTest, WriteErrorRaisesIoErrorAndClosesEveryFile) {
  SetSource("%TAG%\r\n");
  // This device opens normally and refuses each write with "no space left", so the failure comes
  // after the opening and is raised as an exception, where a refused destination gives false.
  files.destination = "/dev/full";
  const int before = testing::OpenDescriptorCount();
  try {
    Write("t");
    FAIL() << "no error raised";
  } catch (const IoError& error) {
    EXPECT_STREQ(error.what(), "Write error on /dev/full: No space left on device");
  }
  EXPECT_EQ(testing::OpenDescriptorCount(), before);
  // The tagline must not be reported as written when its bytes never arrived.
  EXPECT_EQ(report.written, "");
}

// A destination of its own is replaced whole (see full_disk_test.cpp); every other name the
// file has, its owner, its permission bits and a descriptor open on it must see the result.
TEST_F(EngineTest, DestinationKeepsItsLinksOwnerModeAndOpenDescriptors) {
  SetSource("-- \r\n%TAG%\r\n");
  const std::string expected = "-- \r\nt\r\n";
  const std::string file = dir.File("destination.txt");
  struct Case {
    const char* name;
    // Runs after the old content is written, so that links, mode and owner apply to a file that
    // already exists.
    std::function<std::string()> prepare;  // returns the destination name to use
    std::vector<std::string> alsoHolding;  // other names that must read the result
  };
  // Shared by reference with the last case, which opens it; -1 means that no descriptor is held
  // and the check through it is skipped.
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
         // The link's target is relative and is looked up from the link's own folder, which is
         // also that of destination.txt.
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
         // Giving a file to another user takes root; for anyone else this case is a plain write
         // that must keep the current owner.
         if (::geteuid() == 0) {
           EXPECT_EQ(::chown(file.c_str(), 65534, 65534), 0);
         }
         return file;
       },
       {}},
      {"descriptor name",
       [&] {
         held = ::open(file.c_str(), O_RDONLY);
         // This name leads to the open file only while the descriptor is open, so it is closed
         // after the destination has been read back.
         return "/proc/self/fd/" + std::to_string(held);
       },
       {file}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(file, "previous destination");
    files.destination = c.prepare();
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    ASSERT_TRUE(Write("t"));
    EXPECT_EQ(ReadBytes(files.destination), expected);
    for (const std::string& name : c.alsoHolding) EXPECT_EQ(ReadBytes(name), expected);
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    if (held >= 0) {
      char buffer[64] = {};
      // The descriptor was opened before the write and stays tied to that file. Had a new file
      // taken over the name, this would still read "previous destination". Reading at offset 0
      // does not depend on the descriptor's position.
      const ssize_t got = ::pread(held, buffer, sizeof buffer, 0);
      EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0), expected);
      ::close(std::exchange(held, -1));
    }
    // Removing a name that does not exist is no error, so each round can clear both, whichever
    // case made one.
    for (const char* extra : {"link.txt", "second-name.txt"})
      std::filesystem::remove(dir.File(extra));
    // Each case starts from a file of this user's own, so each rule is tried alone.
    ::chmod(file.c_str(), 0644);
    EXPECT_EQ(::chown(file.c_str(), ::geteuid(), ::getegid()), 0);
  }
}

TEST_F(EngineTest, ReadTemplateLinesGivesTheLinesOrSaysTheFileDidNotOpen) {
  const struct {
    const char* name;
    bool exists;
    std::string bytes;
    Strings lines;
    // Rows that leave this out expect LF. One CR anywhere changes the rule for the whole file:
    // "a\nb\r" is a single line, "a\nb", with CR LF as its line end.
    LineEnds ends = LineEnds::kLf;  // as told; what it holds before when the file is missing
  } cases[] = {
      {"lines with empty ones",
       true,
       "a\r\n\r\n%TAG%\rb",
       {"a", "", "%TAG%", "b"},
       LineEnds::kCrLf},
      {"LF lines", true, "a\n\n%TAG%\nb", {"a", "", "%TAG%", "b"}},
      {"LF lines and a CR", true, "a\nb\r", {"a\nb"}, LineEnds::kCrLf},
      {"empty file", true, "", {}},
      {"missing file", false, "", {}},
      {"", false, "", {}},  // no name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty case name stays an empty path and does not become ".txt".
    const std::string name = *c.name ? dir.File(std::string(c.name) + ".txt") : std::string();
    if (c.exists) WriteBytes(name, c.bytes);
    Strings lines;
    // Starts at a value that no row expects when the file exists, so a call that forgot to set it
    // would show; for a missing file it starts at LF and must stay so.
    LineEnds ends = c.exists ? LineEnds::kFile : LineEnds::kLf;
    // The empty and the missing file both give no lines; the returned value is what tells them
    // apart.
    EXPECT_EQ(ReadTemplateLines(
                  name, [&](const std::string& line) { lines.push_back(line); }, {}, &ends),
              c.exists);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(ends, c.ends);
  }
}

}  // namespace
}  // namespace quillop
