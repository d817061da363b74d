// Tagline collections: fortune files, folders of tagline files and the limits on a tagline, as
// counted, looked up and listed, and picked by the engine in each order.

#include "engine/tagline_collection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/unprivileged_user.h"
#include "engine/engine_fixture.h"
#include "engine/pick_order.h"
#include "files/collection_files.h"

namespace quillop {
namespace {

using testing::EngineTest;
using testing::ReadBytes;
using testing::WriteBytes;

using Strings = std::vector<std::string>;

const char* const kSystemFortunes = "/usr/share/games/fortunes";

// Sets the format and the limits and leaves the other options at their defaults. The limits are
// given as lines, then characters, and 0 in either place means no limit.
CollectionOptions Reading(TaglineFormat format, TaglineLimits limits = {}) {
  CollectionOptions options;
  options.format = format;
  options.limits = limits;
  return options;
}

// Hears what the engine tells about a collection: the count beyond the limits too, and a pick
// memory that could not be kept.
class CollectionReport final : public PickReport {
 public:
  // Both counts are optional so that a test can tell a count of 0 from a count that was not
  // reported.
  std::optional<std::int64_t> total;
  std::optional<std::int64_t> count;
  std::string written;
  std::string status;
  std::string memoryNotKept;

  void CountedAll(std::int64_t n) override { total = n; }
  void Counted(std::int64_t n) override { count = n; }
  void Written(const std::string& tagline) override { written = tagline; }
  void Failed(const std::string& text) override { status = text; }
  void MemoryNotKept(const std::string& message) override { memoryNotKept = message; }

  // Resets every field, so that nothing heard from an earlier pick can pass for a report of the
  // next one.
  void Clear() {
    total.reset();
    count.reset();
    written.clear();
    status.clear();
    memoryNotKept.clear();
  }
};

class CollectionTest : public EngineTest {
 protected:
  CollectionReport heard;

  void SetUp() override {
    // The template ends its lines with CR LF, so a pick of a one-line tagline leaves "-- \r\n",
    // the tagline and "\r\n" in the destination.
    SetSource("-- \r\n%TAG%\r\n");
    SetDestination();
  }

  // Writes a file under the test folder, making the folders it is in.
  std::string Put(const std::string& name, const std::string& bytes) const {
    const std::string path = dir.File(name);
    // Folders that exist already are no error here, so several files can be put into the same
    // folder one after another.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteBytes(path, bytes);
    return path;
  }

  // A fresh report for each pick.
  PickOutcome PickHeard() {
    heard.Clear();
    return engine.PickTagline(files, heard);
  }

  // Reads the taglines straight from the file, without a count or a lookup, which gives the tests
  // an independent result to hold those two against.
  static Strings TaglinesOf(const std::string& path, TaglineFormat format) {
    auto file = InputFile::Open(path);
    if (!file) {
      ADD_FAILURE() << path << " did not open";
      return {};
    }
    Strings taglines;
    // The callback returns true to go on to the next tagline, so the reading runs to the end of
    // the file.
    ForEachTagline(*file, format, LineEnds::kFile, [&](std::string& tagline) {
      taglines.push_back(tagline);
      return true;
    });
    return taglines;
  }

  // There is no format that could stand for a file that did not open, so this throws, and the test
  // fails with the message.
  static TaglineFormat Detect(const std::string& path) {
    auto file = InputFile::Open(path);
    if (!file) throw std::runtime_error(path + " did not open");
    return DetectTaglineFormat(*file);
  }

  // Every fitting tagline of the collection by its number, 1 to the count, as a pick gets it.
  static Strings LookUpAll(const CollectionCount& count, const TaglineLimits& limits = {}) {
    // The limits must be the ones the count was made with: the numbers run over the fitting
    // taglines, so other limits would give the same number to another tagline.
    Strings taglines;
    for (std::int64_t k = 1; k <= count.fitting; ++k) {
      const CollectionLookup lookup =
          ReadCollectionTagline(count, static_cast<std::uint64_t>(k), limits);
      EXPECT_TRUE(lookup.opened) << k;
      // A missing tagline leaves a text with its number in the list, so the comparison in the test
      // shows where the gap is and the later entries keep their places.
      taglines.push_back(lookup.tagline.value_or("<none at " + std::to_string(k) + ">"));
    }
    return taglines;
  }

