// quillop-pick run as a real process: what it prints, writes and exits with.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/pick_command.h"
#include "cli/run_process.h"
#include "common/encoding_cases.h"
#include "common/line_end_cases.h"
#include "common/unprivileged_user.h"
#include "engine/tagline_engine.h"
#include "engine/test_files.h"
#include "version/version_text.h"

namespace quillop {
namespace {

using testing::ReadBytes;
using testing::RunProcess;
using testing::RunProcessWithin;
using testing::TempDir;
using testing::WriteBytes;

using Args = std::vector<std::string>;

const std::string kProgram = QUILLOP_PICK_PATH;
// For what could hang: long enough for any run that does not.
constexpr std::chrono::seconds kDeadline{10};
const std::string kSource = "-- \r\n%TAG%\r\n";

class PickCliTest : public ::testing::Test {
 protected:
  TempDir dir;

  void SetUp() override {
    WriteBytes(dir.File("t.txt"), "only tagline %LINE%second line\r\n\r\n");
    WriteBytes(dir.File("s.txt"), kSource);
  }

  testing::ProcessResult Run(const Args& args) { return RunProcess(kProgram, args, dir.Path()); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir.File(name)); }
};

TEST_F(PickCliTest, PickWritesTheDestinationAndPrintsTheTagline) {
  const auto result = Run({"--tagfile", "t.txt", "--source", "s.txt", "--destination", "d.txt"});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.out, "only tagline %LINE%second line\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(ReadBytes(dir.File("d.txt")), "-- \r\nonly tagline \r\nsecond line\r\n");
}

TEST_F(PickCliTest, RandomPickChoosesOneOfTheTaglines) {
  WriteBytes(dir.File("t.txt"), "alpha\r\n\r\nbeta\rgamma");
  const auto result = Run({"--tagfile", "t.txt", "--source", "s.txt", "--destination", "d.txt"});
  ASSERT_EQ(result.exitStatus, 0);
  const std::string tagline = result.out.substr(0, result.out.size() - 1);
  EXPECT_TRUE(tagline == "alpha" || tagline == "beta" || tagline == "gamma") << result.out;
  EXPECT_EQ(ReadBytes(dir.File("d.txt")), "-- \r\n" + tagline + "\r\n");
}

TEST_F(PickCliTest, DashSendsTheExpandedTemplateToStandardOutput) {
  const struct {
    Args extra;
    std::string out;
  } cases[] = {
      {{}, "-- \r\nonly tagline \r\nsecond line\r\n"},
      {{"--tagline", "given %tag%"}, "-- \r\ngiven %tag%\r\n"},
  };
  for (const auto& c : cases) {
    Args args{"--tagfile", "t.txt", "--source", "s.txt", "--destination", "-"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const auto result = Run(args);
    SCOPED_TRACE(c.out);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, c.out);
    EXPECT_FALSE(Exists("-"));
  }
}

TEST_F(PickCliTest, GivenTaglineNeedsNoTaglineFile) {
  const auto result = Run({"--source", "s.txt", "--destination", "d.txt", "--tagline", "mine"});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(ReadBytes(dir.File("d.txt")), "-- \r\nmine\r\n");
}

// The tagline goes into an HTML signature as text; the line printed for scripts is the
// file's own, and standard output gets the tagline as it is.
TEST_F(PickCliTest, HtmlDestinationGetsTheTaglineAsHtmlText) {
  WriteBytes(dir.File("t.txt"), "a < b & \"c\"%LINE%d\r\n");
  WriteBytes(dir.File("s.html"), "<p>-- <br>\r\n<i>%TAG%</i></p>\r\n");
  const auto result =
      Run({"--tagfile", "t.txt", "--source", "s.html", "--destination", "Sig.HTML"});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.out, "a < b & \"c\"%LINE%d\n");
  EXPECT_EQ(ReadBytes(dir.File("Sig.HTML")),
            "<p>-- <br>\r\n<i>a &lt; b &amp; &quot;c&quot;<br>\r\nd</i></p>\r\n");
  const auto toOutput = Run({"--tagfile", "t.txt", "--source", "s.html", "--destination", "-"});
  EXPECT_EQ(toOutput.out, "<p>-- <br>\r\n<i>a < b & \"c\"\r\nd</i></p>\r\n");
}

