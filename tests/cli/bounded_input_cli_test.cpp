// quillop-pick on inputs that may never end, and on the signals that end a session: each run
// ends within its deadline, with bounded memory and the reason on standard error.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli/run_process.h"
#include "common/endless_inputs.h"
#include "engine/test_files.h"

namespace quillop {
namespace {

using namespace std::chrono_literals;
using testing::BoundedRun;
using testing::ReadBytes;
using testing::RunProcessWithin;
using testing::TempDir;
using testing::TestFifo;
using testing::WriteBytes;
using Args = std::vector<std::string>;

const std::string kProgram = QUILLOP_PICK_PATH;
constexpr auto kDeadline = 30s;
// The program itself takes a few MB; a read of a stream holds at most 16 MiB of it. Under
// AddressSanitizer the buffers a stream's read outgrew stay in its quarantine and the shadow
// memory comes on top: an unbounded read still goes far past either bound.
#ifdef __SANITIZE_ADDRESS__
constexpr long kPeakKilobytes = 128 * 1024;
#else
constexpr long kPeakKilobytes = 96 * 1024;
#endif

std::string Repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// How reading the input ends: past the limit; at once, as an empty file; or at its first
// Ctrl-Z, which random bytes hold within a few hundred (nothing behind one is read).
enum class Ending { kTooLarge, kEmpty, kAtCtrlZ };

struct Input {
  const char* name;
  TestFifo::Writer writer;  // for a FIFO
  std::string chunk;        // what its writer writes again and again
  std::string device;       // else
  Ending ending;
};

const Input kInputs[] = {
    {"/dev/zero", {}, "", "/dev/zero", Ending::kTooLarge},
    {"/dev/urandom", {}, "", "/dev/urandom", Ending::kAtCtrlZ},
    {"FIFO with an endless writer of one long line", TestFifo::Writer::kEndless,
     std::string(4096, 'x'), "", Ending::kTooLarge},
    {"FIFO with an endless writer of taglines", TestFifo::Writer::kEndless,
     Repeated("a tagline\r\n", 400), "", Ending::kTooLarge},
    {"FIFO with no writer", TestFifo::Writer::kNoWriter, "", "", Ending::kEmpty},
};

struct Use {
  const char* what;
  std::function<Args(const std::string& input)> args;
  // What a run on the input with no writer prints; an endless input fails the same in all.
  int emptyExit;
  std::string emptyOut;
  std::string emptyErr;
};

const Use kUses[] = {
    {"count",
     [](const std::string& in) {
       return Args{"--tagfile", in, "--count"};
     },
     0, "0\n", ""},
    {"list",
     [](const std::string& in) {
       return Args{"--tagfile", in, "--list"};
     },
     0, "", ""},
    {"pick from it",
     [](const std::string& in) {
       return Args{"--tagfile", in, "--source", "s.txt", "--destination", "d.txt"};
     },
     1, "", "ERROR: File with taglines holds no tagline !\n"},
    {"pick with it as the template",
     [](const std::string& in) {
       return Args{"--source", in, "--destination", "d.txt", "--tagline", "given"};
     },
     // Read as empty: no place for the tagline, which is said.
     0, "", "quillop-pick: fifo: warning: no %TAG% in it; the signature gets no tagline\n"},
};

TEST(BoundedInputCliTest, InputsThatNeverEndFailWithTheReason) {
  for (const Input& input : kInputs) {
    for (const Use& use : kUses) {
      SCOPED_TRACE(std::string(input.name) + ": " + use.what);
      TempDir dir;
      WriteBytes(dir.File("s.txt"), "-- \r\n%TAG%\r\n");
      std::unique_ptr<TestFifo> fifo;
      std::string name = input.device;
      if (name.empty()) {
        fifo = std::make_unique<TestFifo>(dir.File("fifo"), input.writer, input.chunk);
        name = "fifo";
      }
      const BoundedRun run = RunProcessWithin(kProgram, use.args(name), dir.Path(), kDeadline);
      ASSERT_TRUE(run.ended) << "still running after " << kDeadline.count() << " s";
      EXPECT_LT(run.peakKilobytes, kPeakKilobytes);
      switch (input.ending) {
        case Ending::kTooLarge:
          EXPECT_EQ(run.exitStatus, 1);
          EXPECT_EQ(run.err, "Read error on " + name + ": File too large.\n");
          EXPECT_EQ(run.out, "");
          break;
        case Ending::kEmpty:
          EXPECT_EQ(run.exitStatus, use.emptyExit);
          EXPECT_EQ(run.err, use.emptyErr);
          EXPECT_EQ(run.out, use.emptyOut);
          break;
        case Ending::kAtCtrlZ:
          // Random taglines: a pick may find the file changed when it reads it again.
          EXPECT_TRUE(run.exitStatus == 0 || (run.exitStatus == 1 && !run.err.empty()))
              << run.exitStatus << " " << run.err;
          break;
      }
    }
  }
}

// Whether process pid has the file at path open.
bool HasOpen(pid_t pid, const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path fds = "/proc/" + std::to_string(pid) + "/fd";
  for (const auto& fd : std::filesystem::directory_iterator(fds, error)) {
    if (std::filesystem::read_symlink(fd.path(), error) == path) return true;
  }
  return false;
}

// Waiting for a FIFO whose writer never writes is a read that never ends by itself: each of
// the signals that end a session ends it, as that signal, and leaves the destination alone.
TEST(BoundedInputCliTest, SignalsEndAReadThatWaits) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    TempDir dir;
    WriteBytes(dir.File("s.txt"), "-- \r\n%TAG%\r\n");
    WriteBytes(dir.File("d.txt"), "previous destination");
    const TestFifo fifo(dir.File("fifo"), TestFifo::Writer::kStalled);
    const auto signalWhenReading = [&](pid_t pid) {
      const auto until = std::chrono::steady_clock::now() + kDeadline;
      while (!HasOpen(pid, fifo.Path()) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(10ms);
      }
      ::kill(pid, signal);
    };
    const BoundedRun run = RunProcessWithin(
        kProgram, {"--tagfile", "fifo", "--source", "s.txt", "--destination", "d.txt"}, dir.Path(),
        kDeadline, signalWhenReading);
    ASSERT_TRUE(run.ended) << "still running after " << kDeadline.count() << " s";
    EXPECT_EQ(run.signal, signal);
    EXPECT_EQ(ReadBytes(dir.File("d.txt")), "previous destination");
  }
}

}  // namespace
}  // namespace quillop