  static std::string Numbered(int n) {
    std::string bytes;
    for (int i = 1; i <= n; ++i) bytes += "tagline " + std::to_string(i) + "\n";
    return bytes;
  }
};

// --- Fortune files -------------------------------------------------------------------------

// Read, counted and looked up alike: a count that disagrees with the reading would make a pick
// miss taglines or fail on the last ones.
TEST_F(CollectionTest, FortuneCookiesAreTheTextBetweenPercentLines) {
  // Each line break inside a cookie becomes %LINE%, whatever line ends the file has, so "first", a
  // blank line and "third" give first%LINE%%LINE%third. Only a line that is exactly % separates,
  // and a stretch without text between two separators is no cookie.
  const struct {
    const char* name;
    std::string bytes;
    Strings cookies;
  } cases[] = {
      {"LF", "one\n%\ntwo\nlines\n%\n", {"one", "two%LINE%lines"}},
      {"CR LF", "one\r\n%\r\ntwo\r\nlines\r\n%\r\n", {"one", "two%LINE%lines"}},
      {"CR alone", "one\r%\rtwo", {"one", "two"}},
      {"blank lines inside kept, around dropped",
       "\n\nfirst\n\nthird\n\n\nsixth\n\n%\n\n",
       {"first%LINE%%LINE%third%LINE%%LINE%%LINE%sixth"}},
      {"leading %", "%\none\n%\ntwo\n%\n", {"one", "two"}},
      {"trailing % without a line end", "one\n%\ntwo\n%", {"one", "two"}},
      {"last cookie without a closing %", "one\n%\ntwo\nthree", {"one", "two%LINE%three"}},
      {"two % lines in a row", "one\n%\n%\ntwo\n", {"one", "two"}},
      {"only blank lines between % lines", "one\n%\n\n\n%\ntwo\n", {"one", "two"}},
      {"% with trailing spaces is text", "one\n% \ntwo\n%\n", {"one%LINE%% %LINE%two"}},
      {"%% and 50% are text", "50%\n%%\n%\n", {"50%%LINE%%%"}},
      {"indentation kept", "  /\\_/\\\n ( o.o )\n%\n", {"  /\\_/\\%LINE% ( o.o )"}},
      {"Ctrl-Z ends the file", "one\n%\ntwo\x1a\n%\nthree\n", {"one", "two"}},
      {"empty file", "", {}},
      {"only separators and blank lines", "%\n%\n\n%\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Put("cookies", c.bytes);
    EXPECT_EQ(TaglinesOf(path, TaglineFormat::kFortune), c.cookies);
    const CollectionCount count = CountCollection(path, Reading(TaglineFormat::kFortune));
    ASSERT_TRUE(count.opened);
    // No limits are set here, so LookUpAll, which runs to the fitting count, has to reach as many
    // cookies as the total says.
    EXPECT_EQ(count.total, static_cast<std::int64_t>(c.cookies.size()));
    EXPECT_EQ(LookUpAll(count), c.cookies);
    // The cap of 100 is far above the number of cookies in any case, so it cuts nothing off.
    EXPECT_EQ(ReadCollectionList(path, Reading(TaglineFormat::kFortune), 100).entries, c.cookies);
  }
}

// An LF file whose first CR stands past the first read buffer is read again with CR line ends,
// where a lone LF is text: the count must forget what it counted by LF, and a lookup must not
// hand out what it read by LF before the CR showed.
TEST_F(CollectionTest, FileWithALateCrIsCountedAndLookedUpAsReadAgain) {
  // The front has LF line ends only and a % line after each cookie. Read by LF it would give
  // thousands of cookies; read by CR it is the beginning of one single line.
  std::string front;
  for (int i = 0; front.size() < 300 * 1024; ++i) front += "cookie " + std::to_string(i) + "\n%\n";
  const std::string path = Put("late-cr", front + "last\r\n%\r\nafter\r\n");
  // With CR line ends the first line is the whole front and "last", the second is % and the third
  // is "after". As a fortune file that makes two taglines; as lines it makes three, since % is
  // then a tagline like the others.
  const struct {
    const char* name;
    TaglineFormat format;
    Strings taglines;
  } cases[] = {
      {"fortune", TaglineFormat::kFortune, {front + "last", "after"}},
      {"lines", TaglineFormat::kLines, {front + "last", "%", "after"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Compared whole, never printed: the first tagline is 300 KiB.
    const Strings read = TaglinesOf(path, c.format);
    EXPECT_TRUE(read == c.taglines) << read.size() << " taglines";
    const CollectionCount count = CountCollection(path, Reading(c.format));
    EXPECT_EQ(count.total, static_cast<std::int64_t>(c.taglines.size()));
    const Strings found = LookUpAll(count);
    EXPECT_TRUE(found == c.taglines)
        << found.size() << " found, the first " << found.front().size() << " bytes";
    // No line limit and ten characters: the first tagline is far too long, while "%" and "after"
    // fit.
    const TaglineLimits shortOnes{0, 10};
    const CollectionCount limited = CountCollection(path, Reading(c.format, shortOnes));
    EXPECT_EQ(limited.total, static_cast<std::int64_t>(c.taglines.size()));
    // The numbers start again at 1 with the first fitting tagline, so the expected list is the
    // full one without its first entry. The total above still includes the long one.
    EXPECT_EQ(LookUpAll(limited, shortOnes), Strings(c.taglines.begin() + 1, c.taglines.end()));
  }
}

// --- Format detection ----------------------------------------------------------------------

TEST_F(CollectionTest, LineHoldingOnlyPercentNearTheStartMakesAFortuneFile) {
  // Lines of x up to `end` bytes (the last byte a line end), for the 64 KiB boundary.
  const auto filler = [](std::size_t end) { return std::string(end - 1, 'x') + "\n"; };
  // In the boundary case the filler takes 65534 bytes, so the % is at offset 65534 and its line
  // end at 65535, the last byte looked at. In the case after it the % is at offset 65536, the
  // first byte beyond.
  const struct {
    const char* name;
    std::string bytes;
    TaglineFormat format;
  } cases[] = {
      {"% line after text", "one\n%\ntwo\n", TaglineFormat::kFortune},
      {"% line first", "%\none\n", TaglineFormat::kFortune},
      {"% line as the last byte", "one\n%", TaglineFormat::kFortune},
      {"CR LF % line", "one\r\n%\r\ntwo\r\n", TaglineFormat::kFortune},
      {"CR % line", "one\r%\rtwo", TaglineFormat::kFortune},
      {"no % line", "one\ntwo\n", TaglineFormat::kLines},
      {"% within lines", "50% off\n100%\n", TaglineFormat::kLines},
      {"% with a trailing space", "one\n% \ntwo\n", TaglineFormat::kLines},
      {"%% line", "one\n%%\ntwo\n", TaglineFormat::kLines},
      {"%LINE% line", "one%LINE%two\n%LINE%\n", TaglineFormat::kLines},
      {"% line only after Ctrl-Z", "one\x1a\n%\n", TaglineFormat::kLines},
      {"empty", "", TaglineFormat::kLines},
      {"% line ending at the 64 KiB boundary", filler(kFormatLookahead - 2) + "%\nmore\n",
       TaglineFormat::kFortune},
      {"% line only past the first 64 KiB (the heuristic looks no further)",
       filler(kFormatLookahead) + "%\nmore\n", TaglineFormat::kLines},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Put("taglines", c.bytes);
    EXPECT_EQ(Detect(path), c.format);
    // The engine goes by the same: a fortune file's cookies, a lines file's lines.
    const CollectionCount count = CountCollection(path, {});
    // The index in the next line is valid only with a member there, hence the assertion that ends
    // the test otherwise.
    ASSERT_EQ(count.members.size(), 1u);
    // The options asked for no format, so what the member records is the detected one.
    EXPECT_EQ(count.members[0].format, c.format);
  }
}

TEST_F(CollectionTest, FormatOptionOverridesTheDetection) {
  // This file tells the two readings apart by its taglines: as a fortune file it has two, the
  // first of two lines; as lines it has four, with the % line among them.
  const std::string fortune = Put("fortune", "one\ntwo\n%\nthree\n");
  const std::string lines = Put("lines.txt", "one\ntwo\n");
  const struct {
    const char* name;
    std::string path;
    TaglineFormat format;
    Strings taglines;
  } cases[] = {
      {"fortune file, auto", fortune, TaglineFormat::kAuto, {"one%LINE%two", "three"}},
      {"fortune file as fortune", fortune, TaglineFormat::kFortune, {"one%LINE%two", "three"}},
      {"fortune file as lines", fortune, TaglineFormat::kLines, {"one", "two", "%", "three"}},
      {"lines file, auto", lines, TaglineFormat::kAuto, {"one", "two"}},
      {"lines file as lines", lines, TaglineFormat::kLines, {"one", "two"}},
      {"lines file as fortune", lines, TaglineFormat::kFortune, {"one%LINE%two"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CollectionOptions options = Reading(c.format);
    const CollectionCount count = CountCollection(c.path, options);
    EXPECT_EQ(LookUpAll(count), c.taglines);
    EXPECT_EQ(ReadCollectionList(c.path, options, 100).entries, c.taglines);
    // The engine's own way to the taglines (the index for a plain lines file) agrees.
    files.tagfile = c.path;
    files.collection = options;
    std::set<std::string> picked;
    // The clock's value seeds the draw, so the picks are the same in each run of the test. The
    // loop ends as soon as every tagline has come up. One that stays out after 200 seeds makes the
    // set too small, and a tagline read in the wrong format makes it differ.
    for (std::uint32_t seed = 0; seed < 200 && picked.size() < c.taglines.size(); ++seed) {
      clock.Set(seed * 7919);
      ASSERT_EQ(PickHeard(), PickOutcome::kWritten);
      picked.insert(heard.written);
    }
    EXPECT_EQ(picked, std::set<std::string>(c.taglines.begin(), c.taglines.end()));
  }
}

// --- Folders -------------------------------------------------------------------------------

TEST_F(CollectionTest, FolderHoldsEachRegularTaglineFileOnce) {
  const std::string a = Put("box/a.txt", "a1\na2\n");
  const std::string b = Put("box/b", "b1\nb1 again\n%\nb2\n%\n");
  // Debian links each fortune file as name.u8; a hard link is the same file too.
  std::filesystem::create_symlink("b", dir.File("box/b.u8"));
  // The name c-hard sorts after a.txt, and the path expected below for the two is a.txt.
  std::filesystem::create_hard_link(a, dir.File("box/c-hard"));
  // Skipped: hidden, backup and index files, subfolders (also through a link) and dead links.
  Put("box/.hidden", "hidden\n");
  Put("box/b~", "backup\n");
  // The length is given because the bytes begin with zeros: built from the literal alone, the
  // string would be empty.
  Put("box/b.dat", std::string("\0\0\0\2\0\0\0\2", 8));
  Put("box/sub/inner", "inner\n");
  std::filesystem::create_symlink("sub", dir.File("box/sub-link"));
  std::filesystem::create_symlink("missing", dir.File("box/dead-link"));

  const std::optional<CollectionFiles> listed = ListCollectionFiles(dir.File("box"));
  ASSERT_TRUE(listed.has_value());
  EXPECT_TRUE(listed->folder);
  EXPECT_EQ(listed->paths, (Strings{a, b}));

  const CollectionCount count = CountCollection(dir.File("box"), {});
  ASSERT_TRUE(count.opened);
  EXPECT_TRUE(count.folder);
  ASSERT_EQ(count.members.size(), 2u);
  // The format is found for each member by itself, so one folder can mix a lines file with a
  // fortune file.
  EXPECT_EQ(count.members[0].format, TaglineFormat::kLines);
  EXPECT_EQ(count.members[1].format, TaglineFormat::kFortune);
  // Two lines from a.txt and two cookies from b, where "b1" and "b1 again" are two lines of one
  // cookie.
  EXPECT_EQ(count.total, 4);
  const Strings all = {"a1", "a2", "b1%LINE%b1 again", "b2"};
  EXPECT_EQ(LookUpAll(count), all);
  const CollectionList list = ReadCollectionList(dir.File("box"), {}, 100);
  EXPECT_EQ(list.entries, all);
  EXPECT_EQ(list.paths, (Strings{a, b}));
  // Runs parallel to the entries and gives for each its index in paths: the first two come from
  // a.txt, the last two from b.
  EXPECT_EQ(list.memberOf, (std::vector<std::size_t>{0, 0, 1, 1}));
}

// Byte order, as the C locale sorts: uppercase before lowercase, "10" before "9".
TEST_F(CollectionTest, FolderMembersComeInNameOrder) {
  // The files are made out of order, and each holds its own name as its only tagline, so the
  // entries show directly in which order the members were read.
  for (const char* name : {"b", "9", "a", "10", "B", "a.txt", "_"}) {
    Put(std::string("box/") + name, std::string(name) + "\n");
  }
  // The first bytes decide: "1" is 0x31, "9" 0x39, "B" 0x42, "_" 0x5f and "a" 0x61. The name "a"
  // comes before "a.txt" because it is the beginning of it.
  EXPECT_EQ(ReadCollectionList(dir.File("box"), {}, 100).entries,
            (Strings{"10", "9", "B", "_", "a", "a.txt", "b"}));
  EXPECT_EQ(LookUpAll(CountCollection(dir.File("box"), {})),
            (Strings{"10", "9", "B", "_", "a", "a.txt", "b"}));
}

TEST_F(CollectionTest, FolderWithoutTaglineFilesOpensWithNoTaglines) {
  const struct {
    const char* name;
    Strings files;
  } cases[] = {
      {"empty", {}},
      {"only skipped files", {".hidden", "backup~", "index.dat", "sub/inner"}},
      {"only empty files", {"empty", "separators"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Files from the case before would add to this one, so the folder is made anew each time. It
    // is created even when the case has no files, because the folder itself must exist for the
    // collection to open.
    std::filesystem::remove_all(dir.File("box"));
    std::filesystem::create_directory(dir.File("box"));
    for (const std::string& name : c.files)
      Put("box/" + name, name == "separators" ? "%\n%\n" : "");
    const CollectionCount count = CountCollection(dir.File("box"), {});
    // A folder without taglines still counts as opened, which keeps it apart from a path that
    // could not be read.
    EXPECT_TRUE(count.opened);
    EXPECT_TRUE(count.folder);
    EXPECT_EQ(count.total, 0);
    const CollectionList list = ReadCollectionList(dir.File("box"), {}, 100);
    EXPECT_TRUE(list.opened);
    EXPECT_TRUE(list.entries.empty());

    files.tagfile = dir.File("box");
    WriteBytes(files.destination, "previous");
    // The outcome is "no taglines" and not a failure, the count is reported as 0, and the
    // destination keeps what it held.
    EXPECT_EQ(PickHeard(), PickOutcome::kNoTaglines);
    EXPECT_EQ(heard.count, 0);
    EXPECT_EQ(ReadBytes(files.destination), "previous");
  }
}

TEST_F(CollectionTest, FolderMemberThatDoesNotOpenIsLeftOut) {
  Put("box/a", "readable\n");
  const std::string locked = Put("box/b", "locked away\n");
  Put("box/c", "also readable\n");
  // Mode 0 does not keep root from reading the file, so the test goes on as an unprivileged user.
  // The mode is set and the files are handed over first, while the test still has the rights to do
  // so.
  ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  testing::HandOverToUnprivilegedUser(dir.Path().string());
  testing::HandOverToUnprivilegedUser(dir.File("box"));
  testing::HandOverToUnprivilegedUser(files.source);
  testing::HandOverToUnprivilegedUser(locked);
  testing::AsUnprivilegedUser unprivileged;

  const CollectionCount count = CountCollection(dir.File("box"), {});
  ASSERT_TRUE(count.opened);
  // The locked file adds nothing to the count and leaves no gap in the numbers: 1 is the tagline
  // of a, 2 that of c.
  EXPECT_EQ(count.total, 2);
  EXPECT_EQ(LookUpAll(count), (Strings{"readable", "also readable"}));
  EXPECT_EQ(ReadCollectionList(dir.File("box"), {}, 100).entries,
            (Strings{"readable", "also readable"}));
  files.tagfile = dir.File("box");
  EXPECT_EQ(PickHeard(), PickOutcome::kWritten);
  // Either tagline is right, since this test does not set the clock that seeds the draw. What
  // matters is that no number leads to the locked file.
  EXPECT_TRUE(heard.written == "readable" || heard.written == "also readable") << heard.written;
}

// Every tagline of every file can be drawn, each by one number: a random pick draws the number
// over the whole collection, not a file first.
TEST_F(CollectionTest, EveryNumberReachesADistinctTaglineAcrossFiles) {
  // The numbers go on from file to file in name order: 1 to 3 are in 1.txt, 4 and 5 in 2, none in
  // the empty 3.txt, and 6 is in 4.txt.
  Put("box/1.txt", "x1\nx2\nx3\n");
  Put("box/2", "y1\n%\ny2\ny2 again\n%\n");
  Put("box/3.txt", "");
  Put("box/4.txt", "z1\n");
  const Strings all = {"x1", "x2", "x3", "y1", "y2%LINE%y2 again", "z1"};
  const CollectionCount count = CountCollection(dir.File("box"), {});
  EXPECT_EQ(count.total, 6);
  EXPECT_EQ(LookUpAll(count), all);
  // The numbers begin at 1 and end at the count, so 0 and 7 lie just outside on either side and
  // give no tagline.
  for (const std::uint64_t outside : {std::uint64_t{0}, std::uint64_t{7}}) {
    EXPECT_FALSE(ReadCollectionTagline(count, outside, {}).tagline.has_value()) << outside;
  }
  // With a limit, the numbers run over the fitting taglines only.
  const TaglineLimits oneLine{1, 0};
  const CollectionCount fitting =
      CountCollection(dir.File("box"), Reading(TaglineFormat::kAuto, oneLine));
  EXPECT_EQ(fitting.total, 6);
  // The cookie of two lines falls out, so number 5, which was that cookie without the limit, is
  // now "z1".
  EXPECT_EQ(fitting.fitting, 5);
  EXPECT_EQ(LookUpAll(fitting, oneLine), (Strings{"x1", "x2", "x3", "y1", "z1"}));

  // The engine's draw for each number: a seed of the time of day that gives it.
  files.tagfile = dir.File("box");
  for (std::size_t k = 0; k < all.size(); ++k) {
    SCOPED_TRACE(all[k]);
    // Tries seeds from 0 upwards until the first draw among 6 is k. Draws begin at 0 and tagline
    // numbers at 1, so draw k has to give the tagline at index k of the list, which is number k +
    // 1.
    std::uint32_t seed = 0;
    while (PickRandom(seed).Draw(6) != static_cast<std::uint32_t>(k)) ++seed;
    clock.Set(seed);
    EXPECT_EQ(PickHeard(), PickOutcome::kWritten);
    EXPECT_EQ(heard.written, all[k]);
  }
}

// --- Limits --------------------------------------------------------------------------------

TEST(FitsLimitsTest, LinesAndCharactersWithinTheLimits) {
  const std::string longText(5000, 'w');
  const struct {
    const char* name;
    // The UTF-8 text has 8 characters in 11 bytes: one takes two bytes and one takes three. It
    // fits within 8 but not within 7. The Windows-1252 text is not valid UTF-8, and its 10 bytes
    // count as 10 characters. The UTF-8 literals are split after \x9f because the "e" that follows
    // would be read as another hex digit.
    std::string tagline;
    // Lines, then characters. A tagline has one line more than it has markers, so "%LINE%" alone
    // has two. The markers do not count as characters: "abc%LINE%def" has 6, which fits within 6
    // and not within 5.
    TaglineLimits limits;
    bool fits;
  } cases[] = {
      {"no limits", longText + "%LINE%" + longText, {}, true},
      {"3 lines within 3", "a%LINE%b%LINE%c", {3, 0}, true},
      {"3 lines beyond 2", "a%LINE%b%LINE%c", {2, 0}, false},
      {"a marker alone is 2 lines", "%LINE%", {1, 0}, false},
      {"a marker in lowercase breaks the line too", "a%line%b", {1, 0}, false},
      {"UTF-8 counted in characters",
       "Stra\xc3\x9f"
       "e \xe2\x82\xac",
       {0, 8},
       true},
      {"UTF-8 beyond",
       "Stra\xc3\x9f"
       "e \xe2\x82\xac",
       {0, 7},
       false},
      {"Windows-1252 counted in bytes", "caf\xe9 cr\xe8me", {0, 10}, true},
      {"Windows-1252 beyond", "caf\xe9 cr\xe8me", {0, 9}, false},
      {"line breaks not counted", "abc%LINE%def", {0, 6}, true},
      {"line breaks in any case not counted", "abc%Line%def", {0, 6}, true},
      {"characters beyond", "abc%LINE%def", {0, 5}, false},
      {"both within", "ab%LINE%cd", {2, 4}, true},
      {"both, lines beyond", "ab%LINE%cd", {1, 4}, false},
      {"both, characters beyond", "ab%LINE%cd", {2, 3}, false},
      {"0 lines is no line limit", longText + "%LINE%%LINE%x", {0, 5002}, true},
      {"0 characters is no length limit", longText + "%LINE%x", {2, 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FitsLimits(c.tagline, c.limits), c.fits);
  }
}

TEST_F(CollectionTest, LimitsChooseAmongTheCollection) {
  Put("box/lines.txt", "short\nrather longer\none%LINE%two\n");
  // The name sorts before lines.txt, so the cookies come first in each expected list, although
  // this file is written second.
  Put("box/cookies", "a\nb\nc\n%\nd\n%\ncaf\xe9\n%\n");
  const struct {
    const char* name;
    TaglineLimits limits;
    // With five characters the cookie a, b, c stays, since it has only 3 besides its markers,
    // while "one%LINE%two" has 6 and goes. With two lines of six it is the other way round: the
    // cookie has three lines, and the 6 characters fit.
    Strings fitting;
  } cases[] = {
      {"none", {}, {"a%LINE%b%LINE%c", "d", "caf\xe9", "short", "rather longer", "one%LINE%two"}},
      {"one line", {1, 0}, {"d", "caf\xe9", "short", "rather longer"}},
      {"five characters", {0, 5}, {"a%LINE%b%LINE%c", "d", "caf\xe9", "short"}},
      {"two lines of six", {2, 6}, {"d", "caf\xe9", "short", "one%LINE%two"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CollectionOptions options = Reading(TaglineFormat::kAuto, c.limits);
    const CollectionCount count = CountCollection(dir.File("box"), options);
    // The total is taken before the limits, so it stays 6 in each case while the fitting count
    // changes.
    EXPECT_EQ(count.total, 6);
    EXPECT_EQ(count.fitting, static_cast<std::int64_t>(c.fitting.size()));
    EXPECT_EQ(LookUpAll(count, c.limits), c.fitting);
    const CollectionList list = ReadCollectionList(dir.File("box"), options, 100);
    EXPECT_EQ(list.entries, c.fitting);
    EXPECT_EQ(list.total, 6);
  }
}

TEST_F(CollectionTest, NoTaglineWithinTheLimitsIsCountedAndWritesNothing) {
  const struct {
    const char* name;
    std::string bytes;
    TaglineLimits limits;
    // What the collection holds without the limits. Reported beside a count of 0, it shows that
    // there were taglines and that the limits left none.
    std::int64_t total;
  } cases[] = {
      {"fortune file, one line", "a\nb\n%\nc\nd\n%\n", {1, 0}, 2},
      {"lines file, three characters", "four\nfive5\n", {0, 3}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetTagfile(c.bytes);
    files.collection.limits = c.limits;
    WriteBytes(files.destination, "previous");
    EXPECT_EQ(PickHeard(), PickOutcome::kNoTaglines);
    EXPECT_EQ(heard.total, c.total);
    EXPECT_EQ(heard.count, 0);
    // No failure text is reported: finding nothing within the limits is an outcome of its own,
    // apart from a failed pick.
    EXPECT_EQ(heard.status, "");
    EXPECT_EQ(ReadBytes(files.destination), "previous");
  }
  // The message names both limits when both are set.
  EXPECT_EQ(NoTaglineWithinLimits({2, 40}),
            "ERROR: No tagline fits within 2 lines and 40 characters !");
}

// --- The engine, end to end ----------------------------------------------------------------

TEST_F(CollectionTest, FortuneCookieArrivesWithItsLineBreaks) {
  // The line breaks of the cookie take the form of the template, not of the tagline file: the same
  // LF cookie arrives with CR LF in the first case and with LF in the second. Two markers in a row
  // give the empty line.
  const struct {
    const char* name;
    std::string source;
    std::string destination;
  } cases[] = {
      {"CR LF template", "-- \r\n%TAG%\r\n", "-- \r\n  first\r\n\r\n  third\r\n"},
      {"LF template", "-- \n%TAG%\n", "-- \n  first\n\n  third\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetTagfile("%\n  first\n\n  third\n%\n");
    SetSource(c.source);
    EXPECT_EQ(PickHeard(), PickOutcome::kWritten);
    // The report gets the tagline with its markers still in place; they become line breaks only in
    // the destination.
    EXPECT_EQ(heard.written, "  first%LINE%%LINE%  third");
    EXPECT_EQ(ReadBytes(files.destination), c.destination);
  }
}

// Through a real memory file, as from one run of the program to the next; a plain lines file
// goes through the index, a fortune file through the counted collection.
TEST_F(CollectionTest, ShuffleGivesEachTaglineOncePerRoundAndNeverTwiceInARow) {
  for (const bool fortune : {false, true}) {
    // A single tagline has to repeat. With two, a round that began with the last pick would repeat
    // at once, and seven leave room for a real shuffle.
    for (const int n : {1, 2, 7}) {
      SCOPED_TRACE((fortune ? "fortune, n = " : "lines, n = ") + std::to_string(n));
      Strings all;
      std::string bytes;
      for (int i = 1; i <= n; ++i) {
        all.push_back("tagline " + std::to_string(i));
        bytes += all.back() + (fortune ? "\n%\n" : "\n");
      }
      SetTagfile(bytes);
      files.collection.order = PickOrder::kShuffle;
      // Each combination has a memory file of its own, so it begins without a last pick or a
      // half-finished round from the one before.
      files.pickMemory = dir.File("memory-" + std::to_string(fortune) + std::to_string(n));
      // Kept outside the loop over the rounds, so that the first pick of a round is compared with
      // the last pick of the round before.
      std::string previous;
      for (int round = 0; round < 3; ++round) {
        Strings picked;
        for (int i = 0; i < n; ++i) {
          ASSERT_EQ(PickHeard(), PickOutcome::kWritten);
          EXPECT_EQ(heard.memoryNotKept, "");
          if (n > 1) {
            EXPECT_NE(heard.written, previous) << "round " << round;
          }
          previous = heard.written;
          picked.push_back(heard.written);
        }
        // Sorting gives the order of the expected list only while the numbers have one digit:
        // "tagline 10" would come before "tagline 2".
        std::sort(picked.begin(), picked.end());
        EXPECT_EQ(picked, all) << "round " << round;
      }
    }
  }
}

TEST_F(CollectionTest, SequenceGoesRoundTheCollection) {
  // The folder gives the same three taglines as the lines file, but from a lines file and a
  // fortune file, so the sequence has to cross from one member to the next and then back to the
  // first.
  Put("box/1", "one\ntwo\n");
  Put("box/2", "three\n%\n");
  const struct {
    const char* name;
    std::string tagfile;
  } cases[] = {
      {"lines file", Put("lines.txt", "one\ntwo\nthree\n")},
      {"folder", dir.File("box")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    files.tagfile = c.tagfile;
    files.collection.order = PickOrder::kSequence;
    files.pickMemory = dir.File(std::string(c.name) + ".state");
    Strings picked;
    // Seven picks are two full rounds of three and the first pick of a third, so the return to the
    // top is seen twice.
    for (int i = 0; i < 7; ++i) {
      ASSERT_EQ(PickHeard(), PickOutcome::kWritten);
      picked.push_back(heard.written);
    }
    EXPECT_EQ(picked, (Strings{"one", "two", "three", "one", "two", "three", "one"}));
  }
}

// The appended tagline makes a new collection: a new round, which must not open with the
// tagline picked last. Repeated, since which comes first is drawn.
TEST_F(CollectionTest, ChangedCollectionStartsANewRoundWithoutTheLastTagline) {
  files.collection.order = PickOrder::kShuffle;
  files.pickMemory = dir.File("memory");
  // If the last tagline were allowed and the three drawn evenly, one trial would miss it with a
  // chance of 2/3, and 24 trials in a row with about 0.00006. A broken rule is therefore very
  // unlikely to pass.
  for (int trial = 0; trial < 24; ++trial) {
    SCOPED_TRACE(trial);
    // Each trial begins without a memory. Removing a file that is not there, as in the first
    // trial, is no error.
    std::filesystem::remove(files.pickMemory);
    SetTagfile("a\nb\n");
    ASSERT_EQ(PickHeard(), PickOutcome::kWritten);
    const std::string last = heard.written;
    // The file grows after one pick of a round of two. That round is dropped, and the next three
    // picks have to cover the new collection, including the tagline already picked from the old
    // one.
    WriteBytes(files.tagfile, "a\nb\nc\n");
    Strings round;
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(PickHeard(), PickOutcome::kWritten);
      round.push_back(heard.written);
    }
    // Only the first place is closed to the last tagline. It still has to come later in the round,
    // as the comparison of the sorted picks shows.
    EXPECT_NE(round.front(), last);
    std::sort(round.begin(), round.end());
    EXPECT_EQ(round, (Strings{"a", "b", "c"}));
  }
}

TEST_F(CollectionTest, DamagedMemoryFileGivesAFreshRound) {
  PickMemory foreign;  // another collection's, bigger than this one
  foreign.stamp = 1;
  foreign.count = 1000;
  foreign.last = 999;
  // A count of 1000 needs (1000 + 63) / 64 = 16 words. The last one holds 1000 - 15 * 64 = 40
  // taglines, so only its low 40 bits may be set: a bit past the count would make the bytes
  // invalid. This memory must decode, so that the case is about a memory of another collection and
  // not about damage.
  foreign.used.assign(16, ~std::uint64_t{0});
  foreign.used.back() = (std::uint64_t{1} << 40) - 1;
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"garbage",
       "\x7f"
       "ELF garbage \xff\xfe\x01 bytes"},
      {"cut short", EncodePickMemory(foreign).substr(0, 30)},
      {"another collection's", EncodePickMemory(foreign)},
  };
  for (const PickOrder order : {PickOrder::kShuffle, PickOrder::kSequence}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(PickOrderName(order)) + ", " + c.name);
      SetTagfile("one\ntwo\nthree\n");
      files.collection.order = order;
      files.pickMemory = dir.File("memory");
      // Written again for each case, because the pick before has replaced the file with a valid
      // memory.
      WriteBytes(files.pickMemory, c.bytes);
      ASSERT_EQ(PickHeard(), PickOutcome::kWritten);
      // Bytes that cannot be used are not a failure to keep the memory, so nothing is reported.
      EXPECT_EQ(heard.memoryNotKept, "");
      // Any of the three will do. A pick that went on from the foreign memory's last position,
      // 999, would find no tagline there.
      EXPECT_TRUE(heard.written == "one" || heard.written == "two" || heard.written == "three");
      const std::optional<PickMemory> kept = DecodePickMemory(ReadBytes(files.pickMemory));
      ASSERT_TRUE(kept.has_value());
      // The file now holds a valid memory of this collection, with its count of 3 in place of the
      // foreign 1000.
      EXPECT_EQ(kept->count, 3u);
    }
  }
}

TEST_F(CollectionTest, MemoryThatCannotBeKeptIsToldAndThePickGoesOn) {
  // A path that leads through a regular file cannot be opened by root either, so the test does not
  // depend on who runs it.
  Put("not-a-folder", "a file where the memory's folder would be\n");
  SetTagfile("one\ntwo\n");
  files.pickMemory = dir.File("not-a-folder/pick.state");
  for (const PickOrder order : {PickOrder::kShuffle, PickOrder::kSequence}) {
    SCOPED_TRACE(PickOrderName(order));
    files.collection.order = order;
    // Shuffle and sequence need the memory only to choose well: without it the pick still writes
    // its tagline, and the report carries a message besides.
    EXPECT_EQ(PickHeard(), PickOutcome::kWritten);
    EXPECT_NE(heard.memoryNotKept, "");
    EXPECT_TRUE(heard.written == "one" || heard.written == "two");
    EXPECT_EQ(ReadBytes(files.destination), "-- \r\n" + heard.written + "\r\n");
  }
}

// --- The fortune files of the system, where installed --------------------------------------

// A fortune index (name.dat) beside a fortune file gives its count without the text being
// read, when it is fresh and whole; any other is passed over and the text counted.
TEST_F(CollectionTest, FreshFortuneIndexGivesTheCount) {
  // The text holds two cookies and is 6 + 2 + 7 + 2 = 17 bytes long. The indexes below claim
  // three, so the count alone tells whether the index or the text was used.
  const std::string text = "first\n%\nsecond\n%\n";
  // The header (version, count, longest, shortest, flags, delimiter) and count + 1 offsets.
  const auto index = [](std::uint32_t version, std::uint32_t count, char delimiter,
                        std::uint32_t end) {
    std::string bytes;
    const auto put = [&bytes](std::uint32_t n) {
      // The most significant byte goes first, so 6 becomes 00 00 00 06 on any machine.
      for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((n >> shift) & 0xff);
    };
    for (const std::uint32_t n : {version, count, 6u, 7u, 0u}) put(n);
    // The delimiter and three zero bytes fill the last four bytes of the header: five numbers of 4
    // bytes and these make 24.
    bytes += std::string{delimiter, '\0', '\0', '\0'};
    // These offsets are mere filler, 0, 1, 2. The one that matters here is the last, which has to
    // equal the size of the text; one byte less and the index is passed over.
    for (std::uint32_t i = 0; i < count; ++i) put(i);
    put(end);
    return bytes;
  };
  const auto size = static_cast<std::uint32_t>(text.size());
  struct Case {
    const char* name;
    std::string index;
    bool olderThanText;
    TaglineFormat format;
    // Read as lines, the text has four taglines, since both % lines count. An index with a count
    // of cookies is no use there and is left aside.
    std::int64_t counted;
    bool fromIndex;
  };
  // An index that claims three cookies shows that its count was taken.
  const Case cases[] = {
      {"fresh, version 2", index(2, 3, '%', size), false, TaglineFormat::kAuto, 3, true},
      {"fresh, version 1", index(1, 3, '%', size), false, TaglineFormat::kAuto, 3, true},
      {"fresh, format fortune", index(2, 3, '%', size), false, TaglineFormat::kFortune, 3, true},
      {"format lines reads lines", index(2, 3, '%', size), false, TaglineFormat::kLines, 4, false},
      {"older than the text", index(2, 3, '%', size), true, TaglineFormat::kAuto, 2, false},
      {"another delimiter", index(2, 3, '#', size), false, TaglineFormat::kAuto, 2, false},
      {"unknown version", index(3, 3, '%', size), false, TaglineFormat::kAuto, 2, false},
      {"ends before the text", index(2, 3, '%', size - 1), false, TaglineFormat::kAuto, 2, false},
      {"cut short", index(2, 3, '%', size).substr(0, 30), false, TaglineFormat::kAuto, 2, false},
      {"empty", "", false, TaglineFormat::kAuto, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Put("cookies", text);
    // Written after the text, so that the index is not the older of the two. The case of an old
    // index moves its time back by an hour from that of the text.
    Put("cookies.dat", c.index);
    if (c.olderThanText) {
      const auto now = std::filesystem::last_write_time(path);
      std::filesystem::last_write_time(path + ".dat", now - std::chrono::hours(1));
    }
    const CollectionCount count = CountCollection(path, Reading(c.format));
    ASSERT_TRUE(count.opened);
    EXPECT_EQ(count.total, c.counted);
    ASSERT_EQ(count.members.size(), 1u);
    EXPECT_EQ(count.members[0].fromIndex, c.fromIndex);
    // Every number the count allows reaches a cookie, also past the cookies there are.
    for (std::uint64_t k = 1; k <= static_cast<std::uint64_t>(c.counted); ++k) {
      const CollectionLookup lookup = ReadCollectionTagline(count, k, {});
      ASSERT_TRUE(lookup.tagline) << k;
    }
    if (c.fromIndex) {
      // The index promises three cookies where the text has two, so number 3 goes round to the
      // first one instead of giving nothing.
      EXPECT_EQ(ReadCollectionTagline(count, 3, {}).tagline, "first");
    }
  }
}

TEST_F(CollectionTest, SystemFortunesCountEachFileOnce) {
  if (!IsFolder(kSystemFortunes)) GTEST_SKIP() << kSystemFortunes << " is not installed";
  const CollectionCount count = CountCollection(kSystemFortunes, {});
  ASSERT_TRUE(count.opened);
  EXPECT_GT(count.total, 10000);
  // A limit no cookie reaches makes every file be read: its count by reading, not by index.
  const CollectionOptions byReading = Reading(TaglineFormat::kAuto, {1 << 30, 0});
  // The files themselves, links and indexes aside, counted one by one.
  std::int64_t byFile = 0;
  int links = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kSystemFortunes)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_symlink()) ++links;
    // The check for a link is needed besides the one for a regular file, because the latter
    // follows links and would accept a link to a fortune file.
    if (entry.is_symlink() || !entry.is_regular_file() || name.ends_with(".dat")) continue;
    byFile += CountCollection(entry.path().string(), byReading).total;
  }
  // Without links in the folder, the comparison of the counts would not show that a linked file is
  // counted once.
  EXPECT_GT(links, 0);
  // A file counted again through its link would make the total of the folder larger than this sum.
  EXPECT_EQ(count.total, byFile);
  for (const CollectionMember& member : count.members) {
    EXPECT_FALSE(member.path.ends_with(".u8")) << member.path;
    EXPECT_EQ(member.format, TaglineFormat::kFortune) << member.path;
    // Debian ships each file's index beside it: its count spares the reading, and agrees.
    EXPECT_EQ(member.fromIndex, std::filesystem::exists(member.path + ".dat")) << member.path;
    EXPECT_EQ(member.total, CountCollection(member.path, byReading).total) << member.path;
  }

  files.tagfile = kSystemFortunes;
  for (const PickOrder order : {PickOrder::kRandom, PickOrder::kShuffle}) {
    SCOPED_TRACE(PickOrderName(order));
    files.collection.order = order;
    // A random pick keeps no memory, so its path stays empty. The shuffle gets a file in the test
    // folder, away from any real memory of the user.
    files.pickMemory = order == PickOrder::kRandom ? "" : dir.File("memory");
    EXPECT_EQ(PickHeard(), PickOutcome::kWritten);
    // No limits are set, so the number of taglines the pick chooses among is the whole total.
    EXPECT_EQ(heard.count, count.total);
    EXPECT_NE(heard.written, "");
  }
}

}  // namespace
}  // namespace quillop
