/*
 * Checks the command line in a single pass from left to right and reports what the program is to
 * do. The first help or version option, or the first error, ends the pass, so what follows it is
 * not looked at: "--help --bogus" shows the help, "--bogus --help" is a usage error. Qt's options
 * are only checked against the lists below; argv is left unchanged for QApplication to read.
 */
#include "shell/program_arguments.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace quillop {

const char* const kProgramUsage = "Usage: quillop [OPTION]... [QT-OPTION]...\n";

// The first line repeats kProgramUsage, and codes 2 and 3 repeat the constants in program.cpp:
// change them together.
const char* const kProgramHelp =
    "Usage: quillop [OPTION]... [QT-OPTION]...\n"
    "Keep a signature file fresh with a tagline picked at random: Quillop sits in the\n"
    "notification area and writes the destination file from the source template,\n"
    "with a tagline of the tagline file in place of %TAG% and a line break in place\n"
    "of %LINE%, every few minutes, on demand, or once at start-up.\n"
    "\n"
    "  -h, --help              display this help and exit\n"
    "  -V, --version           output version information and exit\n"
    "\n"
    "Qt's own options (-platform NAME, -display DISPLAY, -style STYLE and the others\n"
    "that every Qt program takes) are passed on to Qt.\n"
    "\n"
    "The settings are read at start-up and saved at each change made in the window\n"
    "(only the keys it changed, so a hand edit stays) and at exit: quillop.ini beside\n"
    "the program when one is there (a portable copy keeps its settings with it);\n"
    "else, for a program in a system folder such as /usr/bin (the package) or in a\n"
    "folder this user cannot write, the user's own\n"
    "$XDG_CONFIG_HOME/quillop/quillop.ini (~/.config/quillop/quillop.ini when\n"
    "XDG_CONFIG_HOME is unset or not absolute); else quillop.ini beside the program.\n"
    "\n"
    "Exit status:\n"
    " 0  if OK,\n"
    " 2  if the command line was wrong,\n"
    " 3  if no display (X11 or Wayland) could be opened.\n";

namespace {

// Qt's standard options (QGuiApplication and QApplication); Qt takes each with one or two
// leading dashes, and a value as the next argument, or after "=" for the three that allow it.
constexpr std::array<std::string_view, 12> kQtOptionsWithValue = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "style",         "stylesheet"};
// "style" and "stylesheet" are in both lists, as "-style fusion" and "-style=fusion" are both
// accepted. "qmljsdebugger" is only here, so without "=" it is an unknown option.
constexpr std::array<std::string_view, 3> kQtOptionsWithJoinedValue = {"style", "stylesheet",
                                                                       "qmljsdebugger"};
// These take no value: the next argument is checked as an option of its own, and "-sync=1" is
// refused.
constexpr std::array<std::string_view, 5> kQtFlags = {"reverse", "widgetcount", "nograb", "dograb",
                                                      "sync"};

template <std::size_t N>
bool Holds(const std::array<std::string_view, N>& names, std::string_view name) {
  // The whole name must match, in the same case; abbreviations are not accepted.
  return std::ranges::find(names, name) != names.end();
}

ProgramArguments UsageError(std::string error) {
  return ProgramArguments{ProgramAction::kUsageError, std::move(error)};
}

}  // namespace

ProgramArguments ReadProgramArguments(int argc, const char* const* argv) {
  // Starts after the program's own name; without further arguments the result is kRun.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-h" || arg == "--help") return ProgramArguments{ProgramAction::kHelp, {}};
    if (arg == "-V" || arg == "--version") return ProgramArguments{ProgramAction::kVersion, {}};
    // Refuses plain words, a lone "-" and an empty argument. The size is tested first, so arg[0]
    // is not read from an empty string.
    if (arg.size() < 2 || arg[0] != '-') {
      return UsageError("unexpected argument " + std::string(arg));
    }
    // A bare "--" leaves an empty name, which is in none of the lists and so ends as an unknown
    // option.
    const std::string_view name = arg.substr(arg.starts_with("--") ? 2 : 1);
    const std::size_t equals = name.find('=');
    if (equals != std::string_view::npos) {
      // For "-style=fusion" equals is 5, and the part before it, "style", is looked up. The value
      // is not checked, so "-style=" passes too.
      if (!Holds(kQtOptionsWithJoinedValue, name.substr(0, equals))) {
        return UsageError("unknown option " + std::string(arg));
      }
    } else if (Holds(kQtOptionsWithValue, name)) {
      // Steps over the value without looking at it: in "-platform --help" the second word is the
      // platform's name, not a request for help.
      if (++i == argc) return UsageError("missing value for " + std::string(arg));
    } else if (!Holds(kQtFlags, name)) {
      return UsageError("unknown option " + std::string(arg));
    }
  }
  return ProgramArguments{};
}

}  // namespace quillop
