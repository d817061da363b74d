#include "settings/program_settings.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/small_tmpfs.h"
#include "same_record.h"
#include "scratch_folder.h"
#include "settings/profile_access.h"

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
  // A record whose every field differs from the defaults.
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

  ScratchFolder folder_;
  std::string iniPath_ = folder_.Path("quillop.ini");
};

TEST_F(SettingsFileTest, NoFileGivesTheDefaultsOverAnyEarlierValues) {
  ProgramSettings settings = Changed("elsewhere");
  LoadSettings(settings, iniPath_);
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

TEST_F(SettingsFileTest, LongPathComesBackCutTo1023Characters) {
  const std::string path = "/" + std::string(1499, 'p');
  const ProgramSettings s = LoadWith("[Options]\r\nTagfile=" + path + "\r\n");
  EXPECT_EQ(s.Tagfile, path.substr(0, 1023));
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

TEST_F(SettingsFileTest, SaveCreatesTheFileWithAllTwelveKeys) {
  ProgramSettings settings;
  settings.IniFileName = iniPath_;
  SaveSettings(settings, -10, 20);
  EXPECT_EQ(ReadBytes(iniPath_),
            "[Options]\r\nDestination=\r\nTagfile=\r\nSource=\r\nTime=5\r\nStartMinimized=0\r\n"
            "CloseAfterPick=0\r\nOneInstance=1\r\nFontName=MS Sans Serif\r\nFontSize=8\r\n"
            "[CurrentVersion]\r\nVersion=1.52\r\n[Position]\r\nXPos=-10\r\nYPos=20\r\n");
  EXPECT_EQ(folder_.Names(), std::set<std::string>{"quillop.ini"});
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

struct Write {
  std::string section, key, value;
  bool operator==(const Write&) const = default;
};

// Records every write; fails the one numbered failAt (1-based), if any.
class RecordingWriter : public ProfileWriter {
 public:
  explicit RecordingWriter(std::size_t failAt = 0) : failAt_(failAt) {}
  void WriteString(std::string_view section, std::string_view key,
                   std::string_view value) override {
    writes.push_back({std::string(section), std::string(key), std::string(value)});
    if (writes.size() == failAt_) throw SettingsWriteError("Unable to write to x");
  }
  std::vector<Write> writes;

 private:
  std::size_t failAt_;
};

const std::vector<Write> kChangedWrites = {
    {"Options", "Destination", "/home/me/.signature"},
    {"Options", "Tagfile",
     "/home/me/Gr\xDF"
     "e.txt"},
    {"Options", "Source", "/home/me/template.txt"},
    {"Options", "Time", "15"},
    {"Options", "StartMinimized", "1"},
    {"Options", "CloseAfterPick", "1"},
    {"Options", "OneInstance", "0"},
    {"CurrentVersion", "Version", "1.52"},
    {"Position", "XPos", "-7"},
    {"Position", "YPos", "2147483647"},
    {"Options", "FontName", "DejaVu Sans Mono"},
    {"Options", "FontSize", "11"},
};

TEST_F(SettingsFileTest, WritesEachKeyOnceInItsOrder) {
  RecordingWriter writer;
  WriteSettings(writer, Changed(iniPath_), -7, 2147483647);
  EXPECT_EQ(writer.writes, kChangedWrites);
}

TEST_F(SettingsFileTest, FailedWriteStopsTheSave) {
  for (std::size_t failAt = 1; failAt <= kChangedWrites.size(); ++failAt) {
    SCOPED_TRACE(failAt);
    RecordingWriter writer(failAt);
    EXPECT_THROW(WriteSettings(writer, Changed(iniPath_), -7, 2147483647), SettingsWriteError);
    EXPECT_EQ(writer.writes,
              std::vector<Write>(kChangedWrites.begin(), kChangedWrites.begin() + failAt));
  }
}

TEST_F(SettingsFileTest, KeysBeforeAFailedWriteStayWritten) {
  ProgramSettings settings = Changed(iniPath_);
  settings.Tagfile = "/home/me/bad\nname.txt";  // a line break cannot be written
  try {
    SaveSettings(settings, 0, 0);
    ADD_FAILURE() << "the save went through";
  } catch (const SettingsWriteError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + iniPath_);
  }
  EXPECT_EQ(ReadBytes(iniPath_), "[Options]\r\nDestination=/home/me/.signature\r\n");
}

TEST_F(SettingsFileTest, UnwritableFileKeepsItsContent) {
  const std::string ini = folder_.Path("settings-folder");
  std::filesystem::create_directory(ini);
  ProgramSettings settings = Changed(ini);
  try {
    SaveSettings(settings, 0, 0);
    ADD_FAILURE() << "the save went through";
  } catch (const SettingsWriteError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + ini);
  }
  EXPECT_TRUE(std::filesystem::is_empty(ini));
  EXPECT_EQ(folder_.Names(), std::set<std::string>{"settings-folder"});
}

// The settings file on a disk with no room for a new copy: each key write fails before the
// rename, so the old file stays whole and no temporary file is left.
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
