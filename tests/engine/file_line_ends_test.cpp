// Each file chooses its line ends: LF alone when it holds no CR, CR and CR LF otherwise; the
// destination's lines end as the template's.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/line_end_cases.h"
#include "engine/engine_fixture.h"
#include "engine/line_reader.h"
#include "engine/tagline_file.h"

namespace quillop {
namespace {

using testing::EngineTest;
using testing::kSeedsOfThree;
using testing::ReadBytes;
using testing::ReadingCases;
using testing::WritingCases;

using Strings = std::vector<std::string>;

class FileLineEndsTest : public EngineTest {
 protected:
  void SetUp() override {
    SetSource("-- \n%TAG%\n");
    SetDestination();
  }

  // The taglines each seed picks, in order, from a file of three (or of one or none).
  Strings PickedTaglines(std::size_t count) {
    Strings picked;
    for (const std::uint32_t seed : kSeedsOfThree) {
      clock.Set(seed);
      const PickOutcome outcome = Pick();
      EXPECT_EQ(report.count, static_cast<std::int64_t>(count));
      if (outcome != PickOutcome::kWritten) continue;
      picked.push_back(report.written);
      EXPECT_EQ(ReadBytes(files.destination), "-- \n" + report.written + "\n");
      if (count == 1) break;
    }
    return picked;
  }
};

TEST_F(FileLineEndsTest, CountListAndPickFollowTheFile) {
  for (const auto& c : ReadingCases()) {
    SCOPED_TRACE(c.name);
    SetTagfile(c.bytes);
    EXPECT_EQ(CountTaglinesIn(files.tagfile), static_cast<std::int64_t>(c.taglines.size()));
    EXPECT_EQ(ReadTaglineList(files.tagfile, 100).entries, c.taglines);
    EXPECT_EQ(PickedTaglines(c.taglines.size()), c.taglines);
  }
}

TEST_F(FileLineEndsTest, DestinationEndsItsLinesAsTheTemplate) {
  for (const auto& c : WritingCases()) {
    SCOPED_TRACE(c.name);
    SetSource(c.source);
    ASSERT_TRUE(Write(c.tagline));
    EXPECT_EQ(ReadBytes(files.destination), c.destination);
  }
}

TEST_F(FileLineEndsTest, UnixOptionMakesEveryLfEndALine) {
  files.lineEnds = LineEnds::kLf;
  SetTagfile("one\r\ntwo\nthree\r\n");
  EXPECT_EQ(ReadTaglineList(files.tagfile, 100, LineEnds::kLf).entries,
            (Strings{"one", "two", "three"}));
  EXPECT_EQ(PickedTaglines(3), (Strings{"one", "two", "three"}));
  SetSource("-- \r\n%TAG%\r\n");
  ASSERT_TRUE(Write("a%LINE%b"));
  EXPECT_EQ(ReadBytes(files.destination), "-- \na\nb\n");
}

// A first CR far into the file: what was read by LF before it is read again by CR.
TEST_F(FileLineEndsTest, LateCrReadsTheFileAgainWithCrLineEnds) {
  const std::string bytes = "one\ntwo\nthree\nfour\r\nfive\r\n";
  const Strings taglines{"one\ntwo\nthree\nfour", "five"};
  SetTagfile(bytes);
  for (const std::size_t bufferSize : {std::size_t{1}, std::size_t{5}, std::size_t{64}}) {
    SCOPED_TRACE(bufferSize);
    {
      auto file = InputFile::Open(files.tagfile);
      LineReader reader(*file, bufferSize, LineEnds::kFile);
      EXPECT_EQ(CountTaglines(reader), 2);
      EXPECT_EQ(reader.Ends(), LineEnds::kCrLf);
    }
    {
      auto file = InputFile::Open(files.tagfile);
      LineReader reader(*file, bufferSize, LineEnds::kFile);
      Strings entries{"kept"};
      CollectTaglines(reader, 2, entries);
      EXPECT_EQ(entries, (Strings{"kept", taglines[0]}));
    }
    {
      auto file = InputFile::Open(files.tagfile);
      LineReader reader(*file, bufferSize, LineEnds::kFile);
      const TaglineIndex index = IndexTaglines(reader, file->Identity(), 4);
      EXPECT_EQ(index.count, 2);
      EXPECT_EQ(index.ends, LineEnds::kCrLf);
      auto again = InputFile::Open(files.tagfile);
      LineReader second(*again, bufferSize, index.ends);
      EXPECT_EQ(ReadTagline(second, 2, again->Identity(), index), "five");
    }
    {
      // The first tagline is whole before the CR shows; it is still not read by LF.
      auto file = InputFile::Open(files.tagfile);
      LineReader reader(*file, bufferSize, LineEnds::kFile);
      EXPECT_EQ(ReadTagline(reader, 1), taglines[0]);
    }
    {
      auto file = InputFile::Open(files.tagfile);
      LineReader reader(*file, bufferSize, LineEnds::kFile);
      reader.DecideLineEnds();
      EXPECT_EQ(reader.Ends(), LineEnds::kCrLf);
      std::string line;
      ASSERT_TRUE(reader.ReadLine(line));
      EXPECT_EQ(line, taglines[0]);
    }
  }
}

// A FIFO cannot be read twice: it is read ahead up to its first CR.
TEST_F(FileLineEndsTest, StreamIsReadOnceUpToItsFirstCr) {
  const struct {
    const char* name;
    std::string bytes;
    Strings taglines;
  } cases[] = {
      {"LF", std::string(70000, 'x') + "\nlast\n", {std::string(70000, 'x'), "last"}},
      {"late CR", std::string(70000, 'x') + "\nlast\r\n", {std::string(70000, 'x') + "\nlast"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string fifo = dir.File(std::string("fifo ") + c.name);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Held open before the reader comes, so that it never finds the FIFO without a writer.
    const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    std::thread feed([writer, &c] {
      std::string_view rest = c.bytes;
      while (!rest.empty()) {
        const ssize_t put = ::write(writer, rest.data(), rest.size());
        if (put <= 0) break;
        rest.remove_prefix(static_cast<std::size_t>(put));
      }
      ::close(writer);
    });
    const TaglineList list = ReadTaglineList(fifo, 100, LineEnds::kFile);
    feed.join();
    EXPECT_EQ(list.entries, c.taglines);
  }
}

}  // namespace
}  // namespace quillop
