// The editor keeps what the user typed: leaving asks only while the text is not saved, and
// Cancel keeps the editor open; Ctrl+S saves; the window takes the size the user gives it.

#include <QCloseEvent>
#include <QFrame>
#include <QMenuBar>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tagline_editor_fixture.h"

namespace quillop {
namespace {

using platform::SaveAnswer;

// The log line of the three-way question asked on leaving. It is not the yes/no confirmation of
// File > Save, which the fake answers from a separate list.
const std::string kSaveQuestion = std::string("save question: ") + kConfirmSaveTaglines;

// Adds real key presses to the editor's fixture. Asked() searches everything logged since the last
// Clear(), so each test clears the log just before the step it wants to judge.
class TaglineEditorUnsavedTest : public TaglineEditorTest {
 protected:
  void PressCtrl(Qt::Key key) { QTest::keyClick(MemoField(), key, Qt::ControlModifier); }
  bool Asked() const {
    const auto& e = fake.log.events;
    return std::find(e.begin(), e.end(), kSaveQuestion) != e.end();
  }
};

TEST_F(TaglineEditorUnsavedTest, LeavingAsksOnlyWhileTheTextIsNotSaved) {
  struct Case {
    const char* name;
    std::function<void()> edit;
    bool asks;
  };
  // Undo back to the loaded text counts as nothing to save, and typing after a save counts as
  // unsaved again. File > Save needs a yes from the fake, while Ctrl+S asks nothing and so gets no
  // answer here.
  const std::vector<Case> cases = {
      {"nothing typed", nullptr, false},
      {"typed", [this] { Append("two"); }, true},
      {"typed, then undone",
       [this] {
         Append("x");
         PressCtrl(Qt::Key_Z);
       },
       false},
      {"typed, then saved with File > Save",
       [this] {
         Append("two");
         fake.boxes.answers = {true};
         Choose("Save1");
       },
       false},
      {"typed, then saved with Ctrl+S",
       [this] {
         Append("two");
         PressCtrl(Qt::Key_S);
       },
       false},
      {"typed again after a save",
       [this] {
         Append("two");
         PressCtrl(Qt::Key_S);
         Append("three");
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenWith("one\r\n");
    // Qt delivers shortcuts such as Ctrl+S only in the active window, so the key presses must wait
    // for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    if (c.edit) c.edit();
    fake.log.Clear();
    // An answer is ready even for the cases that expect no question. If one came by mistake the
    // editor would still close, and only the Asked() check would fail.
    fake.boxes.saveAnswers = {SaveAnswer::kDiscard};
    Choose("Exit1");
    EXPECT_EQ(Asked(), c.asks);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
  }
}

TEST_F(TaglineEditorUnsavedTest, TheAnswerSavesOrDiscardsAndLeavesOrCancelKeepsTheEditorOpen) {
  // Two ways out that must behave alike, each run with all three answers below.
  struct Way {
    const char* name;
    std::function<void()> leave;
  };
  const Way ways[] = {
      {"File > Exit", [this] { Choose("Exit1"); }},
      {"closed by the window manager",
       [this] {
         // sendEvent handles the close before it returns, so the checks can follow at once without
         // running the event loop.
         QCloseEvent event;
         QCoreApplication::sendEvent(&form, &event);
       }},
  };
  struct Case {
    const char* name;
    SaveAnswer answer;
    std::string file;
    bool leaves;
  };
  const Case cases[] = {
      {"Yes", SaveAnswer::kSave, "one\r\ntwo", true},
      {"No", SaveAnswer::kDiscard, "one\r\n", true},
      {"Cancel", SaveAnswer::kCancel, "one\r\n", false},
  };
  for (const Way& way : ways) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(way.name) + ", " + c.name);
      // The count of tagline reads runs on across cases, so it starts at 0 for each leave.
      reads = 0;
      OpenWith("one\r\n");
      Append("two");
      fake.log.Clear();
      fake.boxes.saveAnswers = {c.answer};
      way.leave();
      // The question has to be the first event, before any read of the taglines that leaving
      // brings.
      EXPECT_EQ(fake.log.events.front(), kSaveQuestion);
      EXPECT_EQ(Read(settings.Tagfile), c.file);
      EXPECT_EQ(form.isVisible(), !c.leaves);
      EXPECT_EQ(mainWindow.isEnabled(), c.leaves);
      EXPECT_EQ(reads, c.leaves ? 1 : 0);
      // Leaving empties the memo whether the text was saved or discarded.
      EXPECT_EQ(Memo(), c.leaves ? "" : "one\ntwo") << "Cancel keeps the text";
      if (!c.leaves) {
        // Still not saved: the next leave asks again.
        fake.log.Clear();
        fake.boxes.saveAnswers = {SaveAnswer::kDiscard};
        // Also closes the editor, so that the next case opens it afresh.
        Choose("Exit1");
        EXPECT_EQ(fake.log.events.front(), kSaveQuestion);
        EXPECT_FALSE(form.isVisible());
      }
    }
  }
}

TEST_F(TaglineEditorUnsavedTest, CtrlSSavesWithoutAQuestionAndTheEditorStaysOpen) {
  OpenWith("caf\xC3\xA9\r\n");
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  Append("two");
  fake.log.Clear();
  PressCtrl(Qt::Key_S);
  EXPECT_EQ(Read(settings.Tagfile), "caf\xC3\xA9\r\ntwo");
  // An empty log means that neither the yes/no confirmation nor the question on leaving came up.
  EXPECT_TRUE(fake.log.events.empty());
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(Memo(), QString::fromUtf8("caf\xC3\xA9\ntwo"));
  EXPECT_TRUE(fake.app.errors.empty());
}

TEST_F(TaglineEditorUnsavedTest, AFailedCtrlSSaveShowsTheErrorAndLeavingStillAsks) {
  OpenWith("one\r\n");
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  Append("two");
  // Saves start to fail only after the file is open and edited, so the single error counted below
  // belongs to Ctrl+S.
  MakeSavesFail();
  PressCtrl(Qt::Key_S);
  EXPECT_EQ(fake.app.errors.size(), 1u);
  fake.log.Clear();
  fake.boxes.saveAnswers = {SaveAnswer::kCancel};
  Choose("Exit1");
  // The failed save must not mark the text as saved, or Exit would close without asking and the
  // typed text would be lost.
  EXPECT_EQ(fake.log.events, std::vector<std::string>{kSaveQuestion});
  EXPECT_TRUE(form.isVisible());
}

TEST_F(TaglineEditorUnsavedTest, TheWindowCanBeResizedAndTheMemoFollows) {
  OpenWith("one\r\n");
  const QSize design = form.size();
  // The design size must lie strictly between minimum and maximum; if either equalled it, the user
  // could not resize in that direction.
  EXPECT_LT(form.minimumSize().width(), design.width());
  EXPECT_LT(form.minimumSize().height(), design.height());
  EXPECT_GT(form.maximumSize().width(), design.width());
  EXPECT_GT(form.maximumSize().height(), design.height());

  const QRect memo = MemoField()->geometry();
  const QRect bevel = Find<QFrame>("Bevel1")->geometry();
  form.resize(design + QSize(200, 100));
  EXPECT_EQ(form.size(), design + QSize(200, 100));
  // adjusted() moves only the right and bottom edges here: the memo's corner stays put and it
  // takes all of the extra 200 by 100. The bevel below grows in width alone.
  EXPECT_EQ(MemoField()->geometry(), memo.adjusted(0, 0, 200, 100));
  EXPECT_EQ(Find<QFrame>("Bevel1")->geometry(), bevel.adjusted(0, 0, 200, 0));

  // Made as small as it goes, the memo still has room for a few words on a few lines.
  form.resize(1, 1);
  // Qt holds resize(1, 1) to the window's minimum size, so these checks measure the smallest
  // window a user can reach.
  EXPECT_GE(MemoField()->width(), 200);
  EXPECT_GE(MemoField()->height(), 100);
  EXPECT_TRUE(form.menuBar()->isVisible());
}

}  // namespace
}  // namespace quillop
