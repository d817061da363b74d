// The Source tab keeps what the user typed: Exit, Reload and another template ask first while
// the memo holds unsaved edits, and a pick writes from the file without touching the memo.

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "main_window_fixture.h"

namespace quillop::testing {
namespace {

using platform::SaveAnswer;

// Compared as whole log events: the prefix the fake boxes record plus the question's text. The
// different texts let the exit test tell the template's question from the editor's.
const std::string kQuestion = std::string("save question: ") + kConfirmSaveSourceEdits;
const std::string kEditorQuestion = std::string("save question: ") + kConfirmSaveTaglines;
// The memo shows this text without its closing line end, so it reads "Regards, %tag%" where the
// file holds "Regards, %tag%\r\n".
constexpr const char* kTemplate = "Regards, %tag%\r\n";

// Drives the real widgets with key and mouse events while the fakes answer the boxes and file
// dialogs. A test queues its answers first, acts, then compares the memo, the files on disk, the
// settings and the logged questions. Tests that loop over cases call SetUp or Start again, so
// every case begins with new windows and new files.
class MainWindowUnsavedTest : public ShellTest {
 protected:
  // The three files named and read at start-up; no pick until asked for.
  void SetUp() override { Start({"OneInstance=0", "Time=5"}); }

  // The old windows go first because closing them can save their settings, which would overwrite
  // the ini file written here. The files must be in place before CreateWindows, which reads them.
  // With nameFiles false the ini names no file, so the program starts without a template.
  void Start(const std::vector<std::string>& options, bool nameFiles = true) {
    DestroyWindows();
    WriteFile("source.txt", kTemplate);
    WriteFile("tags.txt", "Be nice.\r\n");
    // Left over from an earlier case, this file would pass for the output of a pick that never
    // happened.
    std::remove(Path("dest.txt").c_str());
    if (nameFiles) {
      WriteIniWithFiles(options);
    } else {
      WriteIni(options);
    }
    // The fakes outlive the windows: each start begins with none of their history.
    fake.app.terminateRequests = 0;
    fake.app.errors.clear();
    fake.boxes.answers.clear();
    fake.boxes.saveAnswers.clear();
    fake.boxes.onBox = nullptr;
    fake.dialogs.openResults.clear();
    CreateWindows();
    // Cleared after the windows exist, so Questions() counts from the end of the start-up.
    fake.log.Clear();
  }

  // Looked up at each call: Start replaces the windows, and a pointer kept across it would dangle.
  QPlainTextEdit* Memo() const { return Find<QPlainTextEdit>("SourceMemo"); }
  std::string MemoText() const { return Memo()->toPlainText().toStdString(); }
  QLabel* Note() const { return Find<QLabel>("SourceNotSavedLabel"); }
  // Asks whether the note would show if its tab did, so the answer holds with another tab in front
  // or the window hidden.
  bool NoteShown() const { return Note()->isVisibleTo(Find<QWidget>("TabSheet3")); }
  int Questions() const { return CountEvents(kQuestion); }

