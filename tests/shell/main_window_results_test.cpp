// What the engine reports, as the main window shows it: the status in its four places, the
// list with its count and warning, and what stays shown when a read fails midway. Controls
// are found by their names.

#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "common/unprivileged_user.h"
#include "engine/tagline_engine.h"
#include "files/io_error.h"
#include "main_window_fixture.h"

namespace quillop::testing {
namespace {

class MainWindowResultsTest : public ShellTest {
 protected:
  void SetUp() override {
    WriteIni({"OneInstance=0", "Time=5"});
    CreateWindows();
    fake.log.Clear();
  }

  std::string Status() const { return Find<QLabel>("LastTagline")->text().toStdString(); }
  std::string ResultText() const {
    return Find<QPlainTextEdit>("LastResultMemo")->toPlainText().toStdString();
  }
  std::string SourceText() const {
    return Find<QPlainTextEdit>("SourceMemo")->toPlainText().toStdString();
  }
  std::string ToolTip() const { return tray->ToolTip(); }
  std::string CountLabel() const { return Find<QLabel>("NumberOfTagsLabel")->text().toStdString(); }
  bool WarningShown() const {
    QLabel* warning = Find<QLabel>("Warning32000");
    return warning->isVisibleTo(warning->parentWidget());
  }
  int ListCount() const { return TaglineList()->model()->rowCount(); }

  // The labels and list as a refill leaves them when it does not get to them.
  void ShowOldList() {
    WriteFile("old.txt", "old\r\n");
    settings.Tagfile = Path("old.txt");
    form->ReadTaglines();
    Find<QLabel>("NumberOfTagsLabel")->setText(QStringLiteral("Total taglines:3"));
    Find<QLabel>("Warning32000")->show();
  }

  // The three files of a pick in the scratch folder; the destination only named.
  void NameFiles(const std::string& tags, const std::string& source,
                 const std::string& destination) {
    WriteFile("tags.txt", tags);
    WriteFile("source.txt", source);
    settings.Tagfile = Path("tags.txt");
    settings.Source = Path("source.txt");
    settings.Destination = Path(destination);
  }

