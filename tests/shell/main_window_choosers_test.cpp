// The three Select buttons of the Settings tab on Qt's real file dialog, typed into as a user
// types: names without an extension, new names, hidden files by name and from the home folder,
// and the filters each dialog offers.

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "modal_probe.h"
#include "platform/qt/qt_application_object.h"
#include "platform/qt/qt_dialogs.h"
#include "test_application.h"

namespace quillop::testing {
namespace {

// Answers every box the file dialog asks while it lives (Yes where offered, else OK) and keeps
// its text, so a test sees which questions were asked and never hangs on one.
class BoxAnswerer {
 public:
  BoxAnswerer() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      texts.push_back(box->text().toStdString());
      QAbstractButton* yes = box->button(QMessageBox::Yes);
      (yes ? yes : box->button(QMessageBox::Ok))->click();
    });
    timer_.start(10);
  }
  std::vector<std::string> texts;

 private:
  QTimer timer_;
};

class MainWindowChoosersTest : public ShellTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    oldHome_ = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home_.path()));
    WriteIni({"OneInstance=0", "Time=5"});
    LoadSettings(settings, Path("quillop.ini"));
    windows =
        std::make_unique<ProgramWindows>(settings, platform_, QIcon(), QIcon(), std::string());
    form = &windows->Main();
  }
  void TearDown() override {
    ShellTest::TearDown();
    qputenv("HOME", oldHome_);
  }
  std::string HomePath(const std::string& name) const {
    return QFile::encodeName(home_.path()).toStdString() + "/" + name;
  }

  // The real dialogs; every other group of the platform is the fakes'.
  platform::QtApplicationObject appObject_{App()};
  platform::QtDialogs dialogs_{appObject_};
  platform::Platform platform_{fake.app,   fake.notificationArea, fake.timers, fake.boxes, dialogs_,
                               fake.shell, fake.copies,           fake.clock};
  QTemporaryDir home_;
  QByteArray oldHome_;
};

// What the dialog showed and how it ended.
struct Shown {
  QStringList filters;
  QString selectedFilter;
  bool stayedOpen = false;  // the typed name was refused: the dialog was still open after it
};

// Clicks a Select button; in the dialog clears the file name, types the name and presses
// Return, as a user does.
Shown ChooseByTyping(QPushButton* button, const QString& typed) {
  Shown shown;
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    shown.filters = dialog->nameFilters();
    shown.selectedFilter = dialog->selectedNameFilter();
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    // As on a desktop: the dialog active, its name field in focus (Qt drops the list's earlier
    // selection for a typed name only then).
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
    if (dialog->isVisible()) {
      shown.stayedOpen = true;
      dialog->reject();
    }
  });
  auto* tabs = button->window()->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
  tabs->setCurrentWidget(button->parentWidget());
  button->click();
  return shown;
}

TEST_F(MainWindowChoosersTest, TypedNamesAreTakenAsTheyAre) {
  const std::string taglines = "first\r\nsecond\r\n";
  WriteFile("mytags", taglines);
  WriteFile(".taglines", taglines);
  WriteFile("template", "-- \r\n%TAG%\r\n");
  WriteFile("signature", "old signature");
  WriteFile(".signature", "old signature");
  std::ofstream(HomePath(".taglines"), std::ios::binary) << taglines;
  std::ofstream(HomePath(".signature"), std::ios::binary) << "old signature";

  const QStringList textFirst{"Text file (*.txt)", "All files (*)"};
  const QStringList allFirst{"All files (*)", "Text file (*.txt)"};
  enum class Where { kFolder, kHome, kNone };
  struct Case {
    const char* name;
    const char* button;
    const char* typed;
    Where where;                         // where the chosen file is; kNone: nothing may be chosen
    const char* chosen;                  // its name there
    std::vector<std::string> boxStarts;  // how the boxes the dialog asked begin
  };
  const Case cases[] = {
      {"tagline file without an extension", "Button1", "mytags", Where::kFolder, "mytags", {}},
      {"hidden tagline file typed", "Button1", ".taglines", Where::kFolder, ".taglines", {}},
      {"hidden tagline file in the home folder",
       "Button1",
       "~/.taglines",
       Where::kHome,
       ".taglines",
       {}},
      {"tagline file that does not exist",
       "Button1",
       "nothing",
       Where::kNone,
       "",
       {"nothing\nFile not found."}},
      {"template without an extension", "Button2", "template", Where::kFolder, "template", {}},
      {"new template: asked, no extension added",
       "Button2",
       "mytemplate",
       Where::kFolder,
       "mytemplate",
       {"mytemplate\nThis file does not exist."}},
      {"new destination", "Button3", "mysig", Where::kFolder, "mysig", {}},
      {"existing destination: no overwrite question",
       "Button3",
       "signature",
       Where::kFolder,
       "signature",
       {}},
      {"hidden destination typed", "Button3", ".signature", Where::kFolder, ".signature", {}},
      {"destination in the home folder", "Button3", "~/.signature", Where::kHome, ".signature", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every dialog starts in the scratch folder, at a name there.
    settings.Tagfile = Path("tags.txt");
    settings.Source = Path("source.txt");
    settings.Destination = Path("dest.txt");
    const bool isTagfile = std::string(c.button) == "Button1";
    const bool isSource = std::string(c.button) == "Button2";
    std::string& setting =
        isTagfile ? settings.Tagfile : (isSource ? settings.Source : settings.Destination);
    const std::string before = setting;

    BoxAnswerer boxes;
    const Shown shown = ChooseByTyping(Find<QPushButton>(c.button), QString::fromUtf8(c.typed));

    // Only the template is sure to be a text file; the others open on all files.
    EXPECT_EQ(shown.filters, isSource ? textFirst : allFirst);
    EXPECT_EQ(shown.selectedFilter, shown.filters.value(0));
    EXPECT_EQ(boxes.texts.size(), c.boxStarts.size());
    for (std::size_t i = 0; i < std::min(c.boxStarts.size(), boxes.texts.size()); ++i) {
      EXPECT_EQ(boxes.texts[i].rfind(c.boxStarts[i], 0), 0u) << boxes.texts[i];
    }
    EXPECT_EQ(shown.stayedOpen, c.where == Where::kNone);
    const std::string expected =
        c.where == Where::kNone ? before
                                : (c.where == Where::kHome ? HomePath(c.chosen) : Path(c.chosen));
    EXPECT_EQ(setting, expected);
    if (c.where == Where::kNone) continue;
    EXPECT_FALSE(std::filesystem::exists(expected + ".txt"));
    if (isTagfile) {
      EXPECT_EQ(TaglineList()->model()->rowCount(), 2) << "the chosen file's taglines are listed";
    }
  }
  EXPECT_FALSE(Exists("mysig")) << "choosing a name creates nothing";
  EXPECT_FALSE(Exists("mytemplate"));
  EXPECT_EQ(ReadFile("signature"), "old signature");
  EXPECT_EQ(ReadFile(".signature"), "old signature");
}

}  // namespace
}  // namespace quillop::testing