  // Typed at the end of the memo, as the user types.
  void Type(const char* text) {
    Tabs()->setCurrentWidget(Find<QWidget>("TabSheet3"));
    // New text must follow the template: "!" gives "Regards, %tag%!", which the expected file
    // contents rely on.
    Memo()->moveCursor(QTextCursor::End);
    QTest::keyClicks(Memo(), QString::fromUtf8(text));
  }
  void Click(const char* name) {
    auto* button = Find<QPushButton>(name);
    // Takes the button's direct parent for the tab page. A button nested deeper in a page would
    // not bring its tab to the front this way.
    Tabs()->setCurrentWidget(button->parentWidget());
    QTest::mouseClick(button, Qt::LeftButton);
  }
};

// What the user does that would replace the memo's text or end the program, and how to tell
// that it went ahead.
struct Action {
  const char* name;
  std::function<void()> act;
  // Evaluated after act, and must be false after Cancel as well as true otherwise, so it has to
  // test something that the action changes.
  std::function<bool()> wentOn;
};

class MainWindowUnsavedActionsTest : public MainWindowUnsavedTest {
 protected:
  // The lambdas find their widgets when they run, so one list serves the whole loop although SetUp
  // replaces the windows between cases. Reload counts as done when the memo equals the file and
  // the note is gone: after Cancel the memo still ends in "!" and the file does not, which makes
  // it false.
  std::vector<Action> Actions() {
    // Compares with exactly 1, so a second request to end the program fails too.
    const auto ended = [this] { return fake.app.terminateRequests == 1; };
    return {
        {"the Exit button", [this] { Click("Button5"); }, ended},
        {"the tray's Exit", [this] { TrayItem("Exit1")->trigger(); }, ended},
        {"Reload", [this] { Click("Button8"); },
         [this] { return MemoText() + "\r\n" == ReadFile("source.txt") && !NoteShown(); }},
        {"another template chosen",
         [this] {
           WriteFile("other.txt", "Other %tag%\r\n");
           // The fake file dialog hands out this path when the button opens it.
           fake.dialogs.openResults = {Path("other.txt")};
           Click("Button2");
         },
         [this] {
           return settings.Source == Path("other.txt") && MemoText() == "Other %tag%" &&
                  Find<QLineEdit>("SourceFilenameBox")->text().toStdString() == Path("other.txt");
         }},
    };
  }
};

TEST_F(MainWindowUnsavedActionsTest, UnsavedEditsAreSavedDiscardedOrKeptAsTheUserAnswers) {
  struct Answer {
    const char* name;
    SaveAnswer answer;
    std::string file;
  };
  // The saved text gets its line end back: the memo's "Regards, %tag%!" becomes "Regards,
  // %tag%!\r\n" in the file. Discard and Cancel leave the file as it was.
  const Answer answers[] = {
      {"Save", SaveAnswer::kSave, "Regards, %tag%!\r\n"},
      {"Discard", SaveAnswer::kDiscard, kTemplate},
      {"Cancel", SaveAnswer::kCancel, kTemplate},
  };
  for (const Action& action : Actions()) {
    for (const Answer& a : answers) {
      SCOPED_TRACE(std::string(action.name) + ", " + a.name);
      SetUp();
      Type("!");
      fake.boxes.saveAnswers = {a.answer};
      action.act();
      EXPECT_EQ(Questions(), 1);
      // This is the old template even when another one was chosen: Save must write the edits to
      // the file they came from, not to the new name.
      EXPECT_EQ(ReadFile("source.txt"), a.file);
      const bool cancelled = a.answer == SaveAnswer::kCancel;
      EXPECT_EQ(action.wentOn(), !cancelled);
      if (cancelled) {
        EXPECT_EQ(MemoText(), "Regards, %tag%!");
        // A cancelled choice of template must leave the old name in force, or a later save would
        // put this text into the other file.
        EXPECT_EQ(settings.Source, Path("source.txt"));
        EXPECT_TRUE(NoteShown());
      }
      EXPECT_TRUE(fake.app.errors.empty());
    }
  }
}

// Goes through every pair of action and state. What counts is whether the memo differs from the
// file, not whether a key was ever pressed: undoing the edit or saving it makes the question
// needless again.
TEST_F(MainWindowUnsavedActionsTest, NoQuestionWhileTheMemoHoldsWhatTheFileHolds) {
  struct State {
    const char* name;
    std::function<void()> reach;
  };
  const State states[] = {
      {"as read at start-up", nullptr},
      {"typed, then undone",
       [this] {
         Type("!");
         QTest::keyClick(Memo(), Qt::Key_Z, Qt::ControlModifier);
       }},
      {"typed, then saved with the tab's Save",
       [this] {
         Type("!");
         // Agrees to the box that the tab's Save button brings up, which is not the save question
         // counted by Questions().
         fake.boxes.answers = {true};
         Click("SaveButton");
       }},
      {"read again by Reload", [this] { Click("Button8"); }},
      {"refilled by a pick", [this] { Click("Button4"); }},
  };
  for (const Action& action : Actions()) {
    for (const State& state : states) {
      SCOPED_TRACE(std::string(action.name) + ", " + state.name);
      SetUp();
      // The start-up state has no function to run, and calling an empty std::function throws.
      if (state.reach) state.reach();
      EXPECT_FALSE(NoteShown());
      // Reaching the state may have logged events of its own; the count below is for the action.
      fake.log.Clear();
      action.act();
      EXPECT_EQ(Questions(), 0);
      EXPECT_TRUE(action.wentOn());
    }
  }
}

// With a single tagline the draw is certain, so each way of picking must give "Regards, Be
// nice.\r\n". Had the pick used the memo, the output would end in " and thanks".
TEST_F(MainWindowUnsavedTest, APickWritesFromTheFileAndKeepsTheUsersTextWithANote) {
  struct Pick {
    const char* name;
    std::function<void()> pick;
  };
  // The ASSERT in the timed entry leaves just its lambda, so the checks after the pick still run
  // when the timer was off.
  const Pick picks[] = {
      {"the Quillop button", [this] { Click("Button4"); }},
      {"timed", [this] { ASSERT_TRUE(Timer1().Tick()); }},
      {"the tray's automatic pick", [this] { TrayItem("Quillop1")->trigger(); }},
      {"from the list",
       [this] {
         QListView* list = TaglineList();
         list->setCurrentIndex(list->model()->index(0, 0));
         Click("Button7");
       }},
  };
  for (const Pick& p : picks) {
    SCOPED_TRACE(p.name);
    SetUp();
    EXPECT_FALSE(NoteShown());
    Type(" and thanks");
    p.pick();
    EXPECT_EQ(ReadFile("dest.txt"), "Regards, Be nice.\r\n") << "written from the file";
    EXPECT_EQ(Find<QLabel>("LastTagline")->text().toStdString(), "Be nice.");
    EXPECT_EQ(MemoText(), "Regards, %tag% and thanks");
    EXPECT_TRUE(NoteShown());
    EXPECT_EQ(Note()->text().toStdString(), kSourceNotSaved);
    // The pick must not save the edits on the user's behalf.
    EXPECT_EQ(ReadFile("source.txt"), kTemplate);

    // Still the user's: saved, they are what the file holds, and the note goes.
    fake.boxes.answers = {true};
    Click("SaveButton");
    EXPECT_EQ(ReadFile("source.txt"), "Regards, %tag% and thanks\r\n");
    EXPECT_FALSE(NoteShown());
  }
}

// The counterpart to the test above: with nothing typed, the memo takes over a template changed on
// disk since the start.
TEST_F(MainWindowUnsavedTest, APickWithoutEditsShowsTheTemplateItRead) {
  WriteFile("source.txt", "Changed %tag%\r\n");
  Click("Button4");
  EXPECT_EQ(MemoText(), "Changed %tag%");
  EXPECT_FALSE(NoteShown());
}

TEST_F(MainWindowUnsavedTest, TextTypedBeforeATemplateIsNamedCanBeSavedIntoTheOneChosen) {
  struct Case {
    const char* name;
    SaveAnswer answer;
    std::optional<std::string> file;  // new.txt afterwards; nullopt: not there
    std::string memo;
    std::string source;
  };
  // Text that never came from a file is saved with "\n", while the template read with "\r\n" keeps
  // that. Discard still takes the chosen name, with an empty memo and no file created; Cancel
  // leaves the name unset.
  const Case cases[] = {
      {"Save", SaveAnswer::kSave, "Hello %tag%\n", "Hello %tag%", "new.txt"},
      {"Discard", SaveAnswer::kDiscard, std::nullopt, "", "new.txt"},
      {"Cancel", SaveAnswer::kCancel, std::nullopt, "Hello %tag%", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start({"OneInstance=0", "Time=5"}, /*nameFiles=*/false);
    // The Save case creates this file, and the cases after it expect it to be absent.
    std::remove(Path("new.txt").c_str());
    Type("Hello %tag%");
    fake.dialogs.openResults = {Path("new.txt")};
    fake.boxes.saveAnswers = {c.answer};
    Click("Button2");
    EXPECT_EQ(Questions(), 1);
    EXPECT_EQ(Exists("new.txt"), c.file.has_value());
    if (c.file) {
      EXPECT_EQ(ReadFile("new.txt"), *c.file);
    }
    EXPECT_EQ(MemoText(), c.memo);
    EXPECT_EQ(settings.Source, c.source.empty() ? "" : Path(c.source));
  }
}

// The user answers Save, but the save fails, so Exit must not go on: ending the program would lose
// the text.
TEST_F(MainWindowUnsavedTest, ASaveThatCannotHappenKeepsTheProgramAndTheText) {
  struct Case {
    const char* name;
    std::string source;  // the name the template is saved to
    std::vector<std::string> boxes;
    std::size_t errors;
  };
  const std::string missing = Path("no/such/folder.txt");
  // The first two failures are told in a box. The third opens, since /dev/full accepts an open and
  // fails the write for lack of space, and arrives as a program error instead.
  const Case cases[] = {
      {"no template named", "", {"beep", "info: Select \"Source file\" first !"}, 0},
      {"cannot be created", missing, {"beep", "info: Error creating " + missing}, 0},
      {"write error", "/dev/full", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Type("!");
    // Changed behind the window's back after typing, so the save meets the bad name with edits
    // already in the memo.
    settings.Source = c.source;
    fake.boxes.saveAnswers = {SaveAnswer::kSave};
    Click("Button5");
    EXPECT_EQ(EventsStartingWith({"beep", "info:"}), c.boxes);
    EXPECT_EQ(fake.app.errors.size(), c.errors);
    EXPECT_EQ(fake.app.terminateRequests, 0);
    EXPECT_EQ(MemoText(), "Regards, %tag%!");
    EXPECT_TRUE(NoteShown());
    // Without a name the user is taken to the tab where one is chosen; otherwise the text that
    // could not be saved stays in front.
    EXPECT_EQ(Tabs()->currentWidget(), Find<QWidget>(c.source.empty() ? "TabSheet2" : "TabSheet3"));
  }
}

TEST_F(MainWindowUnsavedTest, TheTraysExitShowsTheTemplateWhileItAsks) {
  Type("!");
  // Typing brought the Source tab forward, so another tab and a hidden window are needed for the
  // check to prove anything.
  Tabs()->setCurrentWidget(Find<QWidget>("TabSheet1"));
  form->hide();
  bool inView = false;
  // Runs while the question is open, the moment at which the user has to see the text being asked
  // about.
  fake.boxes.onBox = [&] {
    inView = form->isVisible() && Tabs()->currentWidget() == Find<QWidget>("TabSheet3");
  };
  fake.boxes.saveAnswers = {SaveAnswer::kCancel};
  TrayItem("Exit1")->trigger();
  EXPECT_EQ(Questions(), 1);
  EXPECT_TRUE(inView);
}

TEST_F(MainWindowUnsavedTest, TheCountdownsEndAsksOnceAndCancelKeepsTheProgramOpen) {
  for (const SaveAnswer answer : {SaveAnswer::kSave, SaveAnswer::kDiscard, SaveAnswer::kCancel}) {
    SCOPED_TRACE(static_cast<int>(answer));
    Start({"OneInstance=0", "Time=5", "CloseAfterPick=1"});
    Type("!");
    fake.boxes.saveAnswers = {answer};
    // The count starts at 5: five ticks bring it to 0 and the sixth ends the program, or asks
    // first when there are edits.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(Timer2().Tick());
    EXPECT_EQ(Questions(), 1);
    const bool ends = answer != SaveAnswer::kCancel;
    EXPECT_EQ(fake.app.terminateRequests, ends ? 1 : 0);
    if (!ends) {
      // A timer left running would ask again at the next tick.
      EXPECT_FALSE(Timer2().Enabled()) << "asked once";
      EXPECT_FALSE(Find<QFrame>("PanelClickClose")->isVisibleTo(Find<QWidget>("TabSheet1")));
      EXPECT_EQ(MemoText(), "Regards, %tag%!");
    }
  }
}

// Exit asks for each window's text in turn, the editor's first; Cancel on either keeps the
// program, and the editor open.
TEST_F(MainWindowUnsavedTest, ExitAsksForTheEditorsTextAndThenTheTemplates) {
  struct Case {
    const char* name;
    bool templateTyped;
    // Used up in the order of the questions, so the first answer goes to the editor.
    std::vector<SaveAnswer> answers;
    std::vector<std::string> questions;
    bool ends;
    std::string tagfile;
  };
  // In the last case the editor's text is already on disk when the template's question is
  // cancelled, and it stays there. The editor writes its text as it stands, so "Be kind." ends
  // without a line end.
  const Case cases[] = {
      {"editor: Save", false, {SaveAnswer::kSave}, {kEditorQuestion}, true, "Be nice.\r\nBe kind."},
      {"editor: Cancel", false, {SaveAnswer::kCancel}, {kEditorQuestion}, false, "Be nice.\r\n"},
      {"both: Discard, Discard",
       true,
       {SaveAnswer::kDiscard, SaveAnswer::kDiscard},
       {kEditorQuestion, kQuestion},
       true,
       "Be nice.\r\n"},
      {"both: Save, Cancel",
       true,
       {SaveAnswer::kSave, SaveAnswer::kCancel},
       {kEditorQuestion, kQuestion},
       false,
       "Be nice.\r\nBe kind."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.templateTyped) Type("!");
    Click("Button9");
    ASSERT_TRUE(edit->isVisible());
    auto* editorMemo = edit->findChild<QWidget*>(QStringLiteral("MemoField"));
    // Moves to the end of the text, which is the empty line after "Be nice.", so the typed tagline
    // becomes a line of its own.
    QTest::keyClick(editorMemo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editorMemo, QStringLiteral("Be kind."));
    fake.log.Clear();
    fake.boxes.saveAnswers = {c.answers.begin(), c.answers.end()};
    TrayItem("Exit1")->trigger();
    EXPECT_EQ(EventsStartingWith({"save question:"}), c.questions);
    EXPECT_EQ(fake.app.terminateRequests, c.ends ? 1 : 0);
    EXPECT_EQ(ReadFile("tags.txt"), c.tagfile);
    if (!c.ends) {
      EXPECT_TRUE(edit->isVisible()) << "Cancel keeps the editor open";
    }
  }
}

}  // namespace
}  // namespace quillop::testing