  static std::string NumberedLines(int n) {
    std::string bytes;
    for (int i = 1; i <= n; ++i) bytes += "tagline " + std::to_string(i) + "\r\n";
    return bytes;
  }
};

TEST_F(MainWindowResultsTest, StatusShowsInItsFourPlaces) {
  form->ReportStatus("some text");
  EXPECT_EQ(Status(), "some text");
  EXPECT_EQ(ResultText(), "some text");
  EXPECT_EQ(ToolTip(), "some text");
}

TEST_F(MainWindowResultsTest, ListCountAndWarningFollowTheFile) {
  const struct {
    const char* name;
    std::string bytes;
    int listed;
    std::string label;  // after ReadTaglines
    bool warning;
    std::string counted;  // after CheckNumberOfTags: empty text for no tagline
  } cases[] = {
      {"no tagline", "\r\n\r\n\r", 0, "Total taglines:0", false, ""},
      {"some", "a\r\n\r\n  b \r\nx\nx\r\na", 4, "Total taglines:4", false, "Total taglines:4"},
      {"just below the cap", NumberedLines(31999), 31999, "Total taglines:31999", false,
       "Total taglines:31999"},
      {"at the cap", NumberedLines(32000), 32000, "Total taglines:32000", true,
       "Total taglines:32000"},
      {"beyond the cap", NumberedLines(40000), 32000, "Total taglines:32000", true,
       "Total taglines:40000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShowOldList();
    WriteFile("tags.txt", c.bytes);
    settings.Tagfile = Path("tags.txt");
    form->ReadTaglines();
    EXPECT_EQ(ListCount(), c.listed);
    EXPECT_EQ(CountLabel(), c.label);
    EXPECT_EQ(WarningShown(), c.warning);
    form->CheckNumberOfTags();
    EXPECT_EQ(CountLabel(), c.counted);
    EXPECT_EQ(ListCount(), c.listed) << "counting leaves the list alone";
  }
}

// A tagline file that does not open empties the list and is reported; the labels stay. The
// reload from the tray shows the window first.
TEST_F(MainWindowResultsTest, MissingTaglineFileEmptiesTheListAndKeepsTheLabels) {
  const struct {
    const char* name;
    std::function<void(MainWindow&)> read;
    bool shows;
  } cases[] = {
      {"read", [](MainWindow& f) { f.ReadTaglines(); }, false},
      {"reload", [](MainWindow& f) { f.ReloadTaglineList(); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShowOldList();
    form->hide();
    settings.Tagfile = Path("missing.txt");
    c.read(*form);
    EXPECT_EQ(ListCount(), 0);
    EXPECT_EQ(Status(), kTaglinesNotOpened);
    EXPECT_EQ(ToolTip(), kTaglinesNotOpened);
    EXPECT_EQ(CountLabel(), "Total taglines:3");
    EXPECT_TRUE(WarningShown());
    EXPECT_EQ(form->isVisible(), c.shows);
  }
  ShowOldList();
  settings.Tagfile = Path("missing.txt");
  form->CheckNumberOfTags();
  EXPECT_EQ(CountLabel(), "Total taglines:3");
  EXPECT_EQ(Status(), kTaglinesNotOpened);
}

TEST_F(MainWindowResultsTest, NoTaglineFileNameChangesNothing) {
  ShowOldList();
  form->hide();
  settings.Tagfile.clear();
  form->ReadTaglines();
  form->ReloadTaglineList();
  EXPECT_EQ(ListCount(), 1);
  EXPECT_EQ(CountLabel(), "Total taglines:3");
  EXPECT_FALSE(form->isVisible());
}

TEST_F(MainWindowResultsTest, ReloadFillsTheListAndLeavesTheLabels) {
  WriteFile("tags.txt", NumberedLines(10));
  settings.Tagfile = Path("tags.txt");
  form->ReadTaglines();
  WriteFile("tags.txt", NumberedLines(40000));
  form->hide();
  form->ReloadTaglineList();
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(ListCount(), 32000);
  EXPECT_EQ(CountLabel(), "Total taglines:10");
  EXPECT_FALSE(WarningShown());
}

TEST_F(MainWindowResultsTest, ReadErrorLeavesTheLabelsAsTheyWere) {
  ShowOldList();
  settings.Tagfile = "/proc/self/mem";
  EXPECT_THROW(form->ReadTaglines(), IoError);
  EXPECT_THROW(form->CheckNumberOfTags(), IoError);
  EXPECT_EQ(ListCount(), 0) << "the list holds what was read before the error";
  EXPECT_EQ(CountLabel(), "Total taglines:3");
  EXPECT_TRUE(WarningShown());
}

// A pick that fails after counting shows the count and the status; the template it never
// read stays as shown.
TEST_F(MainWindowResultsTest, PickFailingAfterTheCountShowsBoth) {
  NameFiles("one\r\ntwo\r\n", "-- \r\n%TAG%\r\n", "no-such-folder/dest.txt");
  Find<QPlainTextEdit>("SourceMemo")->setPlainText("kept");
  Find<QLabel>("NumberOfTagsLabel")->clear();
  form->PickTagline();
  EXPECT_EQ(CountLabel(), "Total taglines:2");
  EXPECT_EQ(Status(), kDestinationNotCreated);
  EXPECT_EQ(ResultText(), std::string(kDestinationNotCreated) + "\n" +
                              Path("no-such-folder/dest.txt") + ": No such file or directory");
  EXPECT_EQ(SourceText(), "kept");
}

// A file that does not open: the status line and the tray tip keep the fixed text; the
// result page names the file and the system's reason below it.
TEST_F(MainWindowResultsTest, FileThatDoesNotOpenIsNamedInTheResultPage) {
  const auto pick = [](MainWindow& f) { f.PickTagline(); };
  const auto list = [](MainWindow& f) { f.ReadTaglines(); };
  const auto count = [](MainWindow& f) { f.CheckNumberOfTags(); };
  const std::string missing = "No such file or directory";
  const std::string folder = "Is a directory";
  const struct {
    const char* name;
    std::function<void(MainWindow&)> read;
    const char* tagfile;
    const char* source;
    const char* destination;
    const char* status;
    const char* named;  // the file the result page names
    std::string reason;
    bool unprivileged = false;
  } cases[] = {
      {"pick, missing tagline file", pick, "no.txt", "source.txt", "dest.txt", kTaglinesNotOpened,
       "no.txt", missing},
      {"pick, tagline folder unreadable", pick, "locked", "source.txt", "dest.txt",
       kTaglinesNotOpened, "locked", "Permission denied", true},
      {"pick, tagline file unreadable", pick, "locked.txt", "source.txt", "dest.txt",
       kTaglinesNotOpened, "locked.txt", "Permission denied", true},
      {"pick, missing template", pick, "tags.txt", "no.txt", "dest.txt", kSourceNotOpened, "no.txt",
       missing},
      {"pick, template a folder", pick, "tags.txt", "folder", "dest.txt", kSourceNotOpened,
       "folder", folder},
      {"pick, destination a folder", pick, "tags.txt", "source.txt", "folder",
       kDestinationNotCreated, "folder", folder},
      {"list, missing tagline file", list, "no.txt", "source.txt", "dest.txt", kTaglinesNotOpened,
       "no.txt", missing},
      {"count, tagline folder unreadable", count, "locked", "source.txt", "dest.txt",
       kTaglinesNotOpened, "locked", "Permission denied", true},
  };
  WriteFile("tags.txt", "one\r\n");
  WriteFile("source.txt", "%TAG%\r\n");
  WriteFile("locked.txt", "one\r\n");
  std::filesystem::permissions(Path("locked.txt"), std::filesystem::perms::none);
  std::filesystem::create_directory(Path("folder"));
  // A folder of tagline files that the unprivileged user may not read.
  std::filesystem::create_directory(Path("locked"));
  std::filesystem::permissions(Path("locked"), std::filesystem::perms::none);
  // The unprivileged user reaches the scratch folder but may not read locked.txt.
  std::filesystem::permissions(Path(""), std::filesystem::perms::others_exec,
                               std::filesystem::perm_options::add);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings.Tagfile = Path(c.tagfile);
    settings.Source = Path(c.source);
    settings.Destination = Path(c.destination);
    form->ReportStatus("before");
    {
      std::optional<AsUnprivilegedUser> unprivileged;
      if (c.unprivileged) unprivileged.emplace();
      c.read(*form);
    }
    EXPECT_EQ(Status(), c.status);
    EXPECT_EQ(ToolTip(), c.status);
    EXPECT_EQ(ResultText(), std::string(c.status) + "\n" + Path(c.named) + ": " + c.reason);
  }
  EXPECT_FALSE(Exists("dest.txt"));
}

// The destination read back, every line break made one; the template as read.
TEST_F(MainWindowResultsTest, PickShowsTheDestinationReadBackAndTheTemplate) {
  NameFiles("T\r\n", "a\nb %TAG%\r\n\r\n%line%", "dest.txt");
  form->PickTagline();
  EXPECT_EQ(ReadFile("dest.txt"), "a\nb T\r\n\r\n\r\n\r\n");
  EXPECT_EQ(ResultText(), "a\nb T\n\n\n\n");
  // A lone LF stays inside its line of the template, shown as a symbol.
  EXPECT_EQ(SourceText(),
            "a\xE2\x90\x8A"
            "b %TAG%\n\n%line%");
  EXPECT_EQ(Status(), "T");
  EXPECT_EQ(ToolTip(), "T");
}

// The tray tip shows a tagline's "%LINE%" (any case) as a line break, which the tray's one-line
// tip marks; the window's status keeps the tagline as the file holds it.
TEST_F(MainWindowResultsTest, TrayTipShowsALinesBreakNotItsMarker) {
  NameFiles("Two%LINE%lines, %line%three\r\n", "%TAG%\r\n", "dest.txt");
  form->PickTagline();
  EXPECT_EQ(ToolTip(), "Two\nlines, \nthree");
  EXPECT_EQ(fake.notificationArea.calls.back().tip, "Two\nlines, \nthree");
  EXPECT_EQ(Status(), "Two%LINE%lines, %line%three");
}

// On Linux a ":" or "\" is part of a file name: each Select dialog opens in the folder that
// holds the file, with the file's whole name.
TEST_F(MainWindowResultsTest, SelectDialogsOpenInTheFolderOfANameWithColonOrBackslash) {
  const std::string folder = Path("mail:work");
  const struct {
    const char* button;
    std::string ProgramSettings::*name;
    bool save;
  } cases[] = {
      {"Button1", &ProgramSettings::Tagfile, false},
      {"Button2", &ProgramSettings::Source, false},
      {"Button3", &ProgramSettings::Destination, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    settings.*c.name = folder + "/sig:work\\1.txt";
    fake.dialogs.openRequests.clear();
    fake.dialogs.saveRequests.clear();
    Find<QPushButton>(c.button)->click();
    const auto& requests = c.save ? fake.dialogs.saveRequests : fake.dialogs.openRequests;
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].InitialDir, folder);
    EXPECT_EQ(requests[0].FileName, "sig:work\\1.txt");
  }
}

}  // namespace
}  // namespace quillop::testing
