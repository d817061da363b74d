// quillop-pick on a destination the user wrote, on settings that give no names, on templates
// that are hardly meant, and on names that start with "~": run as a real process.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/run_process.h"
#include "common/unprivileged_user.h"
#include "engine/tagline_engine.h"
#include "engine/test_files.h"

namespace quillop {
namespace {

using testing::ReadBytes;
using testing::RunProcess;
using testing::TempDir;
using testing::WriteBytes;

using Args = std::vector<std::string>;

const std::string kProgram = QUILLOP_PICK_PATH;

// The program as the unprivileged user, real ids too: a child whose effective user is not its
// real one runs in secure mode, where the sanitizer build's leak check fails the run.
testing::ProcessResult RunAsUnprivilegedUser(const Args& args,
                                             const std::filesystem::path& folder) {
  if (::geteuid() != 0) return RunProcess(kProgram, args, folder);
  const std::string user = std::to_string(testing::kNobodyUser);
  const std::string group = std::to_string(testing::kNobodyGroup);
  Args command = {"--reuid=" + user, "--regid=" + group, "--clear-groups", kProgram};
  command.insert(command.end(), args.begin(), args.end());
  return RunProcess("/usr/bin/setpriv", command, folder);
}
const std::string kUserText = "Jane Doe\nExample Ltd\n";
const std::string kSignature = "-- \nthe tagline\n";

class UserTextCliTest : public ::testing::Test {
 protected:
  TempDir dir;

  void SetUp() override {
    WriteBytes(dir.File("t.txt"), "the tagline\n");
    WriteBytes(dir.File("s.txt"), "-- \n%TAG%\n");
    WriteBytes(dir.File("q.ini"), "[Options]\n");
    // The record of what was written is the user's, in the state folder: the scratch folder's.
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state) savedStateHome_ = state;
    ::setenv("XDG_STATE_HOME", dir.File("state").c_str(), 1);
  }
  void TearDown() override {
    if (savedStateHome_) {
      ::setenv("XDG_STATE_HOME", savedStateHome_->c_str(), 1);
    } else {
      ::unsetenv("XDG_STATE_HOME");
    }
  }

  testing::ProcessResult Pick(const std::string& destination, const std::string& source = "s.txt") {
    return RunProcess(kProgram,
                      {"--settings=q.ini", "--tagfile=t.txt", "--source=" + source,
                       "--destination=" + destination},
                      dir.Path());
  }
  testing::ProcessResult Run(const Args& args) { return RunProcess(kProgram, args, dir.Path()); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir.File(name)); }
  mode_t Mode(const std::string& name) const {
    struct stat info {};
    ::stat(dir.File(name).c_str(), &info);
    return info.st_mode & 07777;
  }

 private:
  std::optional<std::string> savedStateHome_;
};

std::string KeptLine(const std::string& destination, const std::string& copy) {
  return "quillop-pick: " + destination +
         ": not written by quillop before; its old text is kept in " + copy + "\n";
}

TEST_F(UserTextCliTest, FirstWriteOverUserTextKeepsOneCopyBesideIt) {
  const struct {
    const char* name;
    std::optional<std::string> before;  // what d.txt holds; nullopt: missing
    mode_t mode;
    bool copyNameTaken;  // d.txt.before-quillop exists already
    std::string copy;    // "" when none is kept
  } cases[] = {
      {"user's text", kUserText, 0644, false, "d.txt.before-quillop"},
      {"private file", kUserText, 0600, false, "d.txt.before-quillop"},
      {"copy name taken", kUserText, 0644, true, "d.txt.before-quillop.1"},
      {"empty file", "", 0644, false, ""},
      {"no file", std::nullopt, 0644, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name :
         {"d.txt", "d.txt.before-quillop", "d.txt.before-quillop.1", "d.txt.before-quillop.2"}) {
      std::filesystem::remove(dir.File(name));
    }
    if (c.before) {
      WriteBytes(dir.File("d.txt"), *c.before);
      ::chmod(dir.File("d.txt").c_str(), c.mode);
    }
    if (c.copyNameTaken) WriteBytes(dir.File("d.txt.before-quillop"), "older copy\n");

    const auto first = Pick("d.txt");
    EXPECT_EQ(first.exitStatus, 0);
    EXPECT_EQ(first.out, "the tagline\n");
    EXPECT_EQ(first.err, c.copy.empty() ? "" : KeptLine("d.txt", c.copy));
    EXPECT_EQ(ReadBytes(dir.File("d.txt")), kSignature);
    if (!c.copy.empty()) {
      EXPECT_EQ(ReadBytes(dir.File(c.copy)), *c.before);
      EXPECT_EQ(Mode(c.copy), c.mode);
    }
    if (c.copyNameTaken) {
      EXPECT_EQ(ReadBytes(dir.File("d.txt.before-quillop")), "older copy\n");
    }

    // Now the program's: replaced as before, with no copy, by another name for it too.
    const auto second = Pick(dir.File("./d.txt"));
    EXPECT_EQ(second.exitStatus, 0);
    EXPECT_EQ(second.err, "");
    EXPECT_EQ(Exists("d.txt.before-quillop.1"), c.copyNameTaken);
    EXPECT_FALSE(Exists("d.txt.before-quillop.2"));

    // Changed by the user since: theirs again.
    WriteBytes(dir.File("d.txt"), kSignature + "P.S.\n");
    const auto third = Pick("d.txt");
    EXPECT_NE(third.err.find("its old text is kept in"), std::string::npos) << third.err;
  }
}

