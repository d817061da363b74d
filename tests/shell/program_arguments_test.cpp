// The desktop program's command line, run as a real process without a display: --help and
// --version answer without one, Qt's options pass, anything else is a usage error.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/run_process.h"
#include "engine/test_files.h"
#include "version/version_text.h"

namespace quillop {
namespace {

using testing::RunProcess;
using testing::TempDir;

using Args = std::vector<std::string>;

const std::string kProgram = QUILLOP_PROGRAM_PATH;
constexpr int kNoDisplay = 3;

class ProgramArgumentsTest : public ::testing::Test {
 protected:
  TempDir dir;

  void SetUp() override {
    // No display at all: an accepted command line then ends with the no-display status
    // instead of starting the program.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  }

  testing::ProcessResult Run(const Args& args) { return RunProcess(kProgram, args, dir.Path()); }
};

TEST_F(ProgramArgumentsTest, HelpAndVersionNeedNoDisplay) {
  const struct {
    Args args;
    std::string firstLine;
  } cases[] = {
      {{"--help"}, "Usage: quillop [OPTION]... [QT-OPTION]..."},
      {{"-h"}, "Usage: quillop [OPTION]... [QT-OPTION]..."},
      {{"-style", "Fusion", "--help"}, "Usage: quillop [OPTION]... [QT-OPTION]..."},
      {{"--version"}, "quillop (Quillop) " QUILLOP_VERSION},
      {{"-V"}, "quillop (Quillop) " QUILLOP_VERSION},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const auto result = Run(c.args);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')), c.firstLine);
  }
  const std::string help = Run({"--help"}).out;
  for (const char* line : {"\n  -h, --help ", "\n  -V, --version ", "\nExit status:\n"}) {
    EXPECT_NE(help.find(line), std::string::npos) << line;
  }
  // Where the settings live, for the package's build and the others.
  for (const char* place :
       {"quillop.ini beside\nthe program", "(the package)", "$XDG_CONFIG_HOME/quillop/quillop.ini",
        "~/.config/quillop/quillop.ini"}) {
    EXPECT_NE(help.find(place), std::string::npos) << place;
  }
}

// The program links QScintilla (the editor), which is under the GPL-3: so is the program.
TEST_F(ProgramArgumentsTest, VersionNamesTheLicenceAndNoWarranty) {
  const std::string version = Run({"--version"}).out;
  const std::string lines[] = {
      "\nCopyright (C) ",
      "\nLicense GPLv3: GNU GPL version 3 <https://www.gnu.org/licenses/gpl-3.0.html>.\n" +
          std::string(kLicenceStatement),
      "\nThere is NO WARRANTY",
  };
  for (const std::string& line : lines) {
    EXPECT_NE(version.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(version.find("License MIT"), std::string::npos) << version;
}

TEST_F(ProgramArgumentsTest, QtOptionsPassOnToQt) {
  const Args accepted[] = {
      {},
      {"-platform", "xcb"},
      {"--platform", "xcb"},
      {"-display", ":9"},
      {"-style", "Fusion"},
      {"-style=Fusion"},
      {"--stylesheet=none.qss"},
      {"-reverse", "-qwindowtitle", "a title", "-session", "s1"},
  };
  for (const Args& args : accepted) {
    SCOPED_TRACE(args.empty() ? "no arguments" : args.front());
    const auto result = Run(args);
    EXPECT_EQ(result.exitStatus, kNoDisplay) << result.err;
    EXPECT_EQ(result.err.find("Usage:"), std::string::npos) << result.err;
  }
}

TEST_F(ProgramArgumentsTest, AnythingElseIsAUsageError) {
  const struct {
    Args args;
    std::string message;
  } cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"-x"}, "unknown option -x"},
      {{"-platform=xcb"}, "unknown option -platform=xcb"},  // Qt takes no "=" here
      {{"--help=yes"}, "unknown option --help=yes"},
      {{"stray"}, "unexpected argument stray"},
      {{"-"}, "unexpected argument -"},
      {{"-style", "Fusion", "stray"}, "unexpected argument stray"},
      {{"-platform"}, "missing value for -platform"},
      {{"--bogus", "--help"}, "unknown option --bogus"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const auto result = Run(c.args);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "quillop: " + c.message +
                              "\nUsage: quillop [OPTION]... [QT-OPTION]...\n"
                              "Try 'quillop --help' for more information.\n");
  }
}

}  // namespace
}  // namespace quillop