TEST_F(PickCliTest, CountAndList) {
  WriteBytes(dir.File("t.txt"),
             "a\r\n\r\nb c\r\nx\ny\x1a"
             "after");
  WriteBytes(dir.File("empty.txt"), "\r\n\r\n");
  const struct {
    Args args;
    std::string out;
  } cases[] = {
      {{"--tagfile", "t.txt", "--count"}, "3\n"},
      {{"--tagfile", "empty.txt", "--count"}, "0\n"},
      {{"--tagfile", "t.txt", "--list"}, "a\nb c\nx\ny\n"},
      {{"--tagfile", "t.txt", "--list", "--null"}, std::string("a\0b c\0x\ny\0", 10)},
      {{"--tagfile", "empty.txt", "--list"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back() + " " + c.args[1]);
    const auto result = Run(c.args);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(PickCliTest, ListStopsAt32000AndCountDoesNot) {
  std::string bytes;
  for (int i = 1; i <= 32005; ++i) bytes += std::to_string(i) + "\r\n";
  WriteBytes(dir.File("t.txt"), bytes);
  const auto list = Run({"--tagfile", "t.txt", "--list"});
  EXPECT_EQ(list.out.substr(list.out.size() - 6), "32000\n");
  EXPECT_EQ(Run({"--tagfile", "t.txt", "--count"}).out, "32005\n");
}

TEST_F(PickCliTest, SettingsFileGivesNamesAndOptionsWin) {
  WriteBytes(dir.File("other.txt"), "from the option\r\n");
  WriteBytes(dir.File("names.ini"),
             "[Options]\r\nTagfile=t.txt\r\nSource=s.txt\r\nDestination=d.txt\r\n");
  const auto fromFile = Run({"--settings", "names.ini"});
  EXPECT_EQ(fromFile.exitStatus, 0);
  EXPECT_EQ(ReadBytes(dir.File("d.txt")), "-- \r\nonly tagline \r\nsecond line\r\n");

  const auto overridden =
      Run({"--settings", "names.ini", "--tagfile", "other.txt", "--destination", "-"});
  EXPECT_EQ(overridden.exitStatus, 0);
  EXPECT_EQ(overridden.out, "-- \r\nfrom the option\r\n");
}

TEST_F(PickCliTest, WithoutNamesTheIniBesideTheProgramIsRead) {
  // A copy of the program in the folder, with its own quillop.ini.
  std::filesystem::copy_file(kProgram, dir.File("quillop-pick"));
  std::filesystem::permissions(dir.File("quillop-pick"), std::filesystem::perms::owner_all);
  WriteBytes(dir.File("quillop.ini"), "[Options]\nTagfile=" + dir.File("t.txt") +
                                          "\nSource=" + dir.File("s.txt") +
                                          "\nDestination=" + dir.File("d.txt") + "\n");
  const auto result = RunProcess(dir.File("quillop-pick"), {}, dir.Path());
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.out, "only tagline %LINE%second line\n");
  EXPECT_TRUE(Exists("d.txt"));
  EXPECT_EQ(RunProcess(dir.File("quillop-pick"), {"--count"}, dir.Path()).out, "1\n");
  // The options of the collection name no file: the names still come from the ini.
  const auto ordered = RunProcess(
      dir.File("quillop-pick"),
      {"--order=sequence", "--format=lines", "--max-lines=2", "--max-length=80"}, dir.Path());
  EXPECT_EQ(ordered.exitStatus, 0) << ordered.err;
  EXPECT_EQ(ordered.out, "only tagline %LINE%second line\n");
}

// A FIFO or a device named as the settings file is not read: the command neither waits for a
// writer nor reads without end, and says why no names come from it.
TEST_F(PickCliTest, SettingsFileThatIsNoRegularFileIsNotRead) {
  ASSERT_EQ(::mkfifo(dir.File("fifo.ini").c_str(), 0600), 0);
  const std::string kSignature = "-- \r\nonly tagline \r\nsecond line\r\n";
  for (const std::string settings : {"fifo.ini", "/dev/zero"}) {
    SCOPED_TRACE(settings);
    const std::string warning =
        "quillop-pick: " + settings + ": not a regular file; no settings read from it\n";
    const auto alone = RunProcessWithin(kProgram, {"--settings", settings}, dir.Path(), kDeadline);
    ASSERT_TRUE(alone.ended);
    EXPECT_EQ(alone.exitStatus, 1);
    EXPECT_TRUE(alone.err.starts_with(warning)) << alone.err;
    EXPECT_TRUE(alone.err.ends_with(" section of " + settings + ", or give --destination\n" +
                                    kFilesNotDefined + "\n"))
        << alone.err;

    const auto named = RunProcessWithin(
        kProgram,
        {"--settings", settings, "--tagfile", "t.txt", "--source", "s.txt", "--destination", "-"},
        dir.Path(), kDeadline);
    ASSERT_TRUE(named.ended);
    EXPECT_EQ(named.exitStatus, 0);
    EXPECT_EQ(named.out, kSignature);
    EXPECT_EQ(named.err, warning);
  }
}

// The same for quillop.ini beside the program, read when no names are given.
TEST_F(PickCliTest, FifoAsTheIniBesideTheProgramIsNotRead) {
  std::filesystem::copy_file(kProgram, dir.File("quillop-pick"));
  std::filesystem::permissions(dir.File("quillop-pick"), std::filesystem::perms::owner_all);
  ASSERT_EQ(::mkfifo(dir.File("quillop.ini").c_str(), 0600), 0);
  const auto result = RunProcessWithin(dir.File("quillop-pick"), {}, dir.Path(), kDeadline);
  ASSERT_TRUE(result.ended);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_TRUE(result.err.starts_with("quillop-pick: ")) << result.err;
  EXPECT_NE(result.err.find("/quillop.ini: not a regular file; no settings read from it\n"),
            std::string::npos)
      << result.err;
  EXPECT_TRUE(result.err.ends_with(std::string(kFilesNotDefined) + "\n")) << result.err;
}

TEST_F(PickCliTest, FailuresPrintTheFixedMessageAndExitOne) {
  const std::string kNoFile = "quillop-pick: no.txt: No such file or directory\n";
  const struct {
    const char* name;
    Args args;
    std::string err;
    const char* leftDestination;  // what d.txt holds afterwards; nullptr: it does not exist
  } cases[] = {
      {"missing tagline file",
       {"--tagfile", "no.txt", "--source", "s.txt", "--destination", "d.txt"},
       kNoFile + kTaglinesNotOpened,
       nullptr},
      // The template is checked before the destination is touched.
      {"missing source",
       {"--tagfile", "t.txt", "--source", "no.txt", "--destination", "d.txt"},
       kNoFile + kSourceNotOpened,
       nullptr},
      {"destination folder missing",
       {"--tagfile", "t.txt", "--source", "s.txt", "--destination", "no/d.txt"},
       "quillop-pick: no/d.txt: No such file or directory\n" + std::string(kDestinationNotCreated),
       nullptr},
      {"names not given",
       {"--tagfile", "t.txt", "--destination", "d.txt"},
       "quillop-pick: no source file: give --source\n" + std::string(kFilesNotDefined),
       nullptr},
      {"count without tagline file",
       {"--source", "s.txt", "--count"},
       "quillop-pick: no tagline file: give --tagfile\n" + std::string(kFilesNotDefined),
       nullptr},
      {"list of missing file",
       {"--tagfile", "no.txt", "--list"},
       kNoFile + kTaglinesNotOpened,
       nullptr},
      {"same file",
       {"--tagfile", "t.txt", "--source", "s.txt", "--destination", "./s.txt"},
       kSameSourceAndDestination,
       nullptr},
      {"no tagline in the file",
       {"--tagfile", "s.txt", "--source", "s.txt", "--destination", "d.txt"},
       cli::kNoTaglineInFile,
       nullptr},
      {"write error",
       {"--tagfile", "t.txt", "--source", "s.txt", "--destination", "/dev/full"},
       "Write error on /dev/full: No space left on device.",
       nullptr},
  };
  WriteBytes(dir.File("s.txt"), "\r\n\r\n");  // a template without a tagline
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir.File("d.txt"));
    const auto result = Run(c.args);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err + "\n");
    if (c.leftDestination == nullptr) {
      EXPECT_FALSE(Exists("d.txt"));
    } else {
      EXPECT_EQ(ReadBytes(dir.File("d.txt")), c.leftDestination);
    }
    EXPECT_EQ(ReadBytes(dir.File("s.txt")), "\r\n\r\n");
  }
}

