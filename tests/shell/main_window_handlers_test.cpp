// The main window's handlers on real widgets and real files, with the platform's dialogs
// and boxes scripted through the fakes.

#include <Qsci/qsciscintilla.h>
#include <QApplication>

#include <QAction>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <functional>
#include <optional>

#include "main_window_fixture.h"
#include "platform/qt/qt_dialogs.h"

namespace quillop::testing {
namespace {

using platform::FileDialogOptions;

// The text as the fake logs it: the "confirm: " prefix is part of the entry, so the string can be
// compared whole with what Boxes() returns.
const std::string kSaveQuestion = "confirm: Do you want to save the source file ?";

// Numbers the lines from 1 and ends each one, the last included, with CR LF: Lines(2, "t") is
// "t1\r\nt2\r\n". The count therefore equals the number of taglines a file made this way holds,
// and a count of 0 gives an empty text.
std::string Lines(int count, const std::string& stem) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += stem + std::to_string(i) + "\r\n";
  return text;
}

// Base of the handler tests: real windows over a scratch folder, started with no file names. A
// test writes files, changes the shared settings object directly, queues answers in the fakes and
// then works a control; the checks read the widgets, the files and the fake's log. Changing the
// settings directly does not refresh the widgets, so a box or list still shows its former content
// until a handler updates it.
class MainWindowHandlersTest : public ShellTest {
 protected:
  // Start-up with no file named and no pick; the tests name the files they need.
  void SetUp() override {
    // Has to come before CreateWindows(), which loads its settings from this file.
    WriteIni({"OneInstance=0", "Time=5"});
    CreateWindows();
    // Drops what start-up logged, so that the counts and lists of events in a test start from its
    // own actions.
    fake.log.Clear();
  }

  // Sets the names and creates nothing: a test that needs the files to exist writes them itself.
  void NameFiles() {
    settings.Tagfile = Path("tags.txt");
    settings.Source = Path("source.txt");
    settings.Destination = Path("dest.txt");
  }

  // Brings the button's page to the front before the mouse click, as a user would have to. The
  // page is taken to be the button's direct parent; for a button nested deeper, indexOf() finds no
  // page and the tab stays as it was.
  void Click(QAbstractButton* button) {
    QTabWidget* tabs = Tabs();
    tabs->setCurrentWidget(tabs->widget(tabs->indexOf(button->parentWidget())));
    QTest::mouseClick(button, Qt::LeftButton);
  }

