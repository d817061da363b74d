#include "settings/program_settings.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "common/small_tmpfs.h"
#include "same_record.h"
#include "scratch_folder.h"
#include "settings/profile_text.h"

namespace quillop {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

class SettingsFileTest : public ::testing::Test {
 protected:
  // Loads with the program file in the scratch folder and the given settings file content.
  ProgramSettings LoadWith(const std::string& ini) {
    WriteBytes(iniPath_, ini);
    return Load();
  }
  ProgramSettings Load() {
    ProgramSettings settings;
    LoadSettings(settings, iniPath_);
    return settings;
  }
  // A record whose every field differs from the defaults, but for the keys a file holds only
  // once they have left theirs (CollectionKeysAreWrittenOnceTheyLeaveTheirDefaults).
  static ProgramSettings Changed(const std::string& iniFileName) {
    ProgramSettings s;
    s.Destination = "/home/me/.signature";
    s.Source = "/home/me/template.txt";
    s.Tagfile =
        "/home/me/Gr\xDF"
        "e.txt";
    s.IniFileName = iniFileName;
    s.FontName = "DejaVu Sans Mono";
    s.FontSize = 11;
    s.OneInstance = false;
    s.StartMinimized = true;
    s.CloseAfterPick = true;
    s.Time = 15;
    return s;
  }

  ProgramSettings Defaults() const {
    ProgramSettings s;
    s.IniFileName = iniPath_;
    return s;
  }