// A program whose effective user is not its real one may not be traced, which the leak
// checker of the sanitizer build needs at its exit: there it adds its notes ("==PID==...")
// to standard error. Leaks are checked by the runs as the real user.
std::string WithoutLeakCheckerNotes(const std::string& err) {
#if defined(__SANITIZE_ADDRESS__)
  std::string kept;
  for (std::size_t at = 0; at < err.size();) {
    const std::size_t end = std::min(err.find('\n', at), err.size() - 1) + 1;
    if (!err.substr(at).starts_with("==")) kept += err.substr(at, end - at);
    at = end;
  }
  return kept;
#else
  return err;
#endif
}

// A file that does not open is named with the system's reason, GNU style, on the line before
// the fixed message. Run as a user whom permissions bind, so that a locked file stays locked.
TEST_F(PickCliTest, FilesThatDoNotOpenAreNamedWithTheReason) {
  testing::HandOverToUnprivilegedUser(dir.Path().string());
  const testing::AsUnprivilegedUser unprivileged;
  std::filesystem::create_directory(dir.File("folder"));
  WriteBytes(dir.File("locked.txt"), "a tagline\r\n");
  std::filesystem::permissions(dir.File("locked.txt"), std::filesystem::perms::none);
  WriteBytes(dir.File("read-only.txt"), "old\r\n");
  std::filesystem::permissions(dir.File("read-only.txt"), std::filesystem::perms::owner_read);
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  const std::string missing = "No such file or directory";
  const std::string folder = "Is a directory";
  const std::string locked = "Permission denied";
  const struct {
    const char* name;
    Args args;
    std::string fileAndReason;
    const char* status;
  } cases[] = {
      {"missing tagline file", {"--tagfile", "no.txt"}, "no.txt: " + missing, kTaglinesNotOpened},
      {"tagline file unreadable",
       {"--tagfile", "locked.txt"},
       "locked.txt: " + locked,
       kTaglinesNotOpened},
      {"list of an unreadable file",
       {"--tagfile", "locked.txt", "--list"},
       "locked.txt: " + locked,
       kTaglinesNotOpened},
      {"missing template", {"--source", "no.txt"}, "no.txt: " + missing, kSourceNotOpened},
      {"template a folder", {"--source", "folder"}, "folder: " + folder, kSourceNotOpened},
      {"template unreadable",
       {"--source", "locked.txt"},
       "locked.txt: " + locked,
       kSourceNotOpened},
      {"template of a given tagline unreadable",
       {"--source", "locked.txt", "--tagline", "given"},
       "locked.txt: " + locked,
       kSourceNotOpened},
      {"destination folder missing",
       {"--destination", "no/d.txt"},
       "no/d.txt: " + missing,
       kDestinationNotCreated},
      {"destination a folder",
       {"--destination", "folder"},
       "folder: " + folder,
       kDestinationNotCreated},
      {"destination read-only",
       {"--destination", "read-only.txt"},
       "read-only.txt: " + locked,
       kDestinationNotCreated},
      {"destination a FIFO without reader",
       {"--destination", "fifo"},
       "fifo: No such device or address",
       kDestinationNotCreated},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's names win over these.
    Args args = c.args;
    for (const char* option : {"--tagfile", "--source", "--destination"}) {
      const std::string given = option;
      if (std::find(args.begin(), args.end(), given) == args.end()) {
        args.insert(args.begin(), {given, given == "--tagfile"  ? "t.txt"
                                          : given == "--source" ? "s.txt"
                                                                : "d.txt"});
      }
    }
    const auto result = Run(args);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(WithoutLeakCheckerNotes(result.err),
              "quillop-pick: " + c.fileAndReason + "\n" + c.status + "\n");
    EXPECT_FALSE(Exists("d.txt"));
  }
  EXPECT_EQ(ReadBytes(dir.File("read-only.txt")), "old\r\n");
}

