// Inputs that are no regular files and may never end (/dev/zero, /dev/urandom, FIFOs): every
// reading of the engine ends, with a read error past the stream limit; and the step calls
// through which a caller keeps its window alive or ends a long read.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/endless_inputs.h"
#include "engine/engine_fixture.h"
#include "engine/line_reader.h"
#include "engine/tagline_file.h"
#include "files/input_file.h"

namespace quillop {
namespace {

using namespace std::chrono_literals;
using testing::DeadlineGuard;
using testing::EngineTest;
using testing::ReadBytes;
using testing::TestFifo;
using testing::WriteBytes;

constexpr std::uint64_t kLimit = 64 * 1024;
constexpr auto kDeadline = 20s;

ReadBounds Limited(std::uint64_t limit) {
  ReadBounds bounds;
  bounds.streamLimit = limit;
  return bounds;
}

ReadBounds Stepping(std::uint64_t stepBytes, std::function<void()> atEachStep) {
  ReadBounds bounds;
  bounds.stepBytes = stepBytes;
  bounds.atEachStep = std::move(atEachStep);
  return bounds;
}

std::string TooLarge(const std::string& path) {
  return "Read error on " + path + ": File too large";
}

// The message of the IoError that call raises, or "" when it raises none.
std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const IoError& error) {
    return error.what();
  }
  return "";
}

// How reading the input ends: past the limit; at once, as an empty file; or at its first
// Ctrl-Z, which random bytes hold within a few hundred (nothing behind one is read).
enum class Ending { kTooLarge, kEmpty, kAtCtrlZ };

struct Input {
  const char* name;
  std::function<std::unique_ptr<TestFifo>(const std::string& folder)> make;  // null: a device
  std::string device;
  Ending ending;
};

const Input kInputs[] = {
    {"/dev/zero", nullptr, "/dev/zero", Ending::kTooLarge},
    {"/dev/urandom", nullptr, "/dev/urandom", Ending::kAtCtrlZ},
    {"FIFO with an endless writer of one long line",
     [](const std::string& folder) {
       return std::make_unique<TestFifo>(folder + "/fifo", TestFifo::Writer::kEndless);
     },
     "", Ending::kTooLarge},
    {"FIFO with an endless writer of taglines",
     [](const std::string& folder) {
       return std::make_unique<TestFifo>(folder + "/fifo", TestFifo::Writer::kEndless,
                                         "a tagline\r\n");
     },
     "", Ending::kTooLarge},
    {"FIFO with no writer",
     [](const std::string& folder) {
       return std::make_unique<TestFifo>(folder + "/fifo", TestFifo::Writer::kNoWriter);
     },
     "", Ending::kEmpty},
};

class BoundedInputTest : public EngineTest {
 protected:
  ReadBounds bounds = Limited(kLimit);
  TaglineEngine boundedEngine{clock, bounds};

  // The input's name; fifo keeps a FIFO and its writer alive.
  std::string Open(const Input& input, std::unique_ptr<TestFifo>& fifo) {
    if (!input.make) return input.device;
    fifo = input.make(dir.Path().string());
    return fifo->Path();
  }
};

TEST_F(BoundedInputTest, TaglineFileThatNeverEndsFailsPastTheLimit) {
  SetSource("-- \r\n%TAG%\r\n");
  SetDestination();
  // Each use tells its result, and what it is for an empty file.
  const struct {
    const char* what;
    std::function<std::string(const std::string&)> call;
    std::string empty;
  } uses[] = {
      {"count",
       [&](const std::string& name) {
         return std::to_string(*CountTaglinesIn(name, LineEnds::kCrLf, bounds));
       },
       "0"},
      {"list",
       [&](const std::string& name) {
         TaglineList list = ReadTaglineList(name, kTaglineListCap, LineEnds::kCrLf, bounds);
         EXPECT_TRUE(list.opened);
         // What a list holds is bounded by what the limit lets through.
         std::uint64_t held = 0;
         for (const std::string& entry : list.entries) held += entry.size();
         EXPECT_LE(held, kLimit);
         if (list.error) throw *list.error;
         return std::to_string(list.entries.size());
       },
       "0"},
      {"pick",
       [&](const std::string& name) {
         files.tagfile = name;
         const PickOutcome outcome = boundedEngine.PickTagline(files, report);
         return std::string(outcome == PickOutcome::kNoTaglines ? "no taglines" : "other");
       },
       "no taglines"},
  };
  for (const Input& input : kInputs) {
    for (const auto& use : uses) {
      SCOPED_TRACE(std::string(input.name) + ": " + use.what);
      std::unique_ptr<TestFifo> fifo;
      const std::string name = Open(input, fifo);
      WriteBytes(files.destination, "previous destination");
      std::string result;
      {
        const DeadlineGuard guard(std::string(input.name) + ": " + use.what, kDeadline);
        const std::string error = ErrorOf([&] { result = use.call(name); });
        EXPECT_EQ(error, input.ending == Ending::kTooLarge ? TooLarge(name) : "");
      }
      if (input.ending == Ending::kEmpty) {
        EXPECT_EQ(result, use.empty);
      }
      if (input.ending != Ending::kAtCtrlZ) {
        EXPECT_EQ(ReadBytes(files.destination), "previous destination");
      }
    }
  }
}