// Two settings files writing one destination (the desktop program's and a quillop-pick's of
// another folder, whose pick memories lie apart) know each other's text as the program's: no
// copy at each pick.
TEST_F(UserTextCliTest, SettingsFilesOfAnyFolderShareTheRecord) {
  std::filesystem::create_directory(dir.File("work"));
  WriteBytes(dir.File("work/work.ini"), "[Options]\n");
  WriteBytes(dir.File("d.txt"), kUserText);
  const auto pick = [this](const char* settings) {
    return Run({settings, "--tagfile=t.txt", "--source=s.txt", "--destination=d.txt"});
  };
  EXPECT_EQ(pick("--settings=q.ini").err, KeptLine("d.txt", "d.txt.before-quillop"));
  for (const char* settings : {"--settings=work/work.ini", "--settings=q.ini"}) {
    SCOPED_TRACE(settings);
    const auto result = pick(settings);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
  }
  EXPECT_FALSE(Exists("d.txt.before-quillop.1"));
}

// No copy, no write: a destination in a folder that takes no new files keeps its text when its
// copy cannot be made there. Run as a user whom permissions bind.
TEST_F(UserTextCliTest, CopyThatCannotBeMadeLeavesTheDestinationAsItWas) {
  std::filesystem::create_directory(dir.File("closed"));
  WriteBytes(dir.File("closed/d.txt"), kUserText);
  ::chmod(dir.File("closed").c_str(), 0555);
  testing::HandOverToUnprivilegedUser(dir.Path().string());
  testing::HandOverToUnprivilegedUser(dir.File("closed/d.txt"));
  const auto result = RunAsUnprivilegedUser(
      {"--tagfile=t.txt", "--source=s.txt", "--destination=closed/d.txt"}, dir.Path());
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "quillop-pick: closed/d.txt.before-quillop: Permission denied\n" +
                            std::string(kOldTextNotKept) + "\n");
  EXPECT_EQ(ReadBytes(dir.File("closed/d.txt")), kUserText);
}