// --unix: a lone LF ends the lines of the tagline file and the template too, and every line
// written ends with LF. Each tagline file of a pick holds one tagline, so its choice is known.
TEST_F(PickCliTest, UnixReadsLfAsLineEndAndWritesLf) {
  const struct {
    const char* name;
    std::string taglines;
    std::string source;
    Args args;
    std::string out;
    const char* written;  // what d.txt holds afterwards; nullptr: it does not exist
  } cases[] = {
      {"count, LF", "a\nb\n\nc", kSource, {"--count"}, "3\n", nullptr},
      {"count, CR LF", "a\r\nb\r\n\r\nc\r\n", kSource, {"--count"}, "3\n", nullptr},
      {"count, CR", "a\rb\r\rc", kSource, {"--count"}, "3\n", nullptr},
      {"count, mixed", "a\r\nb\nc\rd\n\r\n", kSource, {"--count"}, "4\n", nullptr},
      {"count, Ctrl-Z",
       "a\nb\x1a"
       "\nc\n",
       kSource,
       {"--count"},
       "2\n",
       nullptr},
      {"list, LF", "a\nb c\n\nd", kSource, {"--list"}, "a\nb c\nd\n", nullptr},
      {"list, mixed", "a\r\nb\nc\rd", kSource, {"--list"}, "a\nb\nc\nd\n", nullptr},
      {"list, NUL separated",
       "a\nb\n",
       kSource,
       {"--list", "--null"},
       std::string("a\0b\0", 4),
       nullptr},
      {"pick, LF files",
       "\nonly %LINE%two\n\n",
       "-- \n%TAG%\n",
       {"--destination", "-"},
       "-- \nonly \ntwo\n",
       nullptr},
      {"pick, CR LF files", "only\r\n", kSource, {"--destination", "-"}, "-- \nonly\n", nullptr},
      {"pick, CR files", "only\r", "-- \r%TAG%\r", {"--destination", "-"}, "-- \nonly\n", nullptr},
      {"pick, mixed template",
       "only\n",
       "a\r\nb\nc\r%TAG%",
       {"--destination", "-"},
       "a\nb\nc\nonly\n",
       nullptr},
      {"pick, template ends at Ctrl-Z",
       "only\n",
       "%TAG%\n\x1a"
       "after\n",
       {"--destination", "-"},
       "only\n",
       nullptr},
      {"pick into a file",
       "only one\n",
       "-- \n%TAG%\n",
       {"--destination", "d.txt"},
       "only one\n",
       "-- \nonly one\n"},
      {"given tagline",
       "",
       "-- \r\n%TAG%\r\n",
       {"--tagline", "x%LINE%y", "--destination", "-"},
       "-- \nx\ny\n",
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir.File("d.txt"));
    WriteBytes(dir.File("t.txt"), c.taglines);
    WriteBytes(dir.File("s.txt"), c.source);
    Args args{"--unix", "--tagfile", "t.txt", "--source", "s.txt"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto result = Run(args);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
    if (c.written == nullptr) {
      EXPECT_FALSE(Exists("d.txt"));
    } else {
      EXPECT_EQ(ReadBytes(dir.File("d.txt")), c.written);
    }
  }
}

// Without --unix each file read chooses its line ends: LF alone in a file without a CR, CR
// and CR LF in one with a CR, where a lone LF stays inside its line. The lines written end as
// the template's. Nothing is said on standard error (but of a template without %TAG%): no file
// reads as one surprising line.
TEST_F(PickCliTest, EachFileIsReadWithItsOwnLineEnds) {
  WriteBytes(dir.File("lf.txt"), "a\nb\n");
  WriteBytes(dir.File("lf-one.txt"), "one\n\n");
  WriteBytes(dir.File("lf-template.txt"), "-- \n%TAG%\n");
  WriteBytes(dir.File("crlf.txt"), "a\r\nb\r\n");
  WriteBytes(dir.File("cr.txt"), "a\rb\r");
  WriteBytes(dir.File("no-lf.txt"), "a b");
  WriteBytes(dir.File("cr-at-end.txt"), "a\nb\r");
  const struct {
    const char* name;
    Args args;
    std::string out;
    int exitStatus = 0;
    std::string err = {};  // with exit status 0
  } cases[] = {
      {"count", {"--tagfile", "lf.txt", "--count"}, "2\n"},
      {"list", {"--tagfile", "lf.txt", "--list"}, "a\nb\n"},
      {"pick, LF tagline file",
       {"--tagfile", "lf-one.txt", "--source", "s.txt", "--destination", "-"},
       "-- \r\none\r\n"},
      {"pick, LF template",
       {"--tagfile", "t.txt", "--source", "lf-template.txt", "--destination", "-"},
       "-- \nonly tagline \nsecond line\n"},
      {"pick, both",
       {"--tagfile", "lf-one.txt", "--source", "lf-template.txt", "--destination", "-"},
       "-- \none\n"},
      {"pick, one file as both",
       {"--tagfile", "lf-one.txt", "--source", "lf-one.txt", "--destination", "-"},
       "one\n\n",
       0,
       "quillop-pick: lf-one.txt: warning: no %TAG% in it; the signature gets no tagline\n"},
      {"given tagline, LF template",
       {"--source", "lf-template.txt", "--destination", "-", "--tagline", "T"},
       "-- \nT\n"},
      {"given tagline, CR LF template",
       {"--tagfile", "lf.txt", "--source", "s.txt", "--destination", "-", "--tagline", "T"},
       "-- \r\nT\r\n"},
      {"CR LF", {"--tagfile", "crlf.txt", "--count"}, "2\n"},
      {"CR", {"--tagfile", "cr.txt", "--count"}, "2\n"},
      {"no LF", {"--tagfile", "no-lf.txt", "--count"}, "1\n"},
      {"a CR at the end keeps the LF inside its line",
       {"--tagfile", "cr-at-end.txt", "--list"},
       "a\nb\n"},
      {"a CR at the end, counted", {"--tagfile", "cr-at-end.txt", "--count"}, "1\n"},
      {"with --unix, a CR at the end", {"--unix", "--tagfile", "cr-at-end.txt", "--count"}, "2\n"},
      {"with --unix, pick",
       {"--unix", "--tagfile", "t.txt", "--source", "lf-template.txt", "--destination", "-"},
       "-- \nonly tagline \nsecond line\n"},
      {"missing file", {"--tagfile", "no.txt", "--count"}, "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = Run(c.args);
    EXPECT_EQ(result.exitStatus, c.exitStatus);
    EXPECT_EQ(result.out, c.out);
    if (c.exitStatus == 0) {
      EXPECT_EQ(result.err, c.err);
    }
  }
}

// The reading cases the engine and the windows share: the same count, list and pick.
TEST_F(PickCliTest, ReadingCasesGiveTheSameCountListAndPick) {
  WriteBytes(dir.File("s.txt"), "-- \n%TAG%\n");
  for (const auto& c : testing::ReadingCases()) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir.File("t.txt"), c.bytes);
    EXPECT_EQ(Run({"--tagfile", "t.txt", "--count"}).out, std::to_string(c.taglines.size()) + "\n");
    std::string list;
    for (const std::string& tagline : c.taglines) list += tagline + std::string(1, '\0');
    EXPECT_EQ(Run({"--tagfile", "t.txt", "--list", "--null"}).out, list);
    const auto pick = Run({"--tagfile", "t.txt", "--source", "s.txt", "--destination", "d.txt"});
    if (c.taglines.empty()) {
      EXPECT_EQ(pick.exitStatus, 1);
      continue;
    }
    ASSERT_EQ(pick.exitStatus, 0) << pick.err;
    // The pick is random; what it printed is one of the taglines, and written as read.
    const std::string picked = pick.out.substr(0, pick.out.size() - 1);
    EXPECT_NE(std::find(c.taglines.begin(), c.taglines.end(), picked), c.taglines.end()) << picked;
    EXPECT_EQ(ReadBytes(dir.File("d.txt")), "-- \n" + picked + "\n");
  }
}

