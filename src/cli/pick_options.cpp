/*
 * Turns the argument vector into a PickOptions, or into one error sentence when the command line
 * is wrong, and lays what was given over the settings file's collection options. ParsePickOptions
 * walks the arguments with getopt_long, storing as it goes, and stops at the first bad option or
 * value. Rules that involve several options wait until the walk is over, so the order of options
 * does not matter to them. Values not given stay empty optionals, which is how
 * WithGivenCollectionOptions later tells "not given" from a given 0.
 */
#include "cli/pick_options.h"

#include <getopt.h>

#include <charconv>
#include <string_view>

namespace quillop::cli {

// A const at namespace scope has internal linkage by default; the extern declarations in the
// header, seen first, are what let other sources link to this and to kPickHelp.
const char* const kPickUsage = "Usage: quillop-pick [OPTION]...\n";

// Nothing here is generated: option names repeat kLongOptions, the allowed values repeat the texts
// passed to InvalidValue, and the exit statuses repeat the kExit constants of pick_command.h. A
// change to one of those needs the same change here.
const char* const kPickHelp =
    "Usage: quillop-pick [OPTION]...\n"
    "Pick a tagline at random from the tagline file and write the destination file\n"
    "from the source template, with the tagline in place of %TAG% and a line break\n"
    "in place of %LINE%; print the tagline chosen.\n"
    "\n"
    "      --settings=FILE     take the file names and the tagline options from\n"
    "                          the Options section of FILE\n"
    "      --tagfile=FILE      the tagline file: one tagline per non-empty line, a\n"
    "                          fortune file, or a folder of such files\n"
    "      --source=FILE       the source template\n"
    "      --destination=FILE  the file to write; - writes to standard output\n"
    "      --tagline=TEXT      write with TEXT instead of a tagline picked at random\n"
    "      --order=ORDER       how a pick draws: random (the default), shuffle or\n"
    "                          sequence\n"
    "      --format=FORMAT     how the tagline file is read: auto (the default),\n"
    "                          lines or fortune\n"
    "      --max-lines=N       pick only among taglines of at most N lines\n"
    "      --max-length=N      pick only among taglines of at most N characters,\n"
    "                          line breaks not counted; for both, 0 (the default)\n"
    "                          is no limit\n"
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
    "A fortune file holds taglines of one or more lines separated by lines holding\n"
    "only %; a tagline's line breaks become %LINE%, and empty ones are passed over.\n"
    "With --format=auto a file with a line holding only % near its start is read as\n"
    "one. A folder stands for every regular file in it, in name order, except\n"
    "hidden files, names ending in ~ and the .dat indexes of fortune files; each\n"
    "tagline of all of them is as likely to be picked as any other.\n"
    "\n"
    "--order=shuffle picks each tagline once, in random order, before any comes\n"
    "again, and never the same one twice in a row; --order=sequence picks the one\n"
    "after the last one picked, and the first after the last. They remember their\n"
    "place in a small state file kept for the settings file, shared by quillop and\n"
    "every quillop-pick.\n"
    "\n"
    "Names and options given win over those of --settings (the keys Tagfile,\n"
    "Source, Destination, PickOrder, TaglineFormat, MaxTaglineLines and\n"
    "MaxTaglineLength). With none of --settings, --tagfile, --source and\n"
    "--destination, they come from quillop's settings file: quillop.ini beside the\n"
    "program when one is there (a portable copy keeps its settings with it); else,\n"
    "for a program in a system folder such as /usr/bin (the package) or in a folder\n"
    "this user cannot write, the user's own $XDG_CONFIG_HOME/quillop/quillop.ini\n"
    "(~/.config/quillop/quillop.ini when XDG_CONFIG_HOME is unset or not absolute);\n"
    "else quillop.ini beside the program.\n"
    "\n"
    "A file name given, or read from the settings file, that starts with ~/ (or is\n"
    "~) is in the home folder, as the shell would have it.\n"
    "\n"
    "A destination that holds text quillop did not write (a signature of your own)\n"
    "is replaced only once a copy of that text is kept beside it, named\n"
    "FILE.before-quillop (FILE.before-quillop.1, .2, ... when that is taken); the\n"
    "copy is named on standard error. What quillop writes is recorded beside the\n"
    "state file, so the next pick replaces it without a copy.\n"
    "\n"
    "A template with no %TAG% (no tagline is written) or with a line \"--\" that lacks\n"
    "the space of the signature separator \"-- \" is written, with a warning on\n"
    "standard error.\n"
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

// The ids run from 1 to 15, clear of the other values getopt_long can return here: -1 at the end,
// ':' (58), '?' (63), 'V' (86) and 'h' (104). An id that met one of these would land in the wrong
// case of the switch.
enum OptionId {
  kSettings = 1,
  kTagfile,
  kSource,
  kDestination,
  kTagline,
  kOrder,
  kFormat,
  kMaxLines,
  kMaxLength,
  kCount,
  kList,
  kNull,
  kUnix,
  kHelp,
  kVersion
};

// With a null flag pointer getopt_long returns the id in the last field. It also accepts an
// unambiguous beginning of a name: --dest means --destination, while --tag fits both --tagfile and
// --tagline and is refused. A new name can therefore make an abbreviation ambiguous that worked
// before. The all-zero entry ends the table.
const option kLongOptions[] = {
    {"settings", required_argument, nullptr, kSettings},
    {"tagfile", required_argument, nullptr, kTagfile},
    {"source", required_argument, nullptr, kSource},
    {"destination", required_argument, nullptr, kDestination},
    {"tagline", required_argument, nullptr, kTagline},
    {"order", required_argument, nullptr, kOrder},
    {"format", required_argument, nullptr, kFormat},
    {"max-lines", required_argument, nullptr, kMaxLines},
    {"max-length", required_argument, nullptr, kMaxLength},
    {"count", no_argument, nullptr, kCount},
    {"list", no_argument, nullptr, kList},
    {"null", no_argument, nullptr, kNull},
    {"unix", no_argument, nullptr, kUnix},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// An empty options member is what marks a failure, so the error text travels without any partly
// filled PickOptions.
ParsedOptions Usage(std::string error) { return ParsedOptions{std::nullopt, std::move(error)}; }

// Digits only, as the help shows N: a sign, a blank or a fraction is refused, not guessed at.
std::optional<std::int32_t> ParseLimit(std::string_view text) {
  std::int32_t value = 0;
  // The empty test comes first because front() needs a character. The digit test is what refuses
  // "-5", since from_chars accepts a minus sign for a signed type.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so "12x" yields 12 with end at the x
  // and is refused by the second test. "2147483648" is one too large for the type and is refused
  // by the first. "007" passes as 7.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// For --order=foo this gives: invalid value 'foo' for --order (random, shuffle or sequence).
ParsedOptions InvalidValue(const char* option, const char* value, const char* allowed) {
  return Usage(std::string("invalid value '") + value + "' for --" + option + " (" + allowed + ")");
}

constexpr const char* kLimitValues = "0 to 2147483647; 0 is no limit";

}  // namespace

// getopt keeps its place in global variables, so two parses must not run at the same time. --help
// and --version just set a flag and the walk goes on, so --help followed by an unknown option is
// still a usage error. When an option that stores a value is repeated, the later value replaces
// the earlier one.
ParsedOptions ParsePickOptions(int argc, char** argv) {
  PickOptions options;
  // Counts the options that choose a mode, because options.mode itself remembers just the last of
  // them.
  int modes = 0;
  opterr = 0;  // the messages are ours
  optind = 0;  // not 1: glibc then also forgets what an earlier parse left behind
  for (;;) {
    // The leading colon makes getopt_long return ':' for a missing value instead of '?', which
    // keeps that error apart from an unknown option.
    const int id = getopt_long(argc, argv, ":hV", kLongOptions, nullptr);
    if (id == -1) break;
    switch (id) {
      case kSettings:
        // optarg points into argv; assigning it to the string makes a copy, so the result does not
        // depend on argv afterwards. An empty value, as in --settings=, still counts as given.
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
      case kOrder:
        options.order = ParsePickOrder(optarg);
        if (!options.order) return InvalidValue("order", optarg, "random, shuffle or sequence");
        break;
      case kFormat:
        options.format = ParseTaglineFormat(optarg);
        if (!options.format) return InvalidValue("format", optarg, "auto, lines or fortune");
        break;
      case kMaxLines:
        options.maxLines = ParseLimit(optarg);
        // This asks whether the optional is empty, not whether the limit is zero: --max-lines=0
        // yields an optional holding 0 and passes.
        if (!options.maxLines) return InvalidValue("max-lines", optarg, kLimitValues);
        break;
      case kMaxLength:
        options.maxLength = ParseLimit(optarg);
        if (!options.maxLength) return InvalidValue("max-length", optarg, kLimitValues);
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
        // By now getopt_long has moved optind past the option that lacks its value, so the option
        // is the element before it.
        return Usage(std::string("missing value for ") + argv[optind - 1]);
      default:
        return Usage(std::string("unknown option ") + argv[optind - 1]);
    }
  }
  // glibc moves arguments that are no options behind the options while it walks, so the first of
  // them is at optind wherever it was typed.
  if (optind < argc) return Usage(std::string("unexpected argument ") + argv[optind]);
  // Repeating one of them counts as well: --count --count makes modes 2 and is refused with the
  // same message.
  if (modes > 1) return Usage("--tagline, --count and --list exclude each other");
  // Tested after the walk so that --null may come before --list.
  if (options.nullSeparated && options.mode != PickMode::kList)
    return Usage("--null goes with --list");
  return ParsedOptions{options, {}};
}

// Works on its own copy of the settings and returns it, so the caller's object keeps its values.
// With maxLines 5 in the settings and --max-lines=0 given, the result is 0, no limit; without the
// option it stays 5.
CollectionOptions WithGivenCollectionOptions(const PickOptions& options,
                                             CollectionOptions fromSettings) {
  if (options.order) fromSettings.order = *options.order;
  if (options.format) fromSettings.format = *options.format;
  if (options.maxLines) fromSettings.limits.maxLines = *options.maxLines;
  if (options.maxLength) fromSettings.limits.maxLength = *options.maxLength;
  return fromSettings;
}

}  // namespace quillop::cli
