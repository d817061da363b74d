#include "settings/settings_store.h"

#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "scratch_folder.h"
#include "settings/profile_text.h"

namespace quillop {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

using Position = SettingsStore::Position;

// A file as a user keeps it: a comment, a section of another program, values in forms the
// load reads but the program would write otherwise, and a position.
const std::string kUserFile =
    "; mine\r\n[Options]\r\nDestination=/home/me/.signature\r\nTagfile=/home/me/tags.txt\r\n"
    "Source=/home/me/template.txt\r\nTime=0x0F\r\nStartMinimized=0\r\nCloseAfterPick=0\r\n"
    "OneInstance=yes\r\nFontName=DejaVu Sans Mono\r\nFontSize=+11\r\nMaxTaglineLines=2\r\n"
    "[Other]\r\nk=v\r\n[CurrentVersion]\r\nVersion=9.99\r\n[Position]\r\nXPos=1\r\nYPos=2\r\n";

class SettingsStoreTest : public ::testing::Test {
 protected:
  ProgramSettings Load() const {
    ProgramSettings settings;
    LoadSettings(settings, iniPath_);
    return settings;
  }
  // The text with one key set, as a hand edit or the save of one key leaves it.
  static std::string With(const std::string& text, const char* section, const char* key,
                          const std::string& value) {
    return SetProfileValue(text, section, key, value);
  }