// The destination byte for byte: its lines end as the template's, and a given tagline is
// written as given, the template in one encoding with it where it can be.
TEST_F(PickCliTest, GivenTaglineCasesWriteTheDestinationByteForByte) {
  for (const auto* cases : {&testing::WritingCases(), &testing::GivenTaglineCases()}) {
    for (const auto& c : *cases) {
      SCOPED_TRACE(c.name);
      WriteBytes(dir.File("s.txt"), c.source);
      const auto result =
          Run({"--source", "s.txt", "--destination", "d.txt", "--tagline", c.tagline});
      EXPECT_EQ(result.exitStatus, 0) << result.err;
      EXPECT_EQ(ReadBytes(dir.File("d.txt")), c.destination);
    }
  }
}

TEST_F(PickCliTest, EncodingCasesWriteOneEncoding) {
  for (const auto& c : testing::EncodingCases()) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir.File("s.txt"), c.source);
    WriteBytes(dir.File("t.txt"), c.tagfile);
    const auto toFile = Run({"--tagfile", "t.txt", "--source", "s.txt", "--destination", "d.txt"});
    EXPECT_EQ(toFile.exitStatus, 0) << toFile.err;
    EXPECT_EQ(ReadBytes(dir.File("d.txt")), c.destination);
    const auto toOutput = Run({"--tagfile", "t.txt", "--source", "s.txt", "--destination", "-"});
    EXPECT_EQ(toOutput.out, c.destination);
    // The list and the tagline printed after a pick are the file's bytes, for scripts.
    EXPECT_EQ(Run({"--tagfile", "t.txt", "--list"}).out, c.tagfile);
    EXPECT_EQ(toFile.out, c.tagfile);
  }
}