TEST_F(UserTextCliTest, MissingNamesAreToldWithWhereTheyAreSet) {
  const std::string kAll =
      "quillop-pick: no tagline file: set Tagfile in the [Options] section of FILE, or give "
      "--tagfile\n"
      "quillop-pick: no source file: set Source in the [Options] section of FILE, or give "
      "--source\n"
      "quillop-pick: no destination file: set Destination in the [Options] section of FILE, or "
      "give --destination\n";
  const auto forFile = [](std::string text, const std::string& file) {
    for (std::size_t at; (at = text.find("FILE")) != std::string::npos;) text.replace(at, 4, file);
    return text;
  };
  WriteBytes(dir.File("other.ini"), "[Other]\nTagfile=t.txt\nSource=s.txt\nDestination=d.txt\n");
  WriteBytes(dir.File("partly.ini"), "[Options]\nTagfile=t.txt\nSource=s.txt\n");
  const struct {
    const char* name;
    Args args;
    std::string err;  // before the fixed message
  } cases[] = {
      {"settings file missing",
       {"--settings=/nonexistent.ini"},
       "quillop-pick: /nonexistent.ini: No such file or directory\n" +
           forFile(kAll, "/nonexistent.ini")},
      {"no [Options] section", {"--settings=other.ini"}, forFile(kAll, "other.ini")},
      {"one name missing",
       {"--settings=partly.ini"},
       "quillop-pick: no destination file: set Destination in the [Options] section of "
       "partly.ini, or give --destination\n"},
      {"counting needs the tagline file alone",
       {"--settings=other.ini", "--count"},
       "quillop-pick: no tagline file: set Tagfile in the [Options] section of other.ini, or give "
       "--tagfile\n"},
      {"options alone",
       {"--tagfile=t.txt", "--destination=d.txt"},
       "quillop-pick: no source file: give --source\n"},
      {"a given tagline needs no tagline file",
       {"--settings=other.ini", "--tagline=x", "--source=s.txt"},
       "quillop-pick: no destination file: set Destination in the [Options] section of "
       "other.ini, or give --destination\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = Run(c.args);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err + kFilesNotDefined + "\n");
  }
  // The names all given, a settings file that is missing may be named for its pick memory alone.
  const auto named =
      Run({"--settings=/nonexistent.ini", "--tagfile=t.txt", "--source=s.txt", "--destination=-"});
  EXPECT_EQ(named.exitStatus, 0);
  EXPECT_EQ(named.out, kSignature);
  EXPECT_EQ(named.err, "");
}

TEST_F(UserTextCliTest, TemplatesHardlyMeantAreWarnedAboutAndWritten) {
  const std::string kNoTag = "warning: no %TAG% in it; the signature gets no tagline\n";
  const auto bareDash = [](int line) {
    return "warning: line " + std::to_string(line) +
           " is \"--\" with no space after it; mail programs recognise only \"-- \" as the "
           "signature separator\n";
  };
  const struct {
    const char* name;
    std::string source;
    std::string destination;
    std::vector<std::string> warnings;
  } cases[] = {
      {"no tagline marker", "-- \nJane\n", "d.txt", {kNoTag}},
      {"bare separator", "Hi\n--\n%tag%\n", "d.txt", {bareDash(2)}},
      {"both, CR LF", "--\r\nJane\r\n", "d.txt", {bareDash(1), kNoTag}},
      {"separator with its space", "-- \n%TAG%\n", "d.txt", {}},
      {"separator of an HTML file is no mail separator", "--\n%TAG%\n", "d.html", {}},
      {"to standard output", "--\n", "-", {bareDash(1), kNoTag}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir.File("w.txt"), c.source);
    std::filesystem::remove(dir.File(c.destination));
    const auto result = Pick(c.destination, "w.txt");
    EXPECT_EQ(result.exitStatus, 0);
    std::string err;
    for (const std::string& warning : c.warnings) err += "quillop-pick: w.txt: " + warning;
    EXPECT_EQ(result.err, err);
    if (c.destination != "-") {
      EXPECT_TRUE(Exists(c.destination));
    }
  }
}

// "~" as a shell would read it, in the options and in the settings file alike; the working
// folder is elsewhere, so a name taken literally would not be found.
TEST_F(UserTextCliTest, TildeStandsForHome) {
  std::filesystem::create_directory(dir.File("elsewhere"));
  WriteBytes(dir.File("home.ini"),
             "[Options]\nTagfile=~/t.txt\nSource=~/s.txt\nDestination=~/from-ini.txt\n");
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  ::setenv("HOME", dir.Path().c_str(), 1);
  const auto fromOptions = RunProcess(kProgram,
                                      {"--settings=~/q.ini", "--tagfile=~/t.txt", "--source",
                                       "~/s.txt", "--destination=~/from-options.txt"},
                                      dir.File("elsewhere"));
  const auto fromIni = RunProcess(kProgram, {"--settings=~/home.ini"}, dir.File("elsewhere"));
  const auto count = RunProcess(kProgram, {"--tagfile=~/t.txt", "--count"}, dir.File("elsewhere"));
  if (oldHome) {
    ::setenv("HOME", savedHome.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
  EXPECT_EQ(fromOptions.exitStatus, 0) << fromOptions.err;
  EXPECT_EQ(ReadBytes(dir.File("from-options.txt")), kSignature);
  EXPECT_EQ(fromIni.exitStatus, 0) << fromIni.err;
  EXPECT_EQ(ReadBytes(dir.File("from-ini.txt")), kSignature);
  EXPECT_EQ(count.out, "1\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("elsewhere/~")));
}

}  // namespace
}  // namespace quillop