  ScratchFolder folder_;
  std::string iniPath_ = folder_.Path("quillop.ini");
};

TEST_F(SettingsFileTest, NoFileGivesTheDefaultsOverAnyEarlierValues) {
  ProgramSettings settings = Changed("elsewhere");
  EXPECT_EQ(LoadSettings(settings, iniPath_), SettingsFileState::kMissing);
  EXPECT_EQ(settings.IniFileName, iniPath_);
  EXPECT_EQ(settings.Destination, "");
  EXPECT_EQ(settings.Source, "");
  EXPECT_EQ(settings.Tagfile, "");
  EXPECT_EQ(settings.FontName, "MS Sans Serif");
  EXPECT_EQ(settings.FontSize, 8);
  EXPECT_EQ(settings.Time, 5);
  EXPECT_FALSE(settings.CloseAfterPick);
  EXPECT_FALSE(settings.StartMinimized);
  EXPECT_TRUE(settings.OneInstance);
  // The key table's defaults are those of a record made anew.
  ProgramSettings fresh;
  fresh.IniFileName = iniPath_;
  ExpectSameRecord(settings, fresh);
  EXPECT_FALSE(std::filesystem::exists(iniPath_));
}

TEST_F(SettingsFileTest, TimeKeepsTheLowEightBits) {
  const std::pair<const char*, int> cases[] = {
      {"261", 5}, {"256", 0}, {"-1", 255}, {"0x0F", 15}, {"$3C", 60}, {"0x", 5},
      {"", 5},    {"7", 7},   {"60", 60},  {"abc", 5},   {"0", 0},
  };
  for (const auto& [text, time] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(LoadWith(std::string("[Options]\r\nTime=") + text + "\r\n").Time, time);
  }
}

TEST_F(SettingsFileTest, FlagsAndFontSizeReadAsIntegers) {
  struct Case {
    const char* line;
    bool oneInstance;
    bool startMinimized;
    bool closeAfterPick;
    std::int32_t fontSize;
  };
  const Case cases[] = {
      {"OneInstance=2", true, false, false, 8},      {"OneInstance=yes", true, false, false, 8},
      {"OneInstance=0", false, false, false, 8},     {"OneInstance=", true, false, false, 8},
      {"StartMinimized=yes", true, false, false, 8}, {"StartMinimized=1", true, true, false, 8},
      {"StartMinimized=-1", true, true, false, 8},   {"CloseAfterPick=0", true, false, false, 8},
      {"CloseAfterPick=$FF", true, false, true, 8},  {"FontSize=12abc", true, false, false, 8},
      {"FontSize=12", true, false, false, 12},       {"FontSize=-3", true, false, false, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ProgramSettings s = LoadWith(std::string("[Options]\r\n") + c.line + "\r\n");
    EXPECT_EQ(s.OneInstance, c.oneInstance);
    EXPECT_EQ(s.StartMinimized, c.startMinimized);
    EXPECT_EQ(s.CloseAfterPick, c.closeAfterPick);
    EXPECT_EQ(s.FontSize, c.fontSize);
  }
}

// A path is as long as the file system allows (4096 bytes and more on Linux): no value is
// cut, neither by the load nor by the save that follows it.
TEST_F(SettingsFileTest, LongValuesComeBackWhole) {
  for (const std::size_t length : {1023u, 1024u, 1027u, 5000u, 70000u}) {
    SCOPED_TRACE(length);
    std::string path = "/";
    while (path.size() < length) path += static_cast<char>('a' + path.size() % 26);
    const std::string sig = path.substr(0, length - 4) + ".sig";
    const ProgramSettings loaded =
        LoadWith("[Options]\r\nDestination=" + sig + "\r\nTagfile=" + path + "\r\nSource=" + path +
                 "\r\nFontName=" + path + "\r\n");
    EXPECT_EQ(loaded.Destination, sig);
    EXPECT_EQ(loaded.Tagfile, path);
    EXPECT_EQ(loaded.Source, path);
    EXPECT_EQ(loaded.FontName, path);
    SaveSettings(loaded, 0, 0);
    ExpectSameRecord(Load(), loaded);
    EXPECT_EQ(FindProfileValue(ReadBytes(iniPath_), "Options", "Destination"), sig);
  }
}

TEST_F(SettingsFileTest, OnlyTheOptionsSectionIsRead) {
  const ProgramSettings s = LoadWith(
      "[CurrentVersion]\r\nVersion=9.99\r\n[Position]\r\nXPos=5\r\nYPos=6\r\nTime=30\r\n"
      "FontName=Wrong\r\n");
  ExpectSameRecord(s, [&] {
    ProgramSettings defaults;
    defaults.IniFileName = iniPath_;
    return defaults;
  }());
}

// The twelve keys in their fixed order, as the checked-in files hold them.
TEST_F(SettingsFileTest, SaveCreatesTheFileWithAllTwelveKeys) {
  struct Case {
    const char* expected;
    ProgramSettings record;
    std::int32_t xPos, yPos;
  };
  ProgramSettings edges = Changed(iniPath_);
  edges.Destination = "/home/me/mail/notes.txt.sig";
  edges.Tagfile = "/home/me/tags.txt";
  edges.Time = 255;
  edges.FontSize = std::numeric_limits<std::int32_t>::min();
  const Case cases[] = {
      {"new_defaults.ini", Defaults(), -10, 20},
      {"new_changed.ini", edges, -7, std::numeric_limits<std::int32_t>::max()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    std::filesystem::remove(iniPath_);
    SaveSettings(c.record, c.xPos, c.yPos);
    EXPECT_EQ(ReadBytes(iniPath_), ReadBytes(std::string(QUILLOP_SETTINGS_DATA "/") + c.expected));
    EXPECT_EQ(folder_.Names(), std::set<std::string>{"quillop.ini"});
  }
}

TEST_F(SettingsFileTest, SavedRecordLoadsBackTheSame) {
  ProgramSettings saved = Changed(iniPath_);
  for (std::uint8_t time : {std::uint8_t{0}, std::uint8_t{255}}) {
    SCOPED_TRACE(int{time});
    saved.Time = time;
    SaveSettings(saved, 0, 0);
    ExpectSameRecord(Load(), saved);
  }
}

TEST_F(SettingsFileTest, SaveKeepsForeignContentByteForByte) {
  WriteBytes(iniPath_,
             "; my settings\r\n[Other]\nKey=keep me\r\n\r\n[options]\r\n"
             "  destination = /old/dest \r\nUnknown=stays\rTime=30\r\n;comment inside\r\n\r\n"
             "[Position]\r\nXPos=1\r\n[Tail]\r\nx=y");
  ProgramSettings settings = Changed(iniPath_);
  settings.OneInstance = true;
  settings.CloseAfterPick = false;
  SaveSettings(settings, 100, -5);
  EXPECT_EQ(ReadBytes(iniPath_),
            "; my settings\r\n[Other]\nKey=keep me\r\n\r\n[options]\r\n"
            "  destination =/home/me/.signature\r\nUnknown=stays\rTime=15\r\n"
            "Tagfile=/home/me/Gr\xDF"
            "e.txt\r\nSource=/home/me/template.txt\r\n"
            "StartMinimized=1\r\nCloseAfterPick=0\r\nOneInstance=1\r\n"
            "FontName=DejaVu Sans Mono\r\nFontSize=11\r\n;comment inside\r\n\r\n"
            "[Position]\r\nXPos=100\r\nYPos=-5\r\n[Tail]\r\nx=y\r\n"
            "[CurrentVersion]\r\nVersion=1.52\r\n");
}

TEST_F(SettingsFileTest, ByteOrderMarkHidesNoSectionAndStays) {
  const std::string bom = "\xEF\xBB\xBF";
  const ProgramSettings loaded = LoadWith(bom + "[Options]\r\nTime=30\r\nTagfile=/t.txt\r\n");
  EXPECT_EQ(loaded.Time, 30);
  EXPECT_EQ(loaded.Tagfile, "/t.txt");
  const ProgramSettings saved = Changed(iniPath_);
  SaveSettings(saved, 0, 0);
  const std::string after = ReadBytes(iniPath_);
  EXPECT_TRUE(after.starts_with(bom + "[Options]\r\nTime=15\r\nTagfile=/home/me/Gr")) << after;
  EXPECT_EQ(after.find("[Options]", bom.size() + 1), std::string::npos) << after;
  ExpectSameRecord(Load(), saved);
}

// Of keys named more than once, in one section or in sections of the same name, the first in
// the file counts; a save changes that one and leaves the others as they were. New keys go
// to the first section of the name.
TEST_F(SettingsFileTest, DuplicatedSectionsAndKeys) {
  const ProgramSettings loaded = LoadWith(
      "[Options]\r\nTime=30\r\nTime=40\r\n[Position]\r\nXPos=1\r\n"
      "[Options]\r\nTime=50\r\nSource=/second\r\n[Position]\r\nXPos=2\r\n");
  EXPECT_EQ(loaded.Time, 30);
  EXPECT_EQ(loaded.Source, "/second");
  const ProgramSettings saved = Changed(iniPath_);
  SaveSettings(saved, 100, -5);
  EXPECT_EQ(ReadBytes(iniPath_),
            "[Options]\r\nTime=15\r\nTime=40\r\nDestination=/home/me/.signature\r\n"
            "Tagfile=/home/me/Gr\xDF"
            "e.txt\r\nStartMinimized=1\r\nCloseAfterPick=1\r\nOneInstance=0\r\n"
            "FontName=DejaVu Sans Mono\r\nFontSize=11\r\n[Position]\r\nXPos=100\r\nYPos=-5\r\n"
            "[Options]\r\nTime=50\r\nSource=/home/me/template.txt\r\n[Position]\r\nXPos=2\r\n"
            "[CurrentVersion]\r\nVersion=1.52\r\n");
  ExpectSameRecord(Load(), saved);
}

// 10 MB of other programs' sections around ours, with keys of our names in them.
TEST_F(SettingsFileTest, LargeFileKeepsForeignContent) {
  std::string foreign;
  for (int i = 0; foreign.size() < 5 * 1000 * 1000; ++i) {
    foreign += "Time=" + std::to_string(i) + "\r\nDestination=/elsewhere/" + std::to_string(i) +
               "\r\n; a comment of some length to fill the file\r\n";
  }
  const std::string head = "[Foreign]\r\n" + foreign;
  const std::string tail = "[Tail]\r\n" + foreign;
  const ProgramSettings loaded = LoadWith(head + "[Options]\r\nTime=30\r\n" + tail);
  EXPECT_EQ(loaded.Time, 30);
  EXPECT_EQ(loaded.Destination, "");
  const ProgramSettings saved = Changed(iniPath_);
  SaveSettings(saved, 100, -5);
  const std::string after = ReadBytes(iniPath_);
  EXPECT_TRUE(after ==
              head +
                  "[Options]\r\nTime=15\r\nDestination=/home/me/.signature\r\n"
                  "Tagfile=/home/me/Gr\xDF"
                  "e.txt\r\nSource=/home/me/template.txt\r\nStartMinimized=1\r\n"
                  "CloseAfterPick=1\r\nOneInstance=0\r\nFontName=DejaVu Sans Mono\r\n"
                  "FontSize=11\r\n" +
                  tail +
                  "[CurrentVersion]\r\nVersion=1.52\r\n[Position]\r\nXPos=100\r\nYPos=-5\r\n")
      << "the saved file differs (" << after.size() << " bytes)";
  ExpectSameRecord(Load(), saved);
  EXPECT_EQ(folder_.Names(), std::set<std::string>{"quillop.ini"});
}

// Line ends as each file has them: a key changed keeps its line end; new lines end like the
// first line that has one (CR LF in a file with none); a new line after a lone CR that an LF
// follows ends with CR LF, so that the LF keeps ending its empty line.
TEST_F(SettingsFileTest, SaveKeepsTheLineEndsOfTheFile) {
  const struct {
    const char* name;
    std::string before;
    std::string after;
  } cases[] = {
      {"CR LF", "; mine\r\n[Options]\r\nTime=30\r\n[Other]\r\nk=v\r\n",
       "; mine\r\n[Options]\r\nTime=15\r\nDestination=/home/me/.signature\r\n"
       "Tagfile=/home/me/tags.txt\r\nSource=/home/me/template.txt\r\nStartMinimized=1\r\n"
       "CloseAfterPick=1\r\nOneInstance=0\r\nFontName=DejaVu Sans Mono\r\nFontSize=11\r\n"
       "[Other]\r\nk=v\r\n[CurrentVersion]\r\nVersion=1.52\r\n[Position]\r\nXPos=100\r\n"
       "YPos=-5\r\n"},
      {"LF", "; mine\n[Options]\nTime=30\n[Other]\nk=v\n",
       "; mine\n[Options]\nTime=15\nDestination=/home/me/.signature\nTagfile=/home/me/tags.txt\n"
       "Source=/home/me/template.txt\nStartMinimized=1\nCloseAfterPick=1\nOneInstance=0\n"
       "FontName=DejaVu Sans Mono\nFontSize=11\n[Other]\nk=v\n[CurrentVersion]\nVersion=1.52\n"
       "[Position]\nXPos=100\nYPos=-5\n"},
      {"CR", "; mine\r[Options]\rTime=30\r[Other]\rk=v\r",
       "; mine\r[Options]\rTime=15\rDestination=/home/me/.signature\rTagfile=/home/me/tags.txt\r"
       "Source=/home/me/template.txt\rStartMinimized=1\rCloseAfterPick=1\rOneInstance=0\r"
       "FontName=DejaVu Sans Mono\rFontSize=11\r[Other]\rk=v\r[CurrentVersion]\rVersion=1.52\r"
       "[Position]\rXPos=100\rYPos=-5\r"},
      {"byte-order mark and LF", "\xEF\xBB\xBF[Options]\nTime=30\n",
       "\xEF\xBB\xBF[Options]\nTime=15\nDestination=/home/me/.signature\n"
       "Tagfile=/home/me/tags.txt\nSource=/home/me/template.txt\nStartMinimized=1\n"
       "CloseAfterPick=1\nOneInstance=0\nFontName=DejaVu Sans Mono\nFontSize=11\n"
       "[CurrentVersion]\nVersion=1.52\n[Position]\nXPos=100\nYPos=-5\n"},
      {"LF, the last line without one", "[Other]\nk=v",
       "[Other]\nk=v\n[Options]\nDestination=/home/me/.signature\nTagfile=/home/me/tags.txt\n"
       "Source=/home/me/template.txt\nTime=15\nStartMinimized=1\nCloseAfterPick=1\n"
       "OneInstance=0\nFontName=DejaVu Sans Mono\nFontSize=11\n[CurrentVersion]\nVersion=1.52\n"
       "[Position]\nXPos=100\nYPos=-5\n"},
      {"key line without one", "[Options]\r\nTime=30",
       "[Options]\r\nTime=15\r\nDestination=/home/me/.signature\r\n"
       "Tagfile=/home/me/tags.txt\r\nSource=/home/me/template.txt\r\nStartMinimized=1\r\n"
       "CloseAfterPick=1\r\nOneInstance=0\r\nFontName=DejaVu Sans Mono\r\nFontSize=11\r\n"
       "[CurrentVersion]\r\nVersion=1.52\r\n[Position]\r\nXPos=100\r\nYPos=-5\r\n"},
      {"empty file", "",
       "[Options]\r\nDestination=/home/me/.signature\r\nTagfile=/home/me/tags.txt\r\n"
       "Source=/home/me/template.txt\r\nTime=15\r\nStartMinimized=1\r\nCloseAfterPick=1\r\n"
       "OneInstance=0\r\nFontName=DejaVu Sans Mono\r\nFontSize=11\r\n[CurrentVersion]\r\n"
       "Version=1.52\r\n[Position]\r\nXPos=100\r\nYPos=-5\r\n"},
      {"LF first, then CR LF", "[Other]\nk=v\r\n[Options]\r\nTime=1\r\n",
       "[Other]\nk=v\r\n[Options]\r\nTime=15\r\nDestination=/home/me/.signature\n"
       "Tagfile=/home/me/tags.txt\nSource=/home/me/template.txt\nStartMinimized=1\n"
       "CloseAfterPick=1\nOneInstance=0\nFontName=DejaVu Sans Mono\nFontSize=11\n"
       "[CurrentVersion]\nVersion=1.52\n[Position]\nXPos=100\nYPos=-5\n"},
      {"CR, then an LF after a key line", "[Options]\rTime=30\n\n[Other]\rk=v\r",
       "[Options]\rTime=15\nDestination=/home/me/.signature\r\nTagfile=/home/me/tags.txt\r\n"
       "Source=/home/me/template.txt\r\nStartMinimized=1\r\nCloseAfterPick=1\r\n"
       "OneInstance=0\r\nFontName=DejaVu Sans Mono\r\nFontSize=11\r\n\n[Other]\rk=v\r"
       "[CurrentVersion]\rVersion=1.52\r[Position]\rXPos=100\rYPos=-5\r"},
  };
  ProgramSettings saved = Changed(iniPath_);
  saved.Tagfile = "/home/me/tags.txt";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(iniPath_, c.before);
    SaveSettings(saved, 100, -5);
    EXPECT_EQ(ReadBytes(iniPath_), c.after);
    ExpectSameRecord(Load(), saved);
  }
}

// The keys of a tagline collection came later: a file without them stays byte for byte while
// they hold their defaults. A key once written gets its value at every save, the default
// too, so that the next load does not find the old one. A name this version does not know is
// written back as it was.
TEST_F(SettingsFileTest, CollectionKeysAreWrittenOnceTheyLeaveTheirDefaults) {
  const std::string head =
      "[Options]\r\nDestination=/d\r\nTagfile=/t\r\nSource=/s\r\nTime=5\r\n"
      "StartMinimized=0\r\nCloseAfterPick=0\r\nOneInstance=1\r\nFontName=MS Sans Serif\r\n"
      "FontSize=8\r\n";
  const std::string tail = "[CurrentVersion]\r\nVersion=1.52\r\n[Position]\r\nXPos=3\r\nYPos=4\r\n";
  const std::string allSet =
      "PickOrder=shuffle\r\nTaglineFormat=fortune\r\nMaxTaglineLines=4\r\n"
      "MaxTaglineLength=300\r\n";
  const struct {
    const char* name;
    std::string keysBefore;  // the collection keys in the file before the save
    const char* pickOrder;
    const char* taglineFormat;
    std::int32_t maxLines;
    std::int32_t maxLength;
    std::string keysAfter;
  } cases[] = {
      {"none, defaults", "", "random", "auto", 0, 0, ""},
      {"none, all set", "", "shuffle", "fortune", 4, 300, allSet},
      {"none, one set", "", "random", "auto", 0, 72, "MaxTaglineLength=72\r\n"},
      {"all set, unchanged", allSet, "shuffle", "fortune", 4, 300, allSet},
      {"all set, back to the defaults", allSet, "random", "auto", 0, 0,
       "PickOrder=random\r\nTaglineFormat=auto\r\nMaxTaglineLines=0\r\n"
       "MaxTaglineLength=0\r\n"},
      {"some, in another order", "MaxTaglineLength=80\r\nPickOrder=sequence\r\n", "sequence",
       "lines", 0, 80, "MaxTaglineLength=80\r\nPickOrder=sequence\r\nTaglineFormat=lines\r\n"},
      {"unknown names", "PickOrder=Shuffle\r\nTaglineFormat=cookies\r\n", "Shuffle", "cookies", 0,
       0, "PickOrder=Shuffle\r\nTaglineFormat=cookies\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(iniPath_, head + c.keysBefore + tail);
    ProgramSettings settings = Load();
    settings.PickOrder = c.pickOrder;
    settings.TaglineFormat = c.taglineFormat;
    settings.MaxTaglineLines = c.maxLines;
    settings.MaxTaglineLength = c.maxLength;
    SaveSettings(settings, 3, 4);
    EXPECT_EQ(ReadBytes(iniPath_), head + c.keysAfter + tail);
    ExpectSameRecord(Load(), settings);
  }
}

// A value that would add lines of its own, or change other keys, is refused before anything
// is written: an existing file stays byte for byte, a missing one is not created.
TEST_F(SettingsFileTest, RefusedValueWritesNothing) {
  const struct {
    std::string ProgramSettings::*field;
    const char* value;
  } cases[] = {
      {&ProgramSettings::Destination, "/home/me/bad\nname.txt"},
      {&ProgramSettings::Tagfile, "/home/me/tags.txt\r"},
      {&ProgramSettings::Source, "/a\r\n[Options]\r\nTime=0"},
      {&ProgramSettings::FontName, "\nFontSize=99"},
  };
  const std::string old = "; mine\r\n[Options]\r\nTime=30\r\n";
  for (const auto& c : cases) {
    for (const bool exists : {false, true}) {
      SCOPED_TRACE(std::string(c.value) + (exists ? ", existing file" : ", no file"));
      std::filesystem::remove(iniPath_);
      if (exists) WriteBytes(iniPath_, old);
      ProgramSettings settings = Changed(iniPath_);
      settings.*c.field = c.value;
      try {
        SaveSettings(settings, 0, 0);
        ADD_FAILURE() << "the save went through";
      } catch (const SettingsWriteError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + iniPath_);
      }
      if (exists) {
        EXPECT_EQ(ReadBytes(iniPath_), old);
        EXPECT_EQ(folder_.Names(), std::set<std::string>{"quillop.ini"});
      } else {
        EXPECT_TRUE(folder_.Names().empty());
      }
    }
  }
}

// The settings file on a disk with no room for a new copy: the write fails before the rename,
// so the old file stays whole and no temporary file is left.
TEST_F(SettingsFileTest, FullDiskKeepsTheOldSettingsFile) {
  testing::SmallTmpfs disk(64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  const std::string ini = disk.Path("quillop.ini");
  const std::string old =
      "[Options]\r\nTime=30\r\n[Foreign]\r\n" + std::string(20000, 'x') + "\r\n";
  WriteBytes(ini, old);
  disk.FillLeaving(4096);
  try {
    SaveSettings(Changed(ini), 0, 0);
    ADD_FAILURE() << "the save went through";
  } catch (const SettingsWriteError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + ini);
  }
  EXPECT_EQ(ReadBytes(ini), old);
  EXPECT_EQ(disk.Names(), (std::set<std::string>{"filler", "quillop.ini"}));
}

}  // namespace
}  // namespace quillop