// Whether a line of the text is a signature separator, "-- " or the "--" that a lost space
// leaves, with either line end.
bool HoldsSeparatorLine(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "-- " || line == "--") return true;
    start = end + 1;
  }
  return false;
}

TEST_F(PickCliTest, ShippedExamplesMakeARealPick) {
  const std::string examples = QUILLOP_EXAMPLES_DIR;
  const auto result = Run({"--tagfile", examples + "/taglines.txt", "--source",
                           examples + "/signature.txt", "--destination", "-"});
  EXPECT_EQ(result.exitStatus, 0);
  // LF files, as made on this platform.
  EXPECT_EQ(result.out.rfind("Jane Doe  |  jane.doe@example.org\n", 0), 0u) << result.out;
  // Most mail programs put the "-- " line above the signature themselves: a template that
  // holds one gives their messages two.
  EXPECT_FALSE(HoldsSeparatorLine(result.out)) << result.out;
  EXPECT_EQ(result.out.find("%TAG%"), std::string::npos);
  EXPECT_EQ(result.out.find('\r'), std::string::npos);
  ASSERT_GE(result.out.size(), 1u);
  EXPECT_EQ(result.out.back(), '\n');
  EXPECT_EQ(Run({"--tagfile", examples + "/taglines.txt", "--count"}).out, "36\n");
}