TEST_F(BoundedInputTest, TemplateThatNeverEndsFailsPastTheLimit) {
  SetDestination();
  for (const Input& input : kInputs) {
    SCOPED_TRACE(input.name);
    std::unique_ptr<TestFifo> fifo;
    files.source = Open(input, fifo);
    const DeadlineGuard guard(std::string(input.name) + ": template", kDeadline);
    const std::string error =
        ErrorOf([&] { EXPECT_TRUE(boundedEngine.WriteDestination(files, "given", report)); });
    EXPECT_EQ(error, input.ending == Ending::kTooLarge ? TooLarge(files.source) : "");
    if (input.ending == Ending::kEmpty) {
      EXPECT_EQ(ReadBytes(files.destination), "");
    }
  }
}

// A stream that holds exactly the limit reads whole; one byte more is an error. A stream
// without a CR is held whole while its line ends are not known, and bounded the same.
TEST_F(BoundedInputTest, StreamLimitIsTheLastByteThatReads) {
  const struct {
    std::size_t bytes;
    bool fits;
    LineEnds ends;
  } cases[] = {{0, true, LineEnds::kCrLf},           {kLimit, true, LineEnds::kCrLf},
               {kLimit + 1, false, LineEnds::kCrLf}, {0, true, LineEnds::kFile},
               {kLimit, true, LineEnds::kFile},      {kLimit + 1, false, LineEnds::kFile}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    SCOPED_TRACE(c.ends == LineEnds::kFile ? "as the file says" : "CR LF");
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::fcntl(ends[1], F_SETPIPE_SZ, 2 * kLimit), static_cast<int>(2 * kLimit));
    const std::string bytes = std::string(c.bytes, 'x');
    ASSERT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(ends[1]);
    const std::string name = "/proc/self/fd/" + std::to_string(ends[0]);
    const std::string error = ErrorOf([&] {
      const TaglineList list = ReadTaglineList(name, kTaglineListCap, c.ends, bounds);
      if (list.error) throw *list.error;
      EXPECT_EQ(list.entries.size(), c.bytes == 0 ? 0u : 1u);
    });
    ::close(ends[0]);
    EXPECT_EQ(error, c.fits ? "" : TooLarge(name));
  }
}

struct Stop {};

// A read calls atEachStep once stepBytes have gone by (a read of the line reader's buffer at a
// time) and while a stream keeps it waiting; what the call throws ends the read and reaches
// the caller as it is.
TEST_F(BoundedInputTest, StepsComeDuringLongReadsAndLongWaits) {
  SetTagfile(NumberedLines(100000));  // about 1.3 MB: several reads of the buffer
  constexpr std::uint64_t kStep = 64 * 1024;
  int steps = 0;
  const ReadBounds counting = Stepping(kStep, [&steps] { ++steps; });
  EXPECT_EQ(CountTaglinesIn(files.tagfile, LineEnds::kCrLf, counting), 100000);
  // Never more than stepBytes and one buffer between two steps.
  const auto size = ReadBytes(files.tagfile).size();
  EXPECT_GE(static_cast<std::uint64_t>(steps), size / (kStep + LineReader::kDefaultBufferSize));

  // A writer that never writes: only the steps can end the wait.
  TestFifo stalled(dir.File("stalled"), TestFifo::Writer::kStalled);
  int waits = 0;
  const ReadBounds stopping = Stepping(ReadBounds::kStepBytes, [&waits] {
    if (++waits == 3) throw Stop{};
  });
  const DeadlineGuard guard("a read of a stalled FIFO", kDeadline);
  EXPECT_THROW(CountTaglinesIn(stalled.Path(), LineEnds::kCrLf, stopping), Stop);
  EXPECT_EQ(waits, 3);
}

// A pick that a step ends writes nothing: the destination keeps its text and no new file is
// left beside it, wherever the pick stood (counting first, reading the template last).
TEST_F(BoundedInputTest, PickEndedByAStepKeepsTheDestination) {
  SetTagfile(NumberedLines(100000));
  SetSource(std::string(600 * 1024, 's') + "\r\n%TAG%\r\n");
  SetDestination();
  clock.Set(0);
  int steps = 0;
  const ReadBounds stepping = Stepping(1, [&steps] { ++steps; });
  ASSERT_EQ(TaglineEngine(clock, stepping).PickTagline(files, report), PickOutcome::kWritten);
  const int all = steps;
  ASSERT_GE(all, 3);
  for (const int stopAt : {1, all / 2, all}) {
    SCOPED_TRACE(stopAt);
    WriteBytes(files.destination, "previous destination");
    steps = 0;
    const TaglineEngine stopped(clock, Stepping(1, [&] {
                                  if (++steps == stopAt) throw Stop{};
                                }));
    EXPECT_THROW(stopped.PickTagline(files, report), Stop);
    EXPECT_EQ(ReadBytes(files.destination), "previous destination");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      ++entries;
    }
    EXPECT_EQ(entries, 3);  // the tagline file, the template, the destination
  }
}

}  // namespace
}  // namespace quillop
