#include "cli/pick_options.h"

#include <getopt.h>

namespace quillop::cli {

const char* const kPickUsage = "Usage: quillop-pick [OPTION]...\n";

const char* const kPickHelp =
    "Usage: quillop-pick [OPTION]...\n"
    "Pick a tagline at random from the tagline file and write the destination file\n"
    "from the source template, with the tagline in place of %TAG% and a line break\n"
    "in place of %LINE%; print the tagline chosen.\n"
    "\n"
    "      --settings=FILE     take the file names from the Options section of FILE\n"
    "      --tagfile=FILE      the tagline file: one tagline per non-empty line\n"
    "      --source=FILE       the source template\n"
    "      --destination=FILE  the file to write; - writes to standard output\n"
    "      --tagline=TEXT      write with TEXT instead of a tagline picked at random\n"
    "      --count             print how many taglines the tagline file holds\n"
    "      --list              print the taglines, one a line (at most 32000)\n"
    "      --null              with --list, end each tagline with NUL, not newline\n"
    "      --unix              a lone LF ends a line in every file, also in one that\n"
    "                          holds CRs, and each line written ends with LF\n"
    "  -h, --help              display this help and exit\n"
    "  -V, --version           output version information and exit\n"
    "\n"
    "Without --unix a file that holds no CR has lines ended by LF; in a file that\n"
    "holds a CR a line ends at CR or CR LF and a lone LF is part of its line. The\n"
    "lines written end as the template's: with LF for an LF template (or one without\n"
    "any line end), with CR LF for one with CR line ends.\n"
    "\n"
    "Names given as options win over those of --settings. With none of --settings,\n"
    "--tagfile, --source and --destination, the names come from quillop's settings\n"
    "file: quillop.ini beside the program when one is there (a portable copy keeps\n"
    "its settings with it); else, for a program in a system folder such as /usr/bin\n"
    "(the package) or in a folder this user cannot write, the user's own\n"
    "$XDG_CONFIG_HOME/quillop/quillop.ini (~/.config/quillop/quillop.ini when\n"
    "XDG_CONFIG_HOME is unset or not absolute); else quillop.ini beside the program.\n"
    "\n"
    "A tagline file or template that is no regular file (a FIFO, a device) is read\n"
    "up to 16 MiB; past that the read fails with \"File too large\".\n"
    "\n"
    "Exit status:\n"
    " 0  if OK,\n"
    " 1  if the pick, count or list failed (the reason is on standard error),\n"
    " 2  if the command line was wrong.\n"
    "SIGTERM, SIGINT and SIGHUP end it at once, by that signal (128 + its number in\n"
    "the shell); unless the signal was ignored when it started (nohup).\n";

namespace {

enum OptionId {
  kSettings = 1,
  kTagfile,
  kSource,
  kDestination,
  kTagline,
  kCount,
  kList,
  kNull,
  kUnix,
  kHelp,
  kVersion
};

const option kLongOptions[] = {
    {"settings", required_argument, nullptr, kSettings},
    {"tagfile", required_argument, nullptr, kTagfile},
    {"source", required_argument, nullptr, kSource},
    {"destination", required_argument, nullptr, kDestination},
    {"tagline", required_argument, nullptr, kTagline},
    {"count", no_argument, nullptr, kCount},
    {"list", no_argument, nullptr, kList},
    {"null", no_argument, nullptr, kNull},
    {"unix", no_argument, nullptr, kUnix},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

ParsedOptions Usage(std::string error) { return ParsedOptions{std::nullopt, std::move(error)}; }

}  // namespace

ParsedOptions ParsePickOptions(int argc, char** argv) {
  PickOptions options;
  int modes = 0;
  opterr = 0;  // the messages are ours
  optind = 1;
  for (;;) {
    const int id = getopt_long(argc, argv, ":hV", kLongOptions, nullptr);
    if (id == -1) break;
    switch (id) {
      case kSettings:
        options.settingsFile = optarg;
        break;
      case kTagfile:
        options.tagfile = optarg;
        break;
      case kSource:
        options.source = optarg;
        break;
      case kDestination:
        options.destination = optarg;
        break;
      case kTagline:
        options.mode = PickMode::kGiven;
        options.tagline = optarg;
        ++modes;
        break;
      case kCount:
        options.mode = PickMode::kCount;
        ++modes;
        break;
      case kList:
        options.mode = PickMode::kList;
        ++modes;
        break;
      case kNull:
        options.nullSeparated = true;
        break;
      case kUnix:
        options.lineEnds = LineEnds::kLf;
        break;
      case 'h':
      case kHelp:
        options.help = true;
        break;
      case 'V':
      case kVersion:
        options.version = true;
        break;
      case ':':
        return Usage(std::string("missing value for ") + argv[optind - 1]);
      default:
        return Usage(std::string("unknown option ") + argv[optind - 1]);
    }
  }
  if (optind < argc) return Usage(std::string("unexpected argument ") + argv[optind]);
  if (modes > 1) return Usage("--tagline, --count and --list exclude each other");
  if (options.nullSeparated && options.mode != PickMode::kList)
    return Usage("--null goes with --list");
  return ParsedOptions{options, {}};
}

}  // namespace quillop::cli
