// The editor window: its controls, opening, Save, Exit and their failures.

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTextCursor>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tagline_editor_fixture.h"
#include "text_fit.h"

namespace quillop {
namespace {

// The prefix tells the two dialogs apart in the fake's log. Save1 goes through the yes/no
// confirmation, fed from fake.boxes.answers; Exit1 and closing the window go through the save
// question, fed from fake.boxes.saveAnswers. Both carry the same message text.
const std::string kConfirm = std::string("confirm: ") + kConfirmSaveTaglines;
const std::string kSaveQuestion = std::string("save question: ") + kConfirmSaveTaglines;
using platform::SaveAnswer;

TEST_F(TaglineEditorTest, WindowHasItsCaptionSizeMenuAndControls) {
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.windowTitle(), "Quillop Editor");
  const Qt::WindowFlags flags = form.windowFlags();
  // CustomizeWindowHint switches off Qt's default title bar hints, so the caption has to be
  // requested by its own flag and the system menu and buttons stay absent.
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  for (const auto hint : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint,
                          Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint}) {
    EXPECT_FALSE(flags.testFlag(hint)) << hint;
  }
  // The desktop's font: none of its own.
  EXPECT_FALSE(form.testAttribute(Qt::WA_SetFont));
  EXPECT_EQ(form.font(), QApplication::font());

  // Everything above holds for the hidden window. Sizes and positions are compared after this
  // call, because the layout is settled when the window is shown.
  form.show();
  // At least the design size where the screen has room for it (nine tenths of it at most);
  // more where the font needs it.
  const QSize room = form.screen()->availableGeometry().size() * 9 / 10;
  // With 1920x1080 available, room is 1728x972 and the full 654 is required. With a width of 640,
  // room is 576 wide and 576 is enough. The height bound also gives up the menu bar's share of the
  // room.
  EXPECT_GE(form.centralWidget()->width(), std::min(654, room.width()));
  EXPECT_GE(form.centralWidget()->height(),
            std::min(425, room.height() - form.menuBar()->height()));
  EXPECT_LE(form.width(), room.width());
  // QRect::bottom() is the last row inside the rectangle, so the first row below the menu bar is
  // one further down.
  EXPECT_EQ(form.centralWidget()->y(), form.menuBar()->geometry().bottom() + 1);
  // The centre is that of the whole screen, whereas the size limit above comes from the available
  // area, which can be smaller.
  EXPECT_EQ(form.frameGeometry().center(), form.screen()->geometry().center());

  EXPECT_EQ(Find<QMenuBar>("MainMenu1"), form.menuBar());
  QMenu* file = Find<QMenu>("File1");
  ASSERT_NE(file, nullptr);
  // Comparing the whole list also proves that File is the sole entry in the menu bar.
  EXPECT_EQ(form.menuBar()->actions(), QList<QAction*>{file->menuAction()});
  EXPECT_EQ(file->title(), "&File");
  const QList<QAction*> items = file->actions();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0]->objectName(), "Save1");
  EXPECT_EQ(items[0]->text(), "&Save");
  EXPECT_EQ(items[1]->objectName(), "N1");
  EXPECT_TRUE(items[1]->isSeparator());
  EXPECT_EQ(items[2]->objectName(), "Exit1");
  EXPECT_EQ(items[2]->text(), "E&xit");
  for (QAction* item : items) EXPECT_TRUE(item->shortcut().isEmpty());

  // The bevel runs along the top, the memo fills the rest of the client area.
  const QRect bevel = form.findChild<QFrame*>("Bevel1")->geometry();
  QsciScintilla* memo = form.findChild<QsciScintilla*>("MemoField");
  ASSERT_NE(memo, nullptr);
  const QRect client = form.centralWidget()->rect();
  EXPECT_EQ(bevel.top(), 0);
  EXPECT_GT(memo->geometry().top(), bevel.bottom());
  EXPECT_EQ(memo->geometry().left(), bevel.left());
  EXPECT_EQ(memo->geometry().right(), bevel.right());
  // The slack allows for layout margins: at most 12 pixels over both sides together, and at most 8
  // below the memo.
  EXPECT_LE(client.width() - memo->width(), 12);
  EXPECT_LE(client.bottom() - memo->geometry().bottom(), 8);
  EXPECT_FALSE(memo->isReadOnly());
  EXPECT_EQ(memo->wrapMode(), QsciScintilla::WrapWord);
  EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  // QFontInfo describes the font really used after matching, so a requested family that the system
  // replaces still compares equal on both sides.
  EXPECT_EQ(QFontInfo(memo->font()).family(), QFontInfo(QApplication::font()).family());
  EXPECT_EQ(QFontInfo(memo->font()).pointSize(), QFontInfo(QApplication::font()).pointSize());
}

