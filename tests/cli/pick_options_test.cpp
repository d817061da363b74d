// The collection options of quillop-pick, parsed in-process: the values taken, the usage
// errors, and how the given ones and the settings file's make the options of a pick.

#include "cli/pick_options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "settings/collection_settings.h"

namespace quillop {
namespace {

using Args = std::vector<std::string>;

// Takes the arguments by value, so the program name can be put in front and the parser gets
// writable strings without touching the caller's list. The pointers handed over point into this
// copy, which lives until the function returns.
cli::ParsedOptions Parse(Args args) {
  args.insert(args.begin(), "quillop-pick");
  // Filled only after the insert above: inserting moves the strings, and pointers taken earlier
  // would no longer match them.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  // Ends the array with a null pointer as main's argv does. The count passed below leaves it out:
  // for {"--count"} it is 2, with three entries in argv.
  argv.push_back(nullptr);
  return cli::ParsePickOptions(static_cast<int>(args.size()), argv.data());
}

// Makes the one-line label that SCOPED_TRACE shows for a failing case: {"--order", "next"} becomes
// "--order next", and an empty list an empty label.
std::string Joined(const Args& args) {
  std::string joined;
  for (const std::string& arg : args) joined += (joined.empty() ? "" : " ") + arg;
  return joined;
}

// Each case checks all four fields, so an option that sets a neighbour's field fails too. The
// table covers both spellings, "--order=x" and "--order x", leading zeros ("007" is 7, read as
// decimal), the largest 32-bit value, and a repeated option, where the last one wins.
TEST(PickOptionsTest, CollectionOptionsTakeTheirValues) {
  const struct {
    Args args;
    // Optional, because "not given" must stay apart from every real value: "--max-lines=0" has to
    // yield 0, not nullopt, or it could not lift a limit set in the settings file.
    std::optional<PickOrder> order;
    std::optional<TaglineFormat> format;
    std::optional<std::int32_t> maxLines;
    std::optional<std::int32_t> maxLength;
  } cases[] = {
      // None given: the settings file's hold, not the defaults.
      {{}, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {{"--order=random"}, PickOrder::kRandom, std::nullopt, std::nullopt, std::nullopt},
      {{"--order=shuffle"}, PickOrder::kShuffle, std::nullopt, std::nullopt, std::nullopt},
      {{"--order", "sequence"}, PickOrder::kSequence, std::nullopt, std::nullopt, std::nullopt},
      {{"--format=auto"}, std::nullopt, TaglineFormat::kAuto, std::nullopt, std::nullopt},
      {{"--format=lines"}, std::nullopt, TaglineFormat::kLines, std::nullopt, std::nullopt},
      {{"--format", "fortune"}, std::nullopt, TaglineFormat::kFortune, std::nullopt, std::nullopt},
      {{"--max-lines=0"}, std::nullopt, std::nullopt, 0, std::nullopt},
      {{"--max-lines", "3"}, std::nullopt, std::nullopt, 3, std::nullopt},
      {{"--max-length=007"}, std::nullopt, std::nullopt, std::nullopt, 7},
      {{"--max-length", "2147483647"}, std::nullopt, std::nullopt, std::nullopt, 2147483647},
      {{"--order=shuffle", "--order=sequence"},
       PickOrder::kSequence,
       std::nullopt,
       std::nullopt,
       std::nullopt},
      {{"--max-length=80", "--count", "--format=fortune", "--max-lines=2", "--order=shuffle"},
       PickOrder::kShuffle,
       TaglineFormat::kFortune,
       2,
       80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const cli::ParsedOptions parsed = Parse(c.args);
    // Must be an ASSERT: the lines below dereference the options, which are empty after a usage
    // error. It leaves the whole test, so later cases do not run.
    ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
    EXPECT_EQ(parsed.options->order, c.order);
    EXPECT_EQ(parsed.options->format, c.format);
    EXPECT_EQ(parsed.options->maxLines, c.maxLines);
    EXPECT_EQ(parsed.options->maxLength, c.maxLength);
  }
}

// Compares the full message, so wording changes have to be made here too. A limit must be digits
// alone: a sign, space, fraction or trailing letter is refused, even "-0", and 2147483648 is one
// past the top. In "--max-lines -1" the second argument is taken as the value, not as an option; a
// value counts as missing only when no argument follows.
TEST(PickOptionsTest, WrongCollectionValuesAreUsageErrors) {
  const std::string orders = " for --order (random, shuffle or sequence)";
  const std::string limits = " (0 to 2147483647; 0 is no limit)";
  const struct {
    Args args;
    std::string error;
  } cases[] = {
      {{"--order=Shuffle"}, "invalid value 'Shuffle'" + orders},
      {{"--order="}, "invalid value ''" + orders},
      {{"--order", "next"}, "invalid value 'next'" + orders},
      {{"--order"}, "missing value for --order"},
      {{"--format=fortunes"}, "invalid value 'fortunes' for --format (auto, lines or fortune)"},
      {{"--format"}, "missing value for --format"},
      {{"--max-lines=-1"}, "invalid value '-1' for --max-lines" + limits},
      {{"--max-lines", "-1"}, "invalid value '-1' for --max-lines" + limits},
      {{"--max-lines=abc"}, "invalid value 'abc' for --max-lines" + limits},
      {{"--max-lines=3x"}, "invalid value '3x' for --max-lines" + limits},
      {{"--max-lines=+3"}, "invalid value '+3' for --max-lines" + limits},
      {{"--max-lines= 3"}, "invalid value ' 3' for --max-lines" + limits},
      {{"--max-lines=1.5"}, "invalid value '1.5' for --max-lines" + limits},
      {{"--max-lines="}, "invalid value '' for --max-lines" + limits},
      {{"--max-length=2147483648"}, "invalid value '2147483648' for --max-length" + limits},
      {{"--max-length=-0"}, "invalid value '-0' for --max-length" + limits},
      {{"--max-length"}, "missing value for --max-length"},
      // The first wrong value is the one named.
      {{"--max-lines=2", "--order=x", "--format=y"}, "invalid value 'x'" + orders},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const cli::ParsedOptions parsed = Parse(c.args);
    // EXPECT is enough here, since nothing is dereferenced, and the remaining cases still run.
    EXPECT_FALSE(parsed.options.has_value());
    EXPECT_EQ(parsed.error, c.error);
  }
}

// The four keys as raw settings values, names still text, so that a case can hold unknown
// spellings and negative limits that the enums and parsed options could not express.
struct CollectionKeys {
  const char* pickOrder;
  const char* taglineFormat;
  std::int32_t maxLines;
  std::int32_t maxLength;
};

// Sets only the collection keys; the other settings keep what a default ProgramSettings has.
ProgramSettings WithKeys(const CollectionKeys& keys) {
  ProgramSettings settings;
  settings.PickOrder = keys.pickOrder;
  settings.TaglineFormat = keys.taglineFormat;
  settings.MaxTaglineLines = keys.maxLines;
  settings.MaxTaglineLength = keys.maxLength;
  return settings;
}

// A failure is reported at a line in here, so callers set a SCOPED_TRACE first to tell which case
// it was.
void ExpectOptions(const CollectionOptions& got, PickOrder order, TaglineFormat format,
                   TaglineLimits limits) {
  EXPECT_EQ(got.order, order);
  EXPECT_EQ(got.format, format);
  EXPECT_EQ(got.limits.maxLines, limits.maxLines);
  EXPECT_EQ(got.limits.maxLength, limits.maxLength);
}

// What the settings file holds is taken as far as it is known; the rest picks as a file
// without those keys does.
TEST(CollectionSettingsTest, SettingsGiveTheOptionsOrTheirDefaults) {
  // Each key falls back by itself: {"sequence", "cookies", -1, 72} keeps the order and the length,
  // while the format becomes kAuto and -1 becomes 0, no limit. Names match by exact case, so
  // "Shuffle" gives kRandom.
  const struct {
    CollectionKeys keys;
    PickOrder order;
    TaglineFormat format;
    TaglineLimits limits;
  } cases[] = {
      {{"random", "auto", 0, 0}, PickOrder::kRandom, TaglineFormat::kAuto, {0, 0}},
      {{"shuffle", "fortune", 5, 60}, PickOrder::kShuffle, TaglineFormat::kFortune, {5, 60}},
      {{"sequence", "lines", 1, 0}, PickOrder::kSequence, TaglineFormat::kLines, {1, 0}},
      {{"Shuffle", "FORTUNE", 0, 0}, PickOrder::kRandom, TaglineFormat::kAuto, {0, 0}},
      {{"", "", 0, 0}, PickOrder::kRandom, TaglineFormat::kAuto, {0, 0}},
      {{"sequence", "cookies", -1, 72}, PickOrder::kSequence, TaglineFormat::kAuto, {0, 72}},
      {{"often", "lines", 3, std::numeric_limits<std::int32_t>::min()},
       PickOrder::kRandom,
       TaglineFormat::kLines,
       {3, 0}},
  };
  for (const auto& c : cases) {
    // The first operand is made a std::string because two C string pointers cannot be added.
    SCOPED_TRACE(std::string(c.keys.pickOrder) + " " + c.keys.taglineFormat + " " +
                 std::to_string(c.keys.maxLines) + " " + std::to_string(c.keys.maxLength));
    ExpectOptions(CollectionOptionsOf(WithKeys(c.keys)), c.order, c.format, c.limits);
  }
}

// Each option given wins over its key alone; 0 given lifts a limit the file sets.
TEST(CollectionSettingsTest, GivenOptionsWinOverTheSettingsFile) {
  // All four values differ from the defaults (random, auto, 0, 0), so a key lost on the way shows
  // up instead of passing as its default.
  const ProgramSettings fromFile = WithKeys({"shuffle", "fortune", 5, 60});
  const struct {
    Args args;
    PickOrder order;
    TaglineFormat format;
    TaglineLimits limits;
  } cases[] = {
      {{}, PickOrder::kShuffle, TaglineFormat::kFortune, {5, 60}},
      {{"--tagfile=t.txt", "--count"}, PickOrder::kShuffle, TaglineFormat::kFortune, {5, 60}},
      {{"--order=random"}, PickOrder::kRandom, TaglineFormat::kFortune, {5, 60}},
      {{"--format=auto"}, PickOrder::kShuffle, TaglineFormat::kAuto, {5, 60}},
      {{"--max-lines=0"}, PickOrder::kShuffle, TaglineFormat::kFortune, {0, 60}},
      {{"--max-length=0"}, PickOrder::kShuffle, TaglineFormat::kFortune, {5, 0}},
      {{"--order=sequence", "--format=lines", "--max-lines=1", "--max-length=9"},
       PickOrder::kSequence,
       TaglineFormat::kLines,
       {1, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const cli::ParsedOptions parsed = Parse(c.args);
    ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
    // The file's keys become options first, then the given ones are laid over them. With
    // "--max-lines=0" the limits go from {5, 60} to {0, 60}; fields left nullopt by the parser
    // keep the file's value, as with "--tagfile" and "--count", which touch none of the four.
    ExpectOptions(cli::WithGivenCollectionOptions(*parsed.options, CollectionOptionsOf(fromFile)),
                  c.order, c.format, c.limits);
  }
}

}  // namespace
}  // namespace quillop
