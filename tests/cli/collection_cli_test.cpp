// quillop-pick on tagline collections, run as a real process: folders and fortune files counted,
// listed and picked from within limits, and the pick orders that remember across runs.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/run_process.h"
#include "engine/test_files.h"

namespace quillop {
namespace {

using testing::ReadBytes;
using testing::RunProcess;
using testing::TempDir;
using testing::WriteBytes;

using Args = std::vector<std::string>;
using Strings = std::vector<std::string>;

// Runs the pick program as a child process on small collections built in a temporary folder, and
// compares exit status, standard output and standard error exactly. The table test checks counts,
// lists and limited picks, with files and limits chosen so that no outcome depends on chance. The
// two order tests start the program repeatedly with the same settings path, because that path is
// what links one run to the next.
const std::string kProgram = QUILLOP_PICK_PATH;

class CollectionCliTest : public ::testing::Test {
 protected:
  TempDir dir;

  // The folder holds four taglines: a1 and a2 from a.txt, and a two-line b1 and a one-line b2 from
  // b. The expected counts and lists depend on these exact bytes.
  void SetUp() override {
    std::filesystem::create_directory(dir.File("box"));
    WriteBytes(dir.File("box/a.txt"), "a1\na2\n");
    WriteBytes(dir.File("box/b"), "b1\nb1 again\n%\nb2\n%\n");
    // The target is relative to the link's own folder, so it is "b" and not "box/b". Read as a
    // second file, it would raise the count from 4 to 6.
    std::filesystem::create_symlink("b", dir.File("box/b.u8"));
    // Must stay out of every count and list of the folder.
    WriteBytes(dir.File("box/.hidden"), "hidden\n");
    // The first cookie has three lines, the middle one empty, and 7 + 0 + 7 = 14 characters
    // without its breaks. The second has one line of 27. So --max-lines=1 leaves only the second,
    // --max-length=14 only the first, and --max-length=5 neither.
    WriteBytes(dir.File("cookies"), "  first\n\n  third\n%\na much longer second cookie\n%\n");
    WriteBytes(dir.File("s.txt"), "-- \r\n%TAG%\r\n");
  }

