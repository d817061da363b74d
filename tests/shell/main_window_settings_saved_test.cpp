// Each change of a setting in the main window reaches the settings file at once, for
// quillop-pick, and a hand edit of the file made while the program runs is never undone.

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "main_window_fixture.h"
#include "settings/profile_text.h"

namespace quillop::testing {
namespace {

class SettingsSavedTest : public ShellTest {
 protected:
  // A file of the user's, without a pick at start-up, the program running on it.
  void Start() {
    WriteIniWithFiles({"Time=5", "StartMinimized=0", "CloseAfterPick=0", "OneInstance=0"});
    CreateWindows();
  }

  // The value of an Options key in the settings file as it is now.
  std::optional<std::string> Saved(const char* key) const {
    return FindProfileValue(ReadFile("quillop.ini"), "Options", key);
  }
  // Sets an Options key in the file, as the user's editor does.
  void EditByHand(const char* key, const std::string& value) const {
    WriteFile("quillop.ini", SetProfileValue(ReadFile("quillop.ini"), "Options", key, value));
  }

  void Click(const char* name) {
    auto* button = Find<QAbstractButton>(name);
    Tabs()->setCurrentIndex(static_cast<int>(MainWindow::Page::kSettings));
    QTest::mouseClick(button, Qt::LeftButton);
  }
  void Key(const char* name, Qt::Key key) {
    Tabs()->setCurrentIndex(static_cast<int>(MainWindow::Page::kSettings));
    auto* control = Find<QWidget>(name);
    control->setFocus();
    QTest::keyClick(control, key);
  }
};

TEST_F(SettingsSavedTest, EachChangeIsSavedAtOnceAndAHandEditStays) {
  using Values = std::vector<std::pair<const char*, std::string>>;
  const struct {
    const char* name;
    std::function<void()> change;
    Values saved;
  } cases[] = {
      {"tagline file",
       [&] {
         fake.dialogs.openResults = {Path("other-tags.txt")};
         Click("Button1");
       },
       {{"Tagfile", Path("other-tags.txt")}}},
      {"template",
       [&] {
         fake.dialogs.openResults = {Path("other-source.txt")};
         Click("Button2");
       },
       {{"Source", Path("other-source.txt")}}},
      {"destination",
       [&] {
         fake.dialogs.saveResults = {Path("other-dest.txt")};
         Click("Button3");
       },
       {{"Destination", Path("other-dest.txt")}}},
      {"time", [&] { Key("SwitchTimeBox", Qt::Key_Down); }, {{"Time", "10"}}},
      {"start minimised", [&] { Click("StartMinimizedBox"); }, {{"StartMinimized", "1"}}},
      {"pick, then close", [&] { Click("CloseAfterPickBox"); }, {{"CloseAfterPick", "1"}}},
      {"one copy", [&] { Click("OneInstanceBox"); }, {{"OneInstance", "1"}}},
      {"pick order", [&] { Key("PickOrderBox", Qt::Key_Down); }, {{"PickOrder", "shuffle"}}},
      // A step of the box, with the focus still in it.
      {"lines limit", [&] { Key("MaxLinesBox", Qt::Key_Up); }, {{"MaxTaglineLines", "1"}}},
      {"length limit",
       [&] {
         Key("MaxLengthBox", Qt::Key_Up);
         QTest::keyClick(Find<QWidget>("MaxLengthBox"), Qt::Key_Return);
       },
       {{"MaxTaglineLength", "1"}}},
      {"font",
       [&] {
         platform::Font font;
         font.Name = "DejaVu Sans";
         font.Size = 11;
         fake.dialogs.fontResults = {font};
         Click("Button6");
       },
       {{"FontName", "DejaVu Sans"}, {"FontSize", "11"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DestroyWindows();
    Start();
    // Keys the window does not change here: one of the file names, and one the window
    // never changes.
    const char* handKey = std::string(c.saved[0].first) == "Tagfile" ? "Source" : "Tagfile";
    EditByHand(handKey, Path("by-hand.txt"));
    EditByHand("TaglineFormat", "fortune");

    c.change();
    for (const auto& [key, value] : c.saved) EXPECT_EQ(Saved(key), value) << key;
    EXPECT_EQ(Saved(handKey), Path("by-hand.txt"));
    EXPECT_EQ(Saved("TaglineFormat"), "fortune");

    form->move(31, 41);
    DestroyWindows();
    for (const auto& [key, value] : c.saved) EXPECT_EQ(Saved(key), value) << key;
    EXPECT_EQ(Saved(handKey), Path("by-hand.txt"));
    EXPECT_EQ(Saved("TaglineFormat"), "fortune");
    EXPECT_EQ(FindProfileValue(ReadFile("quillop.ini"), "Position", "XPos"), "31");
    EXPECT_TRUE(fake.app.errors.empty());
  }
}

// A handler that changes no setting writes nothing: the file, which lacks keys that any save
// adds, stays as the user wrote it until a setting changes.
TEST_F(SettingsSavedTest, OnlyAChangeIsSaved) {
  Start();
  const std::string before = ReadFile("quillop.ini");
  fake.dialogs.openResults = {std::nullopt};
  Click("Button1");  // the tagline file's dialog, cancelled
  fake.dialogs.fontResults = {std::nullopt};
  Click("Button6");                        // the font dialog, cancelled
  Find<QPushButton>("Button10")->click();  // Refresh
  Find<QPushButton>("Button4")->click();   // Quillop: a pick
  EXPECT_EQ(ReadFile("quillop.ini"), before);

  Click("StartMinimizedBox");
  EXPECT_EQ(Saved("StartMinimized"), "1");
}

// Saves that keep failing (a settings folder that cannot be made) show one box, not one at
// each change; the end's save shows its own.
TEST_F(SettingsSavedTest, FailingSavesAreShownOnceThenAtTheEnd) {
  Start();
  WriteFile("not-a-folder", "");
  settings.IniFileName = Path("not-a-folder/quillop.ini");
  const std::string error = "Unable to write to " + Path("not-a-folder/quillop.ini") + ".";

  Click("StartMinimizedBox");
  Click("CloseAfterPickBox");
  Click("OneInstanceBox");
  EXPECT_EQ(fake.app.errors, std::vector<std::string>{error});

  DestroyWindows();
  EXPECT_EQ(fake.app.errors, (std::vector<std::string>{error, error}));
}

}  // namespace
}  // namespace quillop::testing