// Run again at each desktop scale factor, each in a process of its own (see CMakeLists.txt).
TEST_F(TaglineEditorTest, NoTextIsClipped) {
  testing::ExpectDrawnAtTheRequestedScale(form);
  form.show();
  testing::ExpectNoTextClipped(form);
}

TEST_F(TaglineEditorTest, OpenShowsTheFileAndDisablesTheMainWindow) {
  OpenWith("one\r\ntwo\r\n");
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(Memo(), "one\ntwo\n");
  EXPECT_FALSE(mainWindow.isEnabled());
  EXPECT_TRUE(fake.log.events.empty());  // no question when opening
}

// Closed by the window system while minimised, the editor keeps that state in Qt: opened
// again it comes back restored, shown and active all the same.
TEST_F(TaglineEditorTest, OpenShowsTheEditorRestoredAndActive) {
  form.showMinimized();
  form.hide();
  OpenWith("one\r\n");
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.isMinimized());
  EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
}

TEST_F(TaglineEditorTest, ComeForwardRestoresTheOpenEditorAndLeavesAClosedOneClosed) {
  form.ComeForward();
  EXPECT_FALSE(form.isVisible()) << "closed";

  OpenWith("one\r\n");
  form.showMinimized();
  // The main window is made active first. Otherwise the editor might still be active from its
  // opening, and the last check would pass without ComeForward doing anything.
  mainWindow.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
  form.ComeForward();
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.isMinimized());
  EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
}

TEST_F(TaglineEditorTest, OpenThatCannotLoadShowsTheErrorAndLeavesTheMainWindowEnabled) {
  struct Case {
    const char* name;
    std::string tagfile;
  };
  // Path("") yields the scratch folder itself, so the third case names something that exists but
  // cannot be read as a file. The same editor serves all three cases without being closed in
  // between.
  const std::vector<Case> cases = {
      {"missing file", Path("missing.txt")},
      {"no tagline file set", ""},
      {"a folder", Path("")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.app.errors.clear();
    settings.Tagfile = c.tagfile;
    form.Open();
    // The later line indexes errors[0], so a wrong count has to end the test here.
    ASSERT_EQ(fake.app.errors.size(), 1u);
    EXPECT_EQ(fake.app.errors[0].back(), '.');
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Memo(), "");
    EXPECT_TRUE(mainWindow.isEnabled());
  }
}

// No answer is queued, so this test depends on the fake answering No when its list is empty.
TEST_F(TaglineEditorTest, SaveAnsweredNoLeavesTheFileAndTheEditorAlone) {
  OpenWith("one\r\n");
  Append("two");
  fake.log.Clear();
  Choose("Save1");
  EXPECT_EQ(fake.log.events, std::vector<std::string>{kConfirm});
  EXPECT_EQ(Read(settings.Tagfile), "one\r\n");
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(Memo(), "one\ntwo");
  EXPECT_FALSE(mainWindow.isEnabled());
  EXPECT_EQ(reads, 0);
}

TEST_F(TaglineEditorTest, SaveAnsweredYesKeepsTheEditorOpenWithoutRebuildingTheList) {
  OpenWith("one\r\n");
  Append("two");
  fake.boxes.answers = {true};
  Choose("Save1");
  // The bytes on disk keep the CR LF of the first line, and no line break is added after "two".
  // Memo() below shows the same text with plain "\n".
  EXPECT_EQ(Read(settings.Tagfile), "one\r\ntwo");
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(Memo(), "one\ntwo");
  EXPECT_FALSE(mainWindow.isEnabled());
  EXPECT_EQ(reads, 0);
}