// The same pair with CR LF line ends, as made on other systems, gives CR LF.
TEST_F(PickCliTest, CrLfCopyOfTheExamplesGivesCrLf) {
  const std::string examples = QUILLOP_CRLF_EXAMPLES_DIR;
  const auto result = Run({"--tagfile", examples + "/taglines.txt", "--source",
                           examples + "/signature.txt", "--destination", "-"});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.out.rfind("Jane Doe  |  jane.doe@example.org\r\n", 0), 0u) << result.out;
  EXPECT_FALSE(HoldsSeparatorLine(result.out)) << result.out;
  ASSERT_GE(result.out.size(), 2u);
  EXPECT_EQ(result.out.substr(result.out.size() - 2), "\r\n");
  EXPECT_EQ(result.out.find("\n\n"), std::string::npos) << "an LF only in a CR LF";
  EXPECT_EQ(Run({"--tagfile", examples + "/taglines.txt", "--count"}).out, "36\n");
}

TEST_F(PickCliTest, UsageErrorsExitTwo) {
  const Args wrong[] = {
      {"--bogus"},
      {"-x"},
      {"--tagfile"},
      {"stray"},
      {"--count", "--list"},
      {"--tagline", "x", "--count"},
      {"--null"},
      {"--version=1"},
      {"--order=bogus"},
      {"--format"},
      {"--max-lines=-1"},
      {"--max-length=x"},
  };
  for (const Args& args : wrong) {
    SCOPED_TRACE(args.front());
    const auto result = Run(args);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("quillop-pick: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find("\nUsage: quillop-pick [OPTION]...\n"), std::string::npos);
    EXPECT_NE(result.err.find("Try 'quillop-pick --help' for more information.\n"),
              std::string::npos);
  }
}

// --help and --version answer and end: no file is read or written, whatever else is given.
TEST_F(PickCliTest, HelpAndVersionAnswerWithoutPicking) {
  const Args pick{"--tagfile", "t.txt", "--source", "s.txt", "--destination", "d.txt"};
  const struct {
    Args args;
    std::string firstLine;
  } cases[] = {
      {{"--help"}, "Usage: quillop-pick [OPTION]..."},
      {{"-h"}, "Usage: quillop-pick [OPTION]..."},
      {{"--version"}, "quillop-pick (Quillop) " QUILLOP_VERSION},
      {{"-V"}, "quillop-pick (Quillop) " QUILLOP_VERSION},
  };
  for (const auto& c : cases) {
    for (const bool withPick : {false, true}) {
      SCOPED_TRACE(c.args.front() + (withPick ? " with a pick's options" : ""));
      Args args = c.args;
      if (withPick) args.insert(args.begin(), pick.begin(), pick.end());
      const auto result = Run(args);
      EXPECT_EQ(result.exitStatus, 0);
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(result.out.substr(0, result.out.find('\n')), c.firstLine);
      EXPECT_FALSE(Exists("d.txt"));
    }
  }
}

// quillop-pick links no QScintilla, so it is under the sources' MIT licence, not the GPL-3.
TEST_F(PickCliTest, VersionNamesTheLicenceAndNoWarranty) {
  const std::string out = Run({"--version"}).out;
  const std::string lines[] = {
      "\nCopyright (C) ",
      "\nLicense MIT: <https://opensource.org/license/mit>.\n" + std::string(kLicenceStatement),
      "\nThere is NO WARRANTY",
  };
  for (const std::string& line : lines) {
    EXPECT_NE(out.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(out.find("License GPL"), std::string::npos) << out;
}

// The help lists every option, one line each, and every option it lists is one the program
// takes.
TEST_F(PickCliTest, HelpListsEveryOptionTheProgramTakes) {
  const std::string help = Run({"--help"}).out;
  const char* const options[] = {
      "      --settings=FILE ", "      --tagfile=FILE ",
      "      --source=FILE ",   "      --destination=FILE ",
      "      --tagline=TEXT ",  "      --order=ORDER ",
      "      --format=FORMAT ", "      --max-lines=N ",
      "      --max-length=N ",  "      --count ",
      "      --list ",          "      --null ",
      "      --unix ",          "  -h, --help ",
      "  -V, --version ",
  };
  for (const char* option : options) {
    EXPECT_NE(help.find(std::string("\n") + option), std::string::npos) << option;
  }
  std::size_t listed = 0;
  std::size_t lineStart = 0;
  while (lineStart < help.size()) {
    const std::size_t lineEnd = help.find('\n', lineStart);
    const std::string line = help.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
    EXPECT_LE(line.size(), 79u) << line;
    const std::size_t dashes = line.find("--");
    // An option line is indented and begins with a dash; prose starts in the first column.
    const bool optionLine = line.starts_with(" ") && line.find_first_not_of(' ') == line.find('-');
    if (!optionLine || dashes == std::string::npos) continue;
    ++listed;
    // The long option as the user would type it, with a value where the help shows one.
    std::string option = line.substr(dashes, line.find(' ', dashes) - dashes);
    const std::size_t equals = option.find('=');
    if (equals != std::string::npos) option = option.substr(0, equals) + "=x";
    SCOPED_TRACE(option);
    // With names in the scratch folder, so that nothing of the user's is read or written.
    const auto result =
        Run({"--tagfile", "t.txt", "--source", "s.txt", "--destination", "d.txt", option});
    EXPECT_EQ(result.err.find("unknown option"), std::string::npos) << result.err;
  }
  EXPECT_EQ(listed, std::size(options));
}

}  // namespace
}  // namespace quillop