  ScratchFolder folder_;
  std::string iniPath_ = folder_.Path("quillop.ini");
};

// Each kind of key the window changes: a save sets that key alone, every other byte (a key
// edited by hand meanwhile, values in forms of the user's, the version) stays as the file holds
// it; the end's save adds the window position.
TEST_F(SettingsStoreTest, SaveSetsOnlyTheKeysTheProgramChanged) {
  const struct {
    const char* key;
    std::function<void(ProgramSettings&)> change;
    std::string written;
  } cases[] = {
      {"Destination", [](ProgramSettings& s) { s.Destination = "/home/me/new.sig"; },
       "/home/me/new.sig"},
      {"Tagfile", [](ProgramSettings& s) { s.Tagfile = "/home/me/other.txt"; },
       "/home/me/other.txt"},
      {"Source", [](ProgramSettings& s) { s.Source = ""; }, ""},
      {"Time", [](ProgramSettings& s) { s.Time = 30; }, "30"},
      {"StartMinimized", [](ProgramSettings& s) { s.StartMinimized = true; }, "1"},
      {"OneInstance", [](ProgramSettings& s) { s.OneInstance = false; }, "0"},
      {"FontSize", [](ProgramSettings& s) { s.FontSize = 14; }, "14"},
      {"MaxTaglineLines", [](ProgramSettings& s) { s.MaxTaglineLines = 0; }, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    WriteBytes(iniPath_, kUserFile);
    SettingsStore store(Load());
    ProgramSettings settings = Load();
    // By hand, a key that no case changes.
    const std::string handEdited = With(kUserFile, "Options", "CloseAfterPick", "1");
    WriteBytes(iniPath_, handEdited);

    c.change(settings);
    store.Save(settings, {70, 80}, Position::kIfMissing);
    const std::string saved = With(handEdited, "Options", c.key, c.written);
    EXPECT_EQ(ReadBytes(iniPath_), saved);

    store.Save(settings, {70, 80}, Position::kWrite);
    EXPECT_EQ(ReadBytes(iniPath_),
              With(With(saved, "Position", "XPos", "70"), "Position", "YPos", "80"));
  }
}

// A key the program set once is its own only for that save: edited by hand afterwards, the
// hand's value stays through later saves of other keys; a value set back is saved too.
TEST_F(SettingsStoreTest, EachSaveComparesWithTheLastSave) {
  WriteBytes(iniPath_, kUserFile);
  SettingsStore store(Load());
  ProgramSettings settings = Load();
  settings.Time = 30;
  store.Save(settings, {}, Position::kIfMissing);
  WriteBytes(iniPath_, With(ReadBytes(iniPath_), "Options", "Time", "45"));

  settings.CloseAfterPick = true;
  store.Save(settings, {}, Position::kIfMissing);
  EXPECT_EQ(ReadBytes(iniPath_),
            With(With(kUserFile, "Options", "Time", "45"), "Options", "CloseAfterPick", "1"));

  settings.CloseAfterPick = false;
  store.Save(settings, {}, Position::kIfMissing);
  EXPECT_EQ(ReadBytes(iniPath_), With(kUserFile, "Options", "Time", "45"));
}

// Two copies of the program on one file: neither undoes the other's change.
TEST_F(SettingsStoreTest, TwoCopiesKeepEachOthersChanges) {
  WriteBytes(iniPath_, kUserFile);
  SettingsStore first(Load());
  SettingsStore second(Load());
  ProgramSettings firstSettings = Load();
  ProgramSettings secondSettings = Load();
  firstSettings.Time = 30;
  secondSettings.Destination = "/home/me/work.sig";

  first.Save(firstSettings, {10, 10}, Position::kIfMissing);
  second.Save(secondSettings, {20, 20}, Position::kIfMissing);
  first.Save(firstSettings, {10, 10}, Position::kWrite);

  const ProgramSettings both = Load();
  EXPECT_EQ(both.Time, 30);
  EXPECT_EQ(both.Destination, "/home/me/work.sig");
}

// A first start: saved change by change, the new file ends as the whole record that one save
// of the end's record writes, byte for byte.
TEST_F(SettingsStoreTest, NewFileSavedChangeByChangeIsTheWholeRecord) {
  SettingsStore store(Load());
  ProgramSettings settings = Load();
  const std::function<void(ProgramSettings&)> changes[] = {
      [](ProgramSettings& s) { s.Tagfile = "/home/me/tags.txt"; },
      [](ProgramSettings& s) { s.Time = 15; },
      [](ProgramSettings& s) { s.PickOrder = "shuffle"; },
      [](ProgramSettings& s) { s.FontName = "DejaVu Sans Mono"; },
      [](ProgramSettings& s) { s.MaxTaglineLines = 4; },
      [](ProgramSettings& s) { s.Destination = "/home/me/.signature"; },
  };
  for (const auto& change : changes) {
    change(settings);
    store.Save(settings, {5, 6}, Position::kIfMissing);
  }
  store.Save(settings, {-10, 20}, Position::kWrite);

  ProgramSettings once = settings;
  once.IniFileName = folder_.Path("once.ini");
  SaveSettings(once, -10, 20);
  EXPECT_EQ(ReadBytes(iniPath_), ReadBytes(once.IniFileName));
}

// The position goes into a file that lacks it before the end; the end writes it in any case.
TEST_F(SettingsStoreTest, PositionIsWrittenAtTheEndOrWhereMissing) {
  WriteBytes(iniPath_, "[Options]\r\nTime=5\r\n");
  SettingsStore store(Load());
  ProgramSettings settings = Load();
  settings.Time = 10;
  store.Save(settings, {3, 4}, Position::kIfMissing);
  EXPECT_EQ(FindProfileValue(ReadBytes(iniPath_), "Position", "XPos"), "3");
  store.Save(settings, {7, 8}, Position::kIfMissing);
  EXPECT_EQ(FindProfileValue(ReadBytes(iniPath_), "Position", "XPos"), "3");
  store.Save(settings, {7, 8}, Position::kWrite);
  EXPECT_EQ(FindProfileValue(ReadBytes(iniPath_), "Position", "XPos"), "7");
  EXPECT_EQ(FindProfileValue(ReadBytes(iniPath_), "Position", "YPos"), "8");
}

// A save that fails leaves the file as it was, and what it should have written is written by
// the next save that succeeds.
TEST_F(SettingsStoreTest, FailedSaveIsMadeUpByTheNext) {
  WriteBytes(iniPath_, kUserFile);
  SettingsStore store(Load());
  ProgramSettings settings = Load();
  settings.Time = 30;
  settings.Destination = "/home/me/bad\nname";
  EXPECT_THROW(store.Save(settings, {}, Position::kIfMissing), SettingsWriteError);
  EXPECT_EQ(ReadBytes(iniPath_), kUserFile);

  settings.Destination = "/home/me/good.sig";
  store.Save(settings, {}, Position::kIfMissing);
  EXPECT_EQ(ReadBytes(iniPath_),
            With(With(kUserFile, "Options", "Destination", "/home/me/good.sig"), "Options", "Time",
                 "30"));
}

}  // namespace
}  // namespace quillop