TEST_F(TaglineEditorTest, ExitAnsweredNoLeavesTheFileButStillClosesAndRebuildsTheList) {
  OpenWith("one\r\n");
  Append("two");
  fake.log.Clear();
  fake.boxes.saveAnswers = {SaveAnswer::kDiscard};
  Choose("Exit1");
  // Comparing the whole log fixes the order as well as the content: the question comes first, then
  // the list is read, even though the edit was discarded.
  EXPECT_EQ(fake.log.events, (std::vector<std::string>{kSaveQuestion, "read taglines"}));
  EXPECT_EQ(Read(settings.Tagfile), "one\r\n");
  EXPECT_TRUE(mainWindow.isEnabled());
  EXPECT_EQ(Memo(), "");
  EXPECT_EQ(reads, 1);
  EXPECT_FALSE(form.isVisible());
}

// The order is observed from inside the read callback, which runs midway through Exit: by then the
// file is written, the main window enabled and the memo empty, while the editor is still visible.
// Hiding comes last.
TEST_F(TaglineEditorTest, ExitSavesThenEnablesClearsRebuildsAndHides) {
  OpenWith("one\r\n");
  Append("two");
  fake.boxes.saveAnswers = {SaveAnswer::kSave};
  std::string fileWhenRead;
  bool enabledWhenRead = false;
  // The starting values differ from the expected ones, so a callback that never runs fails the
  // checks instead of passing unnoticed.
  QString memoWhenRead = "unset";
  bool visibleWhenRead = false;
  // The lambda holds references to locals of this test, so it must not run after the body ends.
  // Exit1 calls it before Choose returns.
  onRead = [&] {
    fileWhenRead = Read(settings.Tagfile);
    enabledWhenRead = mainWindow.isEnabled();
    memoWhenRead = Memo();
    visibleWhenRead = form.isVisible();
  };
  Choose("Exit1");
  EXPECT_EQ(fileWhenRead, "one\r\ntwo");
  EXPECT_TRUE(enabledWhenRead);
  EXPECT_EQ(memoWhenRead, "");
  EXPECT_TRUE(visibleWhenRead);
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(fake.app.errors.empty());
}

TEST_F(TaglineEditorTest, SaveThenExitKeepsTheSavedTextWithoutAskingAgain) {
  OpenWith("one\r\n");
  Append("two");
  fake.boxes.answers = {true};
  Choose("Save1");
  fake.log.Clear();
  Choose("Exit1");
  // No save question appears because the successful save left nothing unsaved. Another edit after
  // Save1 would bring the question back.
  EXPECT_EQ(fake.log.events, std::vector<std::string>{"read taglines"});
  EXPECT_EQ(Read(settings.Tagfile), "one\r\ntwo");
  EXPECT_FALSE(form.isVisible());
}

TEST_F(TaglineEditorTest, EachOpeningReloadsTheFile) {
  OpenWith("one\r\n");
  Append("unsaved");
  fake.boxes.saveAnswers = {SaveAnswer::kDiscard};
  Choose("Exit1");
  // The file changes while the editor is closed, so the new text can come only from a fresh load,
  // not from the discarded "unsaved" or the earlier contents.
  Write(settings.Tagfile, "three\r\n");
  form.Open();
  EXPECT_EQ(Memo(), "three\n");
}