  std::string Status() const { return Find<QLabel>("LastTagline")->text().toStdString(); }
  std::string ResultText() const {
    return Find<QPlainTextEdit>("LastResultMemo")->toPlainText().toStdString();
  }
  // The tip is a plain byte string. A tagline from a Windows-1252 file is found here with its
  // original bytes, while Status() gives the label's text as UTF-8.
  std::string ToolTip() const { return tray->ToolTip(); }
  int ListCount() const { return TaglineList()->model()->rowCount(); }
  QString ListText(int row) const {
    return TaglineList()->model()->index(row, 0).data().toString();
  }
  // Selects through the view and not by a mouse click, so whatever hangs on a click in the list
  // does not run. The buttons and keys tried afterwards find just a selected row.
  void SelectRow(int row) {
    QListView* list = TaglineList();
    list->setCurrentIndex(list->model()->index(row, 0));
  }
  // A point in the viewport's coordinates, which is what the mouse helpers expect. The tests bring
  // the list's page to the front first, so that the rows are laid out when it is asked for.
  QPoint RowCentre(int row) const {
    QListView* list = TaglineList();
    return list->visualRect(list->model()->index(row, 0)).center();
  }
  // Spells out the first click and the final release around the double click, so that the list
  // gets the whole sequence a real mouse gives. The point need not lie on a row: tests also aim at
  // an empty list and below the last entry.
  void DoubleClickList(QPoint at) {
    QWidget* viewport = TaglineList()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
  }
  // Beeps, messages and yes/no questions in the order they came, with other events left out.
  // Comparing the whole list therefore also proves that no further box of these kinds appeared.
  std::vector<std::string> Boxes() const {
    return EventsStartingWith({"beep", "info:", "confirm:"});
  }
};

// --- pick and exit ------------------------------------------------------------------------

TEST_F(MainWindowHandlersTest, PickButtonNeedsAllThreeNamesThenPicks) {
  // The flags say which names are set and whether the tagline file exists. The status is compared
  // as a prefix on the label but in full on the tray's tip.
  struct Case {
    const char* name;
    bool tagfile, source, destination;
    bool tagFileExists;
    std::string status;
  };
  // The first four cases lack a name and must end before any file matters; the fifth has all the
  // names and fails on opening the tagline file. The last one is the only case that may write the
  // destination.
  const Case cases[] = {
      {"no names", false, false, false, true, kFilesNotDefined},
      {"no tagline file", false, true, true, true, kFilesNotDefined},
      {"no source", true, false, true, true, kFilesNotDefined},
      {"no destination", true, true, false, true, kFilesNotDefined},
      {"names set, tagline file missing", true, true, true, false, kTaglinesNotOpened},
      {"names set, files there", true, true, true, true, "Be nice."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without a destination, so that finding the file afterwards proves this very
    // click wrote it.
    std::remove(Path("dest.txt").c_str());
    std::remove(Path("tags.txt").c_str());
    // The empty first line is no candidate for a pick. With "Be nice." as the sole tagline the
    // result is certain although the program does the choosing.
    if (c.tagFileExists) WriteFile("tags.txt", "\r\nBe nice.\r\n");
    WriteFile("source.txt", "Regards, %tag%\r\n");
    // Resets every setting, the name of the settings file included, so that name is given back on
    // the next line: the windows save their settings when TearDown() destroys them.
    settings = {};
    settings.IniFileName = Path("quillop.ini");
    if (c.tagfile) settings.Tagfile = Path("tags.txt");
    if (c.source) settings.Source = Path("source.txt");
    if (c.destination) settings.Destination = Path("dest.txt");

    Click(Find<QPushButton>("Button4"));

    // With names missing the status goes on to name them (see below).
    EXPECT_EQ(Status().rfind(c.status, 0), 0u) << Status();
    EXPECT_EQ(ToolTip(), c.status);
    const bool picked = c.status == "Be nice.";
    EXPECT_EQ(Exists("dest.txt"), picked) << "no file is touched unless the pick gets there";
    if (picked) {
      EXPECT_EQ(ReadFile("dest.txt"), "Regards, Be nice.\r\n");
      // The file keeps CR LF while the memo gives its lines joined by a single LF. The result page
      // keeps the final line break as an empty last line; the source memo checked next does not
      // show one.
      EXPECT_EQ(ResultText(), "Regards, Be nice.\n");
      EXPECT_EQ(Find<QPlainTextEdit>("SourceMemo")->toPlainText().toStdString(), "Regards, %tag%");
    } else {
      // A file that did not open is named below the status (see the results tests).
      const std::string result = ResultText();
      // Compares the first line alone, because the result page may go on below it while the label
      // holds just the status.
      EXPECT_EQ(result.substr(0, result.find('\n')), Status());
    }
  }
}

// The fake counts the request and ends nothing, so the windows are still there when the settings
// file is compared. That has to happen inside the test, as destroying the windows in TearDown()
// saves the settings.
TEST_F(MainWindowHandlersTest, ExitButtonOnlyRequestsTheEnd) {
  const std::string iniBefore = ReadFile("quillop.ini");
  Click(Find<QPushButton>("Button5"));
  EXPECT_EQ(fake.app.terminateRequests, 1);
  EXPECT_EQ(ReadFile("quillop.ini"), iniBefore) << "nothing is saved by the button";
}

TEST_F(MainWindowHandlersTest, CloseBoxOnlyHidesTheWindow) {
  ASSERT_TRUE(form->isVisible());
  Tabs()->setCurrentWidget(Find<QWidget>("TabSheet3"));
  form->close();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(fake.app.terminateRequests, 0);
  form->ShowMainWindow();
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(Tabs()->currentWidget(), Find<QWidget>("TabSheet3")) << "showing keeps the tab";
}

// Without any tray a hidden window could not be reached again: the close box minimises it.
TEST_F(MainWindowHandlersTest, CloseBoxMinimisesTheWindowWhereThereIsNoTray) {
  // Changed after the windows were built: the test holds only if the host is looked up when the
  // window closes, not remembered from start-up.
  fake.notificationArea.host = platform::NotificationArea::Host::None;
  form->close();
  // Qt counts a minimised window as visible, so both checks are needed: the first rules out
  // hiding, the second rules out that nothing happened.
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->isMinimized());
  EXPECT_EQ(fake.app.terminateRequests, 0);
}

// The status line says which names are missing after the fixed error (the tray's tip keeps
// the fixed text, which the names would not fit), and the Last result page says where they are
// chosen; the name that completes the three picks at once.
TEST_F(MainWindowHandlersTest, MissingNamesAreToldInTheStatusAndTheLastOnePicks) {
  const struct {
    const char* name;
    std::vector<const char*> set;  // which names are set: tags, source, dest
    std::string missing;
    std::string where;
  } cases[] = {
      {"none set",
       {},
       "\"File with taglines\", \"Source file\" and \"Destination file\"",
       "Choose them with the Select buttons of the Settings tab."},
      {"destination missing",
       {"tags", "source"},
       "\"Destination file\"",
       "Choose it with the Select buttons of the Settings tab."},
      {"tagline file and source missing",
       {"dest"},
       "\"File with taglines\" and \"Source file\"",
       "Choose them with the Select buttons of the Settings tab."},
  };
  WriteFile("tags.txt", "one\n");
  WriteFile("source.txt", "%TAG%\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Wrapping the name in a string_view makes std::find compare the characters. Two plain const
    // char* would be compared by address, and equal words need not share one.
    const auto has = [&](const char* n) {
      return std::find(c.set.begin(), c.set.end(), std::string_view(n)) != c.set.end();
    };
    settings.Tagfile = has("tags") ? Path("tags.txt") : "";
    settings.Source = has("source") ? Path("source.txt") : "";
    settings.Destination = has("dest") ? Path("dest.txt") : "";
    Click(Find<QPushButton>("Button4"));
    // With just the destination missing this is the fixed error followed by: Not chosen yet:
    // "Destination file". The result page has the same line and then the advice, which says "it"
    // for one missing name and "them" for several.
    const std::string status =
        std::string(kFilesNotDefined) + " Not chosen yet: " + c.missing + ".";
    EXPECT_EQ(Status(), status);
    EXPECT_EQ(ResultText(), status + "\n" + c.where);
    EXPECT_EQ(ToolTip(), kFilesNotDefined);
  }

  // Choosing a name while others are missing picks nothing; the last one picks at once.
  settings.Tagfile.clear();
  settings.Source.clear();
  settings.Destination = Path("dest.txt");
  Click(Find<QPushButton>("Button4"));
  // Queued in the order of the clicks: Button1 takes the tagline file and Button2 the source.
  // After the first the source is still missing, so no destination may exist yet; the second
  // completes the three, and the template "%TAG%\n" becomes "one\n".
  fake.dialogs.openResults = {Path("tags.txt"), Path("source.txt")};
  Click(Find<QPushButton>("Button1"));
  EXPECT_FALSE(Exists("dest.txt"));
  Click(Find<QPushButton>("Button2"));
  EXPECT_EQ(ReadFile("dest.txt"), "one\n");
  EXPECT_EQ(Status(), "one");
  EXPECT_EQ(ToolTip(), "one");

  // Once the three are there, choosing again is a choice like any other: no pick.
  std::remove(Path("dest.txt").c_str());
  // The destination was deleted just before, so a pick made by this choice would show as the file
  // coming back.
  fake.dialogs.saveResults = {Path("dest.txt")};
  Click(Find<QPushButton>("Button3"));
  EXPECT_FALSE(Exists("dest.txt"));
}

// --- choosing files --------------------------------------------------------------------------

TEST_F(MainWindowHandlersTest, TaglineFileChooserReadsThenRecounts) {
  WriteFile("three.txt", "a\r\nb\r\nc\r\n");
  // More than the list's limit of 32000, so that the number of rows and the number on the label
  // must differ.
  WriteFile("many.txt", Lines(40000, "tag "));
  WriteFile("blank.txt", "\r\n\r\n\r\n");
  struct Case {
    const char* name;
    const char* current;                // tagline file before, nullptr: none
    std::optional<std::string> chosen;  // nullopt: cancelled
    int listed;
    std::string label;
    bool warning;
  };
  // "Total taglines: 0" with a space is the label as designed; a count writes it without one, as
  // in "Total taglines:3", so the text tells whether a recount ran. Cancelling with a file set
  // recounts it but leaves the list unfilled, hence 0 rows beside a count of 3. A file with
  // nothing but empty lines leaves the label empty.
  const Case cases[] = {
      {"none set, cancelled", nullptr, std::nullopt, 0, "Total taglines: 0", false},
      {"set, cancelled: recounted", "three.txt", std::nullopt, 0, "Total taglines:3", false},
      {"chosen: list capped, label the full count", nullptr, "many.txt", 32000,
       "Total taglines:40000", true},
      {"chosen, only empty lines", nullptr, "blank.txt", 0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh windows: an empty list, the design's count and no warning.
    DestroyWindows();
    // Called by hand to write the settings file afresh before new windows load it. Destroying the
    // old windows saved their settings, and the tagline file of the case before would otherwise
    // come back.
    SetUp();
    settings.Tagfile = c.current ? Path(c.current) : "";
    // The fakes outlive the windows, so the requests of earlier cases are still recorded and have
    // to be dropped for the count of one below.
    fake.dialogs.openRequests.clear();
    fake.dialogs.openResults = {c.chosen ? std::optional(Path(*c.chosen)) : std::nullopt};

    Click(Find<QPushButton>("Button1"));

    ASSERT_EQ(fake.dialogs.openRequests.size(), 1u);
    const platform::FileDialogRequest& request = fake.dialogs.openRequests[0];
    FileDialogOptions options;
    // The options are compared as a whole, so the dialog must set these two flags and leave the
    // others at their defaults.
    options.PathMustExist = options.FileMustExist = true;
    EXPECT_EQ(request.Options, options);
    // Path("") is the scratch folder with a slash at its end, and substr() cuts that slash off:
    // "/tmp/x/" becomes "/tmp/x". The dialog must be given the folder in this form.
    EXPECT_EQ(request.InitialDir, c.current ? Path("").substr(0, Path("").size() - 1) : "");
    EXPECT_EQ(request.FileName, c.current ? c.current : "");
    // Tagline files often have no extension: the dialog shows all files.
    EXPECT_EQ(request.NameFilters, (QStringList{"All files (*)", "Text file (*.txt)"}));

    const std::string expectedName =
        c.chosen ? Path(*c.chosen) : (c.current ? Path(c.current) : "");
    EXPECT_EQ(settings.Tagfile, expectedName);
    // Stays empty on cancel even when a tagline file is set: the test put that name into the
    // settings directly, and it is a choice in the dialog that fills the box and its hint.
    EXPECT_EQ(Find<QLineEdit>("TagfileFilenameBox")->text().toStdString(),
              c.chosen ? expectedName : "");
    EXPECT_EQ(Find<QLineEdit>("TagfileFilenameBox")->toolTip().toStdString(),
              c.chosen ? expectedName : "");
    EXPECT_EQ(ListCount(), c.listed);
    EXPECT_EQ(Find<QLabel>("NumberOfTagsLabel")->text().toStdString(), c.label);
    // Asks whether the label would show if its page did. isVisible() would be false whenever
    // another tab is in front, whatever the state of the warning.
    EXPECT_EQ(Find<QLabel>("Warning32000")->isVisibleTo(Find<QWidget>("TabSheet4")), c.warning);
  }
}

TEST_F(MainWindowHandlersTest, SourceFileChooserShowsTheChosenTemplate) {
  WriteFile("source.txt", "one\r\ntwo\r\n");
  struct Case {
    const char* name;
    const char* current;
    std::optional<std::string> chosen;
    std::string memo;
  };
  const Case cases[] = {
      {"none set, cancelled", nullptr, std::nullopt, "kept"},
      {"chosen", nullptr, "source.txt", "one\ntwo"},
      {"chosen, does not exist yet", "source.txt", "new.txt", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A marker that no file here contains: finding it afterwards shows that a cancelled dialog did
    // not touch the memo.
    Find<QPlainTextEdit>("SourceMemo")->setPlainText("kept");
    settings.Source = c.current ? Path(c.current) : "";
    fake.dialogs.openRequests.clear();
    fake.dialogs.openResults = {c.chosen ? std::optional(Path(*c.chosen)) : std::nullopt};

    Click(Find<QPushButton>("Button2"));

    ASSERT_EQ(fake.dialogs.openRequests.size(), 1u);
    FileDialogOptions options;
    // CreatePrompt takes the place of FileMustExist here, so a name without a file may be chosen.
    // The last case does that and must end with an empty memo, not with the former text.
    options.PathMustExist = options.CreatePrompt = true;
    EXPECT_EQ(fake.dialogs.openRequests[0].Options, options);
    EXPECT_EQ(fake.dialogs.openRequests[0].FileName, c.current ? c.current : "");
    EXPECT_EQ(Find<QPlainTextEdit>("SourceMemo")->toPlainText().toStdString(), c.memo);
    if (c.chosen) {
      EXPECT_EQ(settings.Source, Path(*c.chosen));
      EXPECT_EQ(Find<QLineEdit>("SourceFilenameBox")->text().toStdString(), Path(*c.chosen));
      EXPECT_EQ(Find<QLineEdit>("SourceFilenameBox")->toolTip().toStdString(), Path(*c.chosen));
    }
  }
  EXPECT_FALSE(Exists("new.txt")) << "choosing a name creates nothing";
}

TEST_F(MainWindowHandlersTest, DestinationChooserOnlyTakesTheName) {
  WriteFile("old.txt", "keep me");
  struct Case {
    const char* name;
    const char* current;
    std::optional<std::string> chosen;
  };
  const Case cases[] = {
      {"none set, cancelled", nullptr, std::nullopt},
      {"set, another chosen", "dest.txt", "old.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings.Destination = c.current ? Path(c.current) : "";
    fake.dialogs.saveRequests.clear();
    fake.dialogs.saveResults = {c.chosen ? std::optional(Path(*c.chosen)) : std::nullopt};
    // old.txt holds text the program did not write: taken once the user says to replace it.
    fake.boxes.foreignFileAnswers = {platform::ForeignFileAnswer::kReplace};

    Click(Find<QPushButton>("Button3"));

    ASSERT_EQ(fake.dialogs.saveRequests.size(), 1u);
    FileDialogOptions options;
    options.PathMustExist = true;
    EXPECT_EQ(fake.dialogs.saveRequests[0].Options, options) << "no overwrite question";
    EXPECT_EQ(fake.dialogs.saveRequests[0].FileName, c.current ? c.current : "");
    // The folder is empty exactly when no destination is set; with one set, the dialog has a
    // folder to start in.
    EXPECT_EQ(fake.dialogs.saveRequests[0].InitialDir.empty(), c.current == nullptr);
    const std::string expected = c.chosen ? Path(*c.chosen) : (c.current ? Path(c.current) : "");
    EXPECT_EQ(settings.Destination, expected);
  }
  // Agreeing to a replacement takes the name and no more: the file keeps its text until a pick
  // writes to it.
  EXPECT_EQ(ReadFile("old.txt"), "keep me");
  EXPECT_FALSE(Exists("dest.txt"));
}

TEST_F(MainWindowHandlersTest, FontDialogOpensWithItsLastFontAndSetsBothMemos) {
  // The two sizes are checked in different places: the height of -15 must reach the memos as 15
  // pixels, the size of 11 must reach the settings. Swapping them in the handler would fail one of
  // the checks.
  platform::Font bold;
  bold.Name = "DejaVu Sans";
  bold.Height = -15;
  bold.Size = 11;
  bold.Bold = true;
  // The second entry stands for a cancelled dialog. The checks at the end run after both clicks,
  // so they also prove that cancelling leaves the chosen font in force.
  fake.dialogs.fontResults = {bold, std::nullopt};

  Click(Find<QPushButton>("Button6"));
  Click(Find<QPushButton>("Button6"));  // cancelled

  ASSERT_EQ(fake.dialogs.fontRequests.size(), 2u);
  EXPECT_EQ(fake.dialogs.fontRequests[0], platform::FromQFont(QApplication::font()))
      << "the desktop's font at first";
  EXPECT_EQ(fake.dialogs.fontRequests[1], bold) << "then the font it returned last";
  for (QPlainTextEdit* memo :
       {Find<QPlainTextEdit>("SourceMemo"), Find<QPlainTextEdit>("LastResultMemo")}) {
    SCOPED_TRACE(memo->objectName().toStdString());
    // QFontInfo tells which font is really used, not which was asked for, so the machine running
    // the test needs DejaVu Sans installed.
    const QFontInfo info(memo->font());
    EXPECT_EQ(info.family().toStdString(), "DejaVu Sans");
    EXPECT_EQ(info.pixelSize(), 15);
    EXPECT_TRUE(info.bold());
  }
  EXPECT_EQ(settings.FontName, "DejaVu Sans");
  EXPECT_EQ(settings.FontSize, 11);
}

TEST_F(MainWindowHandlersTest, OptionBoxesCopyTheirStateIntoTheSettings) {
  struct Case {
    QCheckBox* box;
    // A pointer to the member ties each box to its own setting, so one loop can check all three
    // pairs. A box wired to the wrong setting fails at the first click.
    bool ProgramSettings::*flag;
  };
  const Case cases[] = {{Find<QCheckBox>("StartMinimizedBox"), &ProgramSettings::StartMinimized},
                        {Find<QCheckBox>("CloseAfterPickBox"), &ProgramSettings::CloseAfterPick},
                        {Find<QCheckBox>("OneInstanceBox"), &ProgramSettings::OneInstance}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box->objectName().toStdString());
    // The start value is read rather than assumed, as the boxes need not start alike. The second
    // click puts the setting back, so no case affects the next.
    const bool before = settings.*c.flag;
    Click(c.box);
    EXPECT_EQ(settings.*c.flag, !before);
    EXPECT_EQ(c.box->isChecked(), !before);
    Click(c.box);
    EXPECT_EQ(settings.*c.flag, before);
  }
  EXPECT_FALSE(Find<QFrame>("PanelClickClose")->isVisibleTo(Find<QWidget>("TabSheet1")))
      << "ticking \"Pick, then close\" does not close the running program";
  EXPECT_EQ(fake.app.terminateRequests, 0);
}

// --- the source template ---------------------------------------------------------------------

TEST_F(MainWindowHandlersTest, SaveButtonAsksAndReports) {
  struct Case {
    const char* name;
    const char* source;  // nullptr: not set
    bool answer;
    std::vector<std::string> boxes;
    std::string fileAfter;
  };
  const std::string missingFolder = Path("no/such/folder.txt");
  // The list of boxes fixes their order. Without a source name the message comes first and the
  // question is not asked, although an answer is waiting; after a No nothing more is shown. In the
  // case that fails the memo still has to keep the text, so that the user can try again.
  const Case cases[] = {
      {"no source file set",
       nullptr,
       true,
       {"beep", "info: Select \"Source file\" first !"},
       "old\r\n"},
      {"answered No", "source.txt", false, {kSaveQuestion}, "old\r\n"},
      {"cannot be created",
       "no/such/folder.txt",
       true,
       {kSaveQuestion, "beep", "info: Error creating " + missingFolder},
       "old\r\n"},
      {"saved",
       "source.txt",
       true,
       {kSaveQuestion, "beep", "info: Source file saved !"},
       "new text\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("source.txt", "old\r\n");
    settings.Source = c.source ? Path(c.source) : "";
    // The memo takes over the line ends of the file it reads. That is why "new text", typed
    // without a break, is saved as "new text\r\n".
    Find<QPushButton>("Button8")->click();  // read, as the tab shows it, with its line ends
    Find<QPlainTextEdit>("SourceMemo")->setPlainText("new text");
    Tabs()->setCurrentWidget(Find<QWidget>("TabSheet3"));
    fake.dialogs.openRequests.clear();
    fake.boxes.answers = {c.answer};
    fake.log.Clear();

    QTest::mouseClick(Find<QPushButton>("SaveButton"), Qt::LeftButton);

    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(ReadFile("source.txt"), c.fileAfter);
    EXPECT_EQ(Find<QPlainTextEdit>("SourceMemo")->toPlainText().toStdString(), "new text");
    // Without a source name the handler moves to TabSheet2; in the other cases, the failed save
    // included, the page set above must stay in front.
    EXPECT_EQ(Tabs()->currentWidget(),
              c.source ? Find<QWidget>("TabSheet3") : Find<QWidget>("TabSheet2"));
  }
}

// A line left alone must come back with the bytes it had, whatever its encoding; an edited one is
// written in the file's encoding, so é becomes the single byte E9 in a Windows-1252 file and C3 A9
// in a UTF-8 one. The memo alone cannot tell these apart, so the outcome depends on what was read
// from the file as well as on the text shown.
TEST_F(MainWindowHandlersTest, SavedSourceHasItsLinesWithCrLfAndUnchangedLinesKeepTheirBytes) {
  // Edits as the user makes them: through the memo's cursor.
  const auto appendText = [](const char* text) {
    // The returned function keeps the pointer, not the text. That holds because the callers pass
    // string literals, which live as long as the program.
    return [text](QPlainTextEdit& memo) {
      QTextCursor cursor(memo.document());
      cursor.movePosition(QTextCursor::End);
      cursor.insertText(QString::fromUtf8(text));
    };
  };
  // Lines count from 0. The selection runs to the end of the line without its break, so the new
  // text replaces that line and leaves its neighbours untouched.
  const auto replaceLine = [](int line, const char* text) {
    return [line, text](QPlainTextEdit& memo) {
      QTextCursor cursor(memo.document()->findBlockByNumber(line));
      cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
      cursor.insertText(QString::fromUtf8(text));
    };
  };
  const auto typeAll = [](const char* text) {
    // Replaces the whole document, as if everything had been deleted and typed anew.
    return [text](QPlainTextEdit& memo) { memo.setPlainText(QString::fromUtf8(text)); };
  };
  // The column counts characters from the start of the document, and a separator counts as one. In
  // a, U+2028, b, U+2029, c, position 3 lies between b and U+2029, so inserting X gives bX there.
  const auto insertAt = [](int column, const char* text) {
    return [column, text](QPlainTextEdit& memo) {
      QTextCursor cursor(memo.document());
      cursor.setPosition(column);
      cursor.insertText(QString::fromUtf8(text));
    };
  };
  // U+2028 and U+2029, which Qt's text widgets take for line breaks; the symbol U+240A.
  const std::string ls = "\xE2\x80\xA8", ps = "\xE2\x80\xA9", lfSymbol = "\xE2\x90\x8A";
  struct Case {
    const char* name;
    std::string file;
    // A null edit means the file is read and saved again with no change at all.
    std::function<void(QPlainTextEdit&)> edit;
    std::string saved;
  };
  // CR ends a line, alone or in CR LF, and is saved as CR LF; in a file with CRs a lone LF belongs
  // to its line. A file without any CR gets LF ends, as the empty one typed into shows. A last
  // line without an end gains one. Some literals are split after \xA8 because the b or c that
  // follows is a hex digit and would be read as part of the escape.
  const Case cases[] = {
      {"last line without break", "a\r\nb", nullptr, "a\r\nb\r\n"},
      {"lone CR and CR LF", "a\rb\r\n", nullptr, "a\r\nb\r\n"},
      {"empty last line of the file is kept", "a\r\n\r\n", nullptr, "a\r\n\r\n"},
      {"line feed inside a line stays in it", "a\nb\r\nc\r\n", nullptr, "a\nb\r\nc\r\n"},
      {"Windows-1252 bytes come back", "caf\xE9\r\nna\xEFve\r\n", nullptr,
       "caf\xE9\r\nna\xEFve\r\n"},
      {"UTF-8 bytes come back", "caf\xC3\xA9\r\n", nullptr, "caf\xC3\xA9\r\n"},
      {"mixed lines come back as they were", "caf\xE9\r\ncaf\xC3\xA9\r\n", nullptr,
       "caf\xE9\r\ncaf\xC3\xA9\r\n"},
      {"empty file, empty memo", "", nullptr, ""},
      {"typed line break at the end is no extra line", "a\r\n", appendText("\n"), "a\r\n"},
      {"typed last line", "a\r\n", appendText("\nb"), "a\r\nb\r\n"},
      {"edited line in a Windows-1252 file", "caf\xE9\r\nold\r\n", replaceLine(1, "n\xC3\xA9"),
       "caf\xE9\r\nn\xE9\r\n"},
      {"edited line in a UTF-8 file", "old\r\n", replaceLine(0, "n\xC3\xA9"), "n\xC3\xA9\r\n"},
      {"typed from scratch in an empty file, which has no CR", "", typeAll("x\ny\n"), "x\ny\n"},
      {"typed from scratch in a CR LF file", "\r\n", typeAll("x\ny\n"), "x\r\ny\r\n"},
      {"Shift+Enter break splits the line", "caf\xE9\r\n",
       appendText("\xE2\x80\xA8"
                  "b"),
       "caf\xE9\r\nb\r\n"},
      {"everything deleted", "a\r\nb\r\n", typeAll(""), ""},
      {"separators inside a line stay in it", "a" + ls + "b" + ps + "c\r\n", nullptr,
       "a" + ls + "b" + ps + "c\r\n"},
      {"a line with separators edited at its end", "a" + ls + "b" + ps + "c\nd\r\n",
       appendText("!"), "a" + ls + "b" + ps + "c\nd!\r\n"},
      {"edited between separators", "a" + ls + "b" + ps + "c\r\n", insertAt(3, "X"),
       "a" + ls + "bX" + ps + "c\r\n"},
      {"edited at its start", ls + "b\nc\r\n", insertAt(0, "X"), "X" + ls + "b\nc\r\n"},
      {"the symbol for LF from the file stays itself", "x" + lfSymbol + "y\nz\r\n", appendText("!"),
       "x" + lfSymbol + "y\nz!\r\n"},
      {"Shift+Enter in a line with a separator", "a" + ls + "b\r\n",
       appendText("\xE2\x80\xA8"
                  "c"),
       "a" + ls + "b\r\nc\r\n"},
  };
  settings.Source = Path("source.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("source.txt", c.file);
    Click(Find<QPushButton>("Button8"));  // reload the memo from the file
    // An empty std::function converts to false, which skips the cases that have no edit.
    if (c.edit) c.edit(*Find<QPlainTextEdit>("SourceMemo"));
    fake.boxes.answers = {true};

    Click(Find<QPushButton>("SaveButton"));

    EXPECT_EQ(ReadFile("source.txt"), c.saved);
  }
}

TEST_F(MainWindowHandlersTest, WriteErrorWhileSavingGoesToTheErrorBox) {
  // On Linux this device can be opened, but writing to it fails for lack of space. The error thus
  // comes while writing, a different path from the file that cannot be created.
  settings.Source = "/dev/full";
  Find<QPlainTextEdit>("SourceMemo")->setPlainText("text");
  fake.boxes.answers = {true};

  Click(Find<QPushButton>("SaveButton"));

  ASSERT_EQ(fake.app.errors.size(), 1u);
  // The message must end as a sentence does. The count of one asserted before makes the access to
  // the first error valid.
  EXPECT_EQ(fake.app.errors[0].back(), '.');
  EXPECT_EQ(CountEvents("info: Source file saved !"), 0);
}

TEST_F(MainWindowHandlersTest, ReloadShowsWhatTheFileHoldsOnceEditsAreDiscarded) {
  WriteFile("source.txt", "from file\r\n");
  struct Case {
    const char* name;
    std::string source;
    std::string memo;
  };
  const Case cases[] = {{"source set", Path("source.txt"), "from file"},
                        {"source missing", Path("gone.txt"), ""},
                        {"no source set", "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings.Source = c.source;
    Tabs()->setCurrentWidget(Find<QWidget>("TabSheet3"));
    // Typed through key events, so the memo holds a real unsaved edit, and the queued answer then
    // throws it away. A missing file and an empty name both have to end in an empty memo, without
    // an error box.
    QTest::keyClicks(Find<QPlainTextEdit>("SourceMemo"), QStringLiteral("unsaved edit"));
    fake.boxes.saveAnswers = {platform::SaveAnswer::kDiscard};
    Click(Find<QPushButton>("Button8"));
    EXPECT_EQ(Find<QPlainTextEdit>("SourceMemo")->toPlainText().toStdString(), c.memo);
  }
  EXPECT_TRUE(fake.app.errors.empty());
}

// --- the tagline list ------------------------------------------------------------------------

TEST_F(MainWindowHandlersTest, RefreshRebuildsListCountAndWarning) {
  // Exactly the limit: all 32000 lines are listed, and the warning shows already. One line fewer,
  // below, must take it away again, which also proves that the refresh hides the warning and does
  // not just turn it on.
  WriteFile("tags.txt", Lines(32000, "t"));
  settings.Tagfile = Path("tags.txt");
  Click(Find<QPushButton>("Button10"));
  EXPECT_EQ(ListCount(), 32000);
  EXPECT_EQ(Find<QLabel>("NumberOfTagsLabel")->text().toStdString(), "Total taglines:32000");
  EXPECT_TRUE(Find<QLabel>("Warning32000")->isVisibleTo(Find<QWidget>("TabSheet4")));

  WriteFile("tags.txt", Lines(31999, "t"));
  Click(Find<QPushButton>("Button10"));
  EXPECT_EQ(ListCount(), 31999);
  EXPECT_FALSE(Find<QLabel>("Warning32000")->isVisibleTo(Find<QWidget>("TabSheet4")));

  settings.Tagfile.clear();
  Click(Find<QPushButton>("Button10"));
  EXPECT_EQ(ListCount(), 31999) << "with no tagline file nothing changes";
  EXPECT_EQ(Find<QLabel>("NumberOfTagsLabel")->text().toStdString(), "Total taglines:31999");
}

TEST_F(MainWindowHandlersTest, ListClickShowsTheSelectedTaglineAsHintUntilTheNextRefill) {
  // The byte E9 alone is not valid UTF-8, so the line has to be read as Windows-1252 to appear as
  // é in the list and in its hint.
  WriteFile("tags.txt", "short\r\ncaf\xE9 au lait, a tagline wider than the list itself\r\n");
  settings.Tagfile = Path("tags.txt");
  Click(Find<QPushButton>("Button10"));
  Tabs()->setCurrentWidget(Find<QWidget>("TabSheet4"));
  ASSERT_EQ(ListCount(), 2);
  EXPECT_EQ(ListText(1),
            QString::fromUtf8("caf\u00e9 au lait, a tagline wider than the list itself"));
  EXPECT_TRUE(TaglineList()->toolTip().isEmpty());

  // The second row is clicked before the first, so the hint has to change with the selection; one
  // set once and kept would fail the next check.
  QTest::mouseClick(TaglineList()->viewport(), Qt::LeftButton, {}, RowCentre(1));
  EXPECT_EQ(TaglineList()->toolTip(), ListText(1));
  QTest::mouseClick(TaglineList()->viewport(), Qt::LeftButton, {}, RowCentre(0));
  EXPECT_EQ(TaglineList()->toolTip().toStdString(), "short");

  Click(Find<QPushButton>("Button10"));
  EXPECT_TRUE(TaglineList()->toolTip().isEmpty());
}

TEST_F(MainWindowHandlersTest, ManualPickWritesTheSelectedEntryWithItsOriginalBytes) {
  WriteFile("tags.txt", "first\r\nsecond caf\xE9\r\n");
  // A Windows-1252 template keeps a Windows-1252 tagline's bytes as they are.
  WriteFile("source.txt", "-- %TAG%\r\n\xA9\r\n");
  // The button clicked next fills the list from the tagline file, so the name must be set by then.
  NameFiles();
  Click(Find<QPushButton>("Button10"));
  Tabs()->setCurrentWidget(Find<QWidget>("TabSheet4"));

  struct Case {
    const char* name;
    std::function<void()> act;
    std::string destination;
  };
  // Neighbouring cases pick different rows, so the destination changes every time and a way of
  // picking that did nothing would be caught by the text left from the case before. For row 1 the
  // template "-- %TAG%" becomes "-- second caf\xE9", with the byte E9 not turned into UTF-8.
  const Case cases[] = {
      {"Select button",
       [&] {
         SelectRow(1);
         Click(Find<QPushButton>("Button7"));
       },
       "-- second caf\xE9\r\n\xA9\r\n"},
      {"double click", [&] { DoubleClickList(RowCentre(0)); }, "-- first\r\n\xA9\r\n"},
      {"Return",
       [&] {
         SelectRow(1);
         QTest::keyClick(TaglineList(), Qt::Key_Return);
       },
       "-- second caf\xE9\r\n\xA9\r\n"},
      {"Enter on the keypad",
       [&] {
         SelectRow(0);
         QTest::keyClick(TaglineList(), Qt::Key_Enter, Qt::KeypadModifier);
       },
       "-- first\r\n\xA9\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.act();
    EXPECT_EQ(ReadFile("dest.txt"), c.destination);
  }
  // The tagline file changed since the list was filled: the list's entry is written.
  WriteFile("tags.txt", "other\r\n");
  SelectRow(1);
  Click(Find<QPushButton>("Button7"));
  EXPECT_EQ(ReadFile("dest.txt"), "-- second caf\xE9\r\n\xA9\r\n");
  // The label shows the tagline decoded, while the tray's tip checked next still carries the
  // single byte E9.
  EXPECT_EQ(Find<QLabel>("LastTagline")->text(), QString::fromUtf8("second caf\u00e9"));
  EXPECT_EQ(ToolTip(), "second caf\xE9");
}

TEST_F(MainWindowHandlersTest, ManualPickWithoutEntryOrSelectionSaysSo) {
  // With all three names set, the messages can only be about the list, and the check at the end
  // that no destination exists has a name to look for.
  NameFiles();
  struct Case {
    const char* name;
    std::string tags;
    std::function<void()> act;
    std::string message;
  };
  // The points are fixed viewport positions: the first falls on an empty list, the second has to
  // lie below two rows, so it relies on these together being less than 100 pixels high. An empty
  // list and a missing selection have different messages, and the empty list is reported even
  // though nothing is selected there either.
  const Case cases[] = {
      {"empty list, Select", "", [&] { Click(Find<QPushButton>("Button7")); },
       "info: No taglines available !"},
      {"empty list, double click", "",
       [&] {
         DoubleClickList({20, 60});
       },
       "info: No taglines available !"},
      {"nothing selected, Select", "a\r\nb\r\n", [&] { Click(Find<QPushButton>("Button7")); },
       "info: No tagline selected !"},
      {"double click below the entries", "a\r\nb\r\n",
       [&] {
         DoubleClickList({20, 100});
       },
       "info: No tagline selected !"},
      {"nothing selected, Enter", "a\r\nb\r\n",
       [&] { QTest::keyClick(TaglineList(), Qt::Key_Return); }, "info: No tagline selected !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("tags.txt", c.tags);
    Click(Find<QPushButton>("Button10"));
    Tabs()->setCurrentWidget(Find<QWidget>("TabSheet4"));
    // Clears the selection but, in Qt, not the current row. The handlers therefore have to go by
    // what is selected.
    TaglineList()->clearSelection();
    fake.log.Clear();
    c.act();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"beep", c.message}));
  }
  EXPECT_FALSE(Exists("dest.txt"));
}

TEST_F(MainWindowHandlersTest, EditButtonOpensTheEditorWhichRebuildsTheListOnExit) {
  WriteFile("tags.txt", "a\r\nb\r\n");
  settings.Tagfile = Path("tags.txt");
  // Naming the file does not fill the list. As it is empty here, the two rows at the end can only
  // come from closing the editor.
  ASSERT_EQ(ListCount(), 0);

  Click(Find<QPushButton>("Button9"));

  EXPECT_TRUE(edit->isVisible());
  // The main window is disabled while the editor is open and must be usable again after Exit.
  EXPECT_FALSE(form->isEnabled());
  const auto* memo = edit->findChild<QsciScintilla*>(QStringLiteral("MemoField"));
  ASSERT_NE(memo, nullptr);
  // The editor's text keeps the CR LF of the file, unlike the plain text memos, which give their
  // lines joined by LF.
  EXPECT_EQ(memo->text().toStdString(), "a\r\nb\r\n");

  fake.boxes.answers = {false};
  edit->findChild<QAction*>(QStringLiteral("Exit1"))->trigger();
  EXPECT_TRUE(form->isEnabled());
  EXPECT_EQ(ListCount(), 2);
}

}  // namespace
}  // namespace quillop::testing