  // Runs in the temporary folder, so the relative names in the arguments resolve there.
  testing::ProcessResult Run(const Args& args) { return RunProcess(kProgram, args, dir.Path()); }
};

TEST_F(CollectionCliTest, CountListAndPickOverCollections) {
  const struct {
    const char* name;
    Args args;
    int exitStatus;
    std::string out;
    std::string err;
  } cases[] = {
      {"count of a folder, the link counted once", {"--tagfile", "box", "--count"}, 0, "4\n", ""},
      {"count within a limit, of all",
       {"--tagfile", "box", "--count", "--max-lines=1"},
       0,
       "3 of 4\n",
       ""},
      {"count within both limits",
       {"--tagfile", "box", "--count", "--max-lines=1", "--max-length=2"},
       0,
       "3 of 4\n",
       ""},
      {"list of a folder", {"--tagfile", "box", "--list"}, 0, "a1\na2\nb1%LINE%b1 again\nb2\n", ""},
      {"list of a fortune file",
       {"--tagfile", "cookies", "--list"},
       0,
       "  first%LINE%%LINE%  third\na much longer second cookie\n",
       ""},
      {"fortune file read as lines",
       {"--tagfile", "cookies", "--format=lines", "--list"},
       0,
       "  first\n  third\n%\na much longer second cookie\n%\n",
       ""},
      {"fortune file counted as lines",
       {"--tagfile", "cookies", "--format=lines", "--count"},
       0,
       "5\n",
       ""},
      {"pick within a limit",
       {"--tagfile", "cookies", "--max-lines=1", "--source", "s.txt", "--destination", "-"},
       0,
       "-- \r\na much longer second cookie\r\n",
       ""},
      {"multi-line cookie written with its line breaks",
       {"--tagfile", "cookies", "--max-length=14", "--source", "s.txt", "--destination", "-"},
       0,
       "-- \r\n  first\r\n\r\n  third\r\n",
       ""},
      {"none within the length",
       {"--tagfile", "cookies", "--max-length=5", "--source", "s.txt", "--destination", "d.txt"},
       1,
       "",
       "ERROR: No tagline fits within 5 characters !\n"},
      {"none within both limits",
       {"--tagfile", "box", "--max-lines=1", "--max-length=1", "--source", "s.txt", "--destination",
        "d.txt"},
       1,
       "",
       "ERROR: No tagline fits within 1 lines and 1 characters !\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = Run(c.args);
    EXPECT_EQ(result.exitStatus, c.exitStatus);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    // Holds for every case: counts and lists write no file, "-" goes to standard output, and a
    // pick with nothing that fits must not create its destination.
    EXPECT_FALSE(std::filesystem::exists(dir.File("d.txt")));
  }
}

// The place in the sequence is kept beside the settings file, from one run to the next.
TEST_F(CollectionCliTest, SequenceGoesOnFromRunToRunAndWraps) {
  WriteBytes(dir.File("three.txt"), "one\ntwo\nthree\n");
  WriteBytes(dir.File("seq.ini"),
             "[Options]\nTagfile=three.txt\nSource=s.txt\nDestination=d.txt\n");
  Strings printed;
  // One run more than there are taglines, so the fourth shows the wrap to the first.
  for (int run = 0; run < 4; ++run) {
    const auto result = Run({"--settings", "seq.ini", "--order=sequence"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    printed.push_back(result.out);
  }
  EXPECT_EQ(printed, (Strings{"one\n", "two\n", "three\n", "one\n"}));
  EXPECT_TRUE(std::filesystem::exists(dir.File("seq.state")));
}

// Picks running at once share the round through the locked memory file: each of a batch as
// large as the collection gets another tagline, and so does each of the next batch.
TEST_F(CollectionCliTest, ConcurrentShufflePicksShareOneRound) {
  constexpr int kTaglines = 8;
  Strings all;
  std::string bytes;
  for (int i = 1; i <= kTaglines; ++i) {
    // The numbers must stay single digits: "tagline 10" would sort before "tagline 2", and this
    // list would no longer match the sorted picks below.
    all.push_back("tagline " + std::to_string(i));
    bytes += all.back() + "\n";
  }
  WriteBytes(dir.File("eight.txt"), bytes);
  // Full paths, because each process runs in a folder of its own, yet all must share one settings
  // path and so one round.
  const Args args = {"--settings",      dir.File("shuffle.ini"), "--order=shuffle",
                     "--tagfile",       dir.File("eight.txt"),   "--source",
                     dir.File("s.txt"), "--destination",         "-"};
  for (int batch = 0; batch < 2; ++batch) {
    SCOPED_TRACE(batch);
    // Each process in a folder of its own, for its own standard output.
    std::vector<pid_t> pids;
    // All are started before any is waited for, so that their picks can overlap.
    for (int i = 0; i < kTaglines; ++i) {
      const std::string folder = dir.File("run-" + std::to_string(i));
      std::filesystem::create_directories(folder);
      pids.push_back(testing::StartProcess(kProgram, args, folder));
    }
    Strings picked;
    for (int i = 0; i < kTaglines; ++i) {
      int status = 0;
      // A signal can interrupt the wait, which is then repeated; any other error ends the test.
      while (::waitpid(pids[static_cast<std::size_t>(i)], &status, 0) < 0) {
        ASSERT_EQ(errno, EINTR);
      }
      const std::string folder = dir.File("run-" + std::to_string(i));
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadBytes(folder + "/.stderr");
      EXPECT_EQ(ReadBytes(folder + "/.stderr"), "");
      const std::string out = ReadBytes(folder + "/.stdout");
      ASSERT_TRUE(out.starts_with("-- \r\n") && out.ends_with("\r\n")) << out;
      // Cuts the 5 bytes of "-- \r\n" and the final 2 of "\r\n", 7 in all: 16 bytes of output for
      // "tagline 3" leave its 9.
      picked.push_back(out.substr(5, out.size() - 7));
    }
    // The processes may draw in any order, so only the sorted set is compared; a repeated tagline
    // would displace another and fail.
    std::sort(picked.begin(), picked.end());
    EXPECT_EQ(picked, all);
  }
}

}  // namespace
}  // namespace quillop