TEST_F(TaglineEditorTest, AFailedSaveKeepsTheTextAndAFailedExitLeavesTheMainWindowDisabled) {
  struct Case {
    const char* name;
    std::string target;
  };
  // OpenWith creates the "gone" folder for the second case, so the file opens normally before the
  // folder is removed. Each case then fails while saving, not while loading.
  const std::vector<Case> cases = {
      {"the tagline path is a folder", "taglines.txt"},
      {"its folder is gone", "gone/taglines.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.app.errors.clear();
    reads = 0;
    OpenWith("one\r\n", c.target);
    Append("two");
    // The file goes away behind the editor's back.
    if (c.target == "taglines.txt") {
      MakeSavesFail();
    } else {
      std::filesystem::remove_all(Path("gone"));
    }

    fake.boxes.answers = {true};
    Choose("Save1");
    ASSERT_EQ(fake.app.errors.size(), 1u);
    EXPECT_EQ(fake.app.errors[0].back(), '.');
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Memo(), "one\ntwo");

    fake.boxes.saveAnswers = {SaveAnswer::kSave};
    Choose("Exit1");
    // The errors are not cleared between the two attempts: the failed Save1 gave the first and the
    // failed Exit1 adds the second.
    EXPECT_EQ(fake.app.errors.size(), 2u);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Memo(), "one\ntwo");
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_EQ(reads, 0);

    // Answered No, the editor can still be left.
    fake.boxes.saveAnswers = {SaveAnswer::kDiscard};
    // Discarding skips the write, so the unusable path no longer matters. It also closes the
    // editor, which lets the next case start from a fresh opening.
    Choose("Exit1");
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(reads, 1);
    // In the first case this path is now a folder, and in the second it no longer exists;
    // remove_all copes with both.
    std::filesystem::remove_all(settings.Tagfile);
  }
}

TEST_F(TaglineEditorTest, ClosingTheWindowGoesThroughExit) {
  OpenWith("one\r\n");
  Append("two");
  fake.boxes.saveAnswers = {SaveAnswer::kSave};
  fake.log.Clear();
  // close() delivers a close event, and the log must match that of Exit1 for the same edit and
  // answer.
  form.close();
  EXPECT_EQ(fake.log.events, (std::vector<std::string>{kSaveQuestion, "read taglines"}));
  EXPECT_EQ(Read(settings.Tagfile), "one\r\ntwo");
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(mainWindow.isEnabled());
}

TEST_F(TaglineEditorTest, ACloseThatCannotSaveKeepsTheEditorOpen) {
  OpenWith("one\r\n");
  Append("two");
  MakeSavesFail();
  fake.boxes.saveAnswers = {SaveAnswer::kSave};
  // The event is sent directly so that its flag can be read afterwards. A QCloseEvent starts out
  // accepted, so a false flag shows that the editor refused it.
  QCloseEvent event;
  QCoreApplication::sendEvent(&form, &event);
  EXPECT_FALSE(event.isAccepted());
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(mainWindow.isEnabled());
  EXPECT_EQ(fake.app.errors.size(), 1u);
}

// The editor was never opened here, so closing it must neither ask nor rebuild the list, unlike
// closing a visible one.
TEST_F(TaglineEditorTest, ClosingAHiddenEditorAsksNothing) {
  QCloseEvent event;
  QCoreApplication::sendEvent(&form, &event);
  EXPECT_TRUE(fake.log.events.empty());
  EXPECT_EQ(reads, 0);
}

// The memo font of the settings reaches the editor's memo as it opens; the default stands for
// the desktop's font.
TEST_F(TaglineEditorTest, MemoTakesTheMemoFontOfTheSettingsOnOpening) {
  struct Case {
    const char* face;
    int points;
    const char* shownFace;  // nullptr: the desktop's font
    int shownPixels;
  };
  // Pixels are points times 96 / 72: 12 points give 16 and 9 points give 12. The last row's 0 is
  // never compared, as its null face selects the other branch.
  const Case cases[] = {{"DejaVu Sans", 12, "DejaVu Sans", 16},
                        {"DejaVu Sans Mono", 9, "DejaVu Sans Mono", 12},
                        {"MS Sans Serif", 8, nullptr, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    settings.FontName = c.face;
    settings.FontSize = c.points;
    OpenWith("one\n");
    const QFontInfo shown(Find<QsciScintilla>("MemoField")->font());
    if (c.shownFace) {
      EXPECT_EQ(shown.family().toStdString(), c.shownFace);
      EXPECT_EQ(shown.pixelSize(), c.shownPixels) << "points at 96 pixels per inch";
    } else {
      EXPECT_EQ(shown.family(), QFontInfo(QApplication::font()).family());
      EXPECT_EQ(shown.pointSize(), QFontInfo(QApplication::font()).pointSize());
    }
    // Nothing was typed, so no answer needs queueing. Leaving the editor makes the next case apply
    // its font through a new opening.
    Choose("Exit1");
  }
}

}  // namespace
}  // namespace quillop
