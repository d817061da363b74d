// The pick memory in its state file: a missing or damaged file is a fresh memory, overwritten
// whole; a failure never stops the change; and processes picking at the same time share one
// round.

#include "engine/pick_memory_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/test_files.h"
#include "files/unique_fd.h"

namespace quillop {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Two samples with different stamps are both valid memories and differ in that field alone, so a
// test can tell the stored memory from the one the change puts in its place.
PickMemory Sample(std::uint64_t stamp) {
  PickMemory memory;
  memory.stamp = stamp;
  memory.count = 70;
  memory.last = 3;
  memory.lastText = TextHash("three");
  // Bit k - 1 stands for tagline k, so 0b100 marks tagline 3, in keeping with last. A count of 70
  // needs (70 + 63) / 64 = 2 words, even with the second one empty.
  memory.used = {0b100, 0};
  return memory;
}

TEST(WithPickMemoryTest, MissingOrDamagedFileGivesAFreshMemory) {
  const std::string stored = EncodePickMemory(Sample(1));
  const struct {
    const char* name;
    std::optional<std::string> bytes;
    PickMemory seen;
  } cases[] = {
      {"missing", std::nullopt, PickMemory{}},
      {"empty", "", PickMemory{}},
      {"not a state file", std::string(4000, 'x'), PickMemory{}},
      {"cut short", stored.substr(0, stored.size() - 1), PickMemory{}},
      {"stored", stored, Sample(1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("quillop.state");
    if (c.bytes) WriteBytes(path, *c.bytes);
    std::vector<PickMemory> seen;
    const std::optional<IoError> failure = WithPickMemory(path, [&](PickMemory& memory) {
      seen.push_back(memory);
      memory = Sample(2);
    });
    EXPECT_FALSE(failure) << failure->what();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], c.seen);
    // Compared byte for byte: a tail left over from the 4000 bytes of the longer old file would
    // show here.
    EXPECT_EQ(ReadBytes(path), EncodePickMemory(Sample(2)));
  }
}

TEST(WithPickMemoryTest, FileThatCannotBeWrittenStillRunsTheChange) {
  TempDir dir;
  // A regular file stands where the path needs a folder, so opening fails whoever runs the test;
  // permissions alone would not stop root.
  WriteBytes(dir.File("file"), "");
  int changes = 0;
  const std::optional<IoError> failure =
      WithPickMemory(dir.File("file/quillop.state"), [&](PickMemory& memory) {
        ++changes;
        EXPECT_EQ(memory, PickMemory{});
      });
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(failure);
}

constexpr int kProcesses = 8;
// A multiple of kProcesses keeps the division below exact: 56 taglines, 2 * 56 / 8 = 14 picks
// each, 112 together.
constexpr std::uint64_t kCount = 7 * kProcesses;
constexpr std::uint64_t kRounds = 2;
constexpr std::uint64_t kPicksEach = kRounds * kCount / kProcesses;

std::string TaglineText(std::uint64_t k) { return "tagline " + std::to_string(k); }

// Picks kPicksEach taglines, each noted in the log while the memory is held, so that the log
// has the picks of all processes in the order they were made. Exits 0 when all went through.
pid_t StartPicker(const std::string& state, const std::string& log, int startPipe, int number) {
  // The parent gets the child's pid, or -1 on failure, and returns at once. The child does not
  // return: it leaves through _exit, which skips the exit handlers it inherited from the test
  // program.
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::alarm(60);  // a picker that waits forever fails the test rather than hanging it
  char go = 0;
  if (::read(startPipe, &go, 1) != 1) ::_exit(2);
  // O_APPEND puts each write at the current end of the log. Without it the pickers, each with a
  // file offset of its own, would overwrite one another's lines.
  const UniqueFd logFd(::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
  if (!logFd.valid()) ::_exit(3);
  std::uint64_t seed = static_cast<std::uint64_t>(number) * 0x9e3779b97f4a7c15 + 1;
  const auto draw = [&seed](std::uint64_t bound) {
    // The low bits of such a generator repeat after short periods, so they are shifted out before
    // the remainder is taken.
    seed = seed * 6364136223846793005 + 1442695040888963407;
    return (seed >> 11) % bound;
  };
  const auto textHashOf = [](std::uint64_t k) { return TextHash(TaglineText(k)); };
  for (std::uint64_t i = 0; i < kPicksEach; ++i) {
    // Carries the result of the log write out of the change, since the returned failure tells only
    // about the memory file.
    bool noted = true;
    const std::optional<IoError> failure = WithPickMemory(state, [&](PickMemory& memory) {
      const std::uint64_t pick =
          NextPick(PickOrder::kShuffle, memory, 1234, kCount, draw, textHashOf);
      memory.lastText = textHashOf(pick);
      const std::string line = std::to_string(pick) + "\n";
      noted = ::write(logFd.get(), line.data(), line.size()) == static_cast<ssize_t>(line.size());
    });
    if (failure || !noted) ::_exit(1);
  }
  ::_exit(0);
}

TEST(WithPickMemoryTest, ConcurrentPickersShareOneRound) {
  TempDir dir;
  const std::string state = dir.File("state/quillop.state");
  const std::string log = dir.File("log");
  // The pickers open the log without O_CREAT, so it has to exist before they start.
  WriteBytes(log, "");
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  std::vector<pid_t> pickers;
  for (int number = 0; number < kProcesses; ++number) {
    const pid_t pid = StartPicker(state, log, start[0], number);
    ASSERT_GT(pid, 0);
    pickers.push_back(pid);
  }
  // One byte for each picker, written only after the last fork, so that they start together and
  // compete for the memory.
  const std::string go(kProcesses, 'g');
  ASSERT_EQ(::write(start[1], go.data(), go.size()), static_cast<ssize_t>(go.size()));
  ::close(start[0]);
  ::close(start[1]);
  for (const pid_t picker : pickers) {
    int status = 0;
    ASSERT_EQ(::waitpid(picker, &status, 0), picker);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "picker " << picker;
  }

  std::vector<std::uint64_t> picks;
  std::istringstream lines(ReadBytes(log));
  for (std::uint64_t pick = 0; lines >> pick;) picks.push_back(pick);
  ASSERT_EQ(picks.size(), kRounds * kCount);
  std::vector<std::uint64_t> all(kCount);
  std::iota(all.begin(), all.end(), 1);
  for (std::uint64_t round = 0; round < kRounds; ++round) {
    // The log is in pick order, so positions 0 to 55 are the first round and 56 to 111 the second,
    // whichever process made each pick.
    const auto begin = picks.begin() + static_cast<std::ptrdiff_t>(round * kCount);
    std::vector<std::uint64_t> inRound(begin, begin + static_cast<std::ptrdiff_t>(kCount));
    std::sort(inRound.begin(), inRound.end());
    EXPECT_EQ(inRound, all) << "round " << round;
  }
  // Runs over the whole log, so it also compares the last pick of round 0 with the first of round
  // 1.
  EXPECT_EQ(std::adjacent_find(picks.begin(), picks.end()), picks.end());
}

}  // namespace
}  // namespace quillop
