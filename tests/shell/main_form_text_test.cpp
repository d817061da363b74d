// Text from the files as the main window shows it: on one line where one line is shown, as
// plain text in the list's hint, and the note on a tagline file with LF-only line ends.

#include <QAction>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <string>

#include "main_form_fixture.h"
#include "platform/qt/text_codec.h"
#include "tool_tip_text.h"

namespace quillop::testing {
namespace {

// The tests write tagline and template bytes to scratch files, have the main window read, pick or
// reload, and then check what its status label, list, source memo, hint and note show. The file
// has to be changed before that call and the checks come after it. One window serves all rows of a
// table, so a row also checks that what the row before left behind is replaced. The last test goes
// through the editor instead and lets its Save and Exit bring the window up to date.
class MainFormTextTest : public ShellTest {
 protected:
  void SetUp() override {
    WriteIni({"OneInstance=0", "Time=5"});
    CreateWindows();
    settings.Tagfile = Path("tags.txt");
    settings.Source = Path("source.txt");
    settings.Destination = Path("dest.txt");
  }

  QLabel* Status() const { return Find<QLabel>("LastTagline"); }
  QLabel* Note() const { return Find<QLabel>("LineEndNote"); }
  // Asks whether the note itself is hidden, whatever the state of the window. isVisible() would be
  // false in the tests that never show the form.
  bool NoteShown() const { return Note()->isVisibleTo(Note()->parentWidget()); }
  QString ListText(int row) const {
    return TaglineList()->model()->index(row, 0).data().toString();
  }
  // The heights of a status and a list row that hold one line.
  int OneLineStatusHeight() {
    // Replaces the status text as a side effect. Measuring a real line avoids a fixed pixel
    // height, which would depend on the font.
    form->ReportStatus("one line");
    return Status()->sizeHint().height();
  }
  int OneLineRowHeight() {
    // Overwrites tags.txt and reloads the list, so a test must call this before it writes its own
    // taglines.
    WriteFile("tags.txt", "one line\r\n");
    form->ReadTaglines();
    return TaglineList()->sizeHintForRow(0);
  }
};

// Each break character inside a tagline is shown as one visible symbol: two line feeds in a row
// give two U+240A, U+2028 gives U+2424 and U+2029 gives U+204B.
TEST_F(MainFormTextTest, StatusListAndSourceMemoShowATaglineOnOneLine) {
  const struct {
    const char* name;
    std::string tagline;
    QString shown;
  } cases[] = {
      {"line feed", "a\nb", QStringLiteral("a\u240Ab")},
      {"line feed in Windows-1252", "caf\xE9\n\nb", QStringLiteral("caf\u00E9\u240A\u240Ab")},
      {"line separator",
       "a\xE2\x80\xA8"
       "b",
       QStringLiteral("a\u2424b")},
      {"paragraph separator",
       "a\xE2\x80\xA9"
       "b",
       QStringLiteral("a\u204Bb")},
  };
  form->show();
  const int statusHeight = OneLineStatusHeight();
  const int rowHeight = OneLineRowHeight();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The CR LF ends the tagline, while a lone LF before it is part of the text: "a\nb\r\n" is one
    // tagline. With one tagline in the file, the pick can have but one result.
    WriteFile("tags.txt", c.tagline + "\r\n");
    WriteFile("source.txt", "Sig " + c.tagline + "\r\n%TAG%\r\n");
    form->PickTagline();
    form->ReadTaglines();

    EXPECT_EQ(Status()->text(), c.shown);
    EXPECT_EQ(Status()->sizeHint().height(), statusHeight);
    EXPECT_EQ(ListText(0), c.shown);
    EXPECT_EQ(TaglineList()->sizeHintForRow(0), rowHeight);
    const QTextDocument* memo = Find<QPlainTextEdit>("SourceMemo")->document();
    // The template has two lines, so a break that reached the memo unreplaced would make a third
    // block.
    EXPECT_EQ(memo->blockCount(), 2) << "one block a template line";
    EXPECT_EQ(memo->firstBlock().text(), QStringLiteral("Sig ") + c.shown);
  }
}

// Qt renders a tooltip as rich text when it looks like markup, so <b>BOLD</b> passed on raw would
// lose its tags. Rich text also collapses blanks, hence the row with doubled and outer ones.
TEST_F(MainFormTextTest, ListHintShowsTheTaglineAsPlainText) {
  for (const std::string tagline :
       {"<b>BOLD</b>", "x <i>y</i>", "&lt;b&gt; &amp; co", "  two  blanks ", "line\nfeed"}) {
    SCOPED_TRACE(tagline);
    WriteFile("tags.txt", tagline + "\r\n");
    form->ReadTaglines();
    TaglineList()->setCurrentIndex(TaglineList()->model()->index(0, 0));
    EXPECT_EQ(ToolTipAsShown(TaglineList()->toolTip()), platform::DecodeBytes(tagline));
  }
}

// A single CR LF is enough to keep the note away, as "one\ntwo\r\n" shows. The LF-only rows have a
// CR LF row between them, so the note has to come, go and come again.
TEST_F(MainFormTextTest, NoteOnLfOnlyLineEndsFollowsTheFile) {
  const struct {
    const char* name;
    const char* bytes;  // nullptr: no such file
    bool note;
  } cases[] = {
      {"LF line ends", "one\ntwo\n", true},
      {"CR LF line ends", "one\r\ntwo\r\n", false},
      {"LF-only again", "one\ntwo", true},
      {"mixed line ends", "one\ntwo\r\n", false},
      {"after an LF-only file, one that does not open", nullptr, false},
      {"no LF at all", "one", false},
  };
  form->show();
  Tabs()->setCurrentWidget(Find<QWidget>("TabSheet4"));
  // The list's place without the note, taken before the first read and with its tab in front.
  // While the note shows, the list gives up room at its bottom and the note must fit into that
  // room.
  const QRect designList = TaglineList()->geometry();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.bytes) {
      WriteFile("tags.txt", c.bytes);
    } else {
      std::remove(Path("tags.txt").c_str());
    }
    form->ReadTaglines();

    EXPECT_EQ(NoteShown(), c.note);
    if (c.note) {
      EXPECT_EQ(Note()->text().toStdString(), kLfOnlyLineEndsNote);
      // A line of its own under the list, whose top stays where it was.
      EXPECT_EQ(TaglineList()->geometry().top(), designList.top());
      EXPECT_LT(TaglineList()->geometry().bottom(), Note()->geometry().top());
      EXPECT_LE(Note()->geometry().bottom(), designList.bottom());
      EXPECT_LT(Note()->geometry().bottom(), Find<QPushButton>("Button7")->geometry().top());
      EXPECT_LE(Note()->sizeHint().width(), Note()->width()) << "the sentence fits";
    } else {
      // The exact rectangle must come back, so the list doesn't get smaller each time the note
      // appears.
      EXPECT_EQ(TaglineList()->geometry(), designList);
    }
  }
  // The labels keep their own texts.
  EXPECT_EQ(Find<QLabel>("Warning32000")->text().toStdString(), "Only 32.000 taglines shown !");
}

// ReloadTaglineList is a different way in than ReadTaglines, and must both show and hide the note.
TEST_F(MainFormTextTest, NoteAlsoFollowsTheReloadFromTheTray) {
  WriteFile("tags.txt", "one\ntwo\n");
  form->ReloadTaglineList();
  EXPECT_TRUE(NoteShown());
  WriteFile("tags.txt", "one\r\ntwo\r\n");
  form->ReloadTaglineList();
  EXPECT_FALSE(NoteShown());
}

// What the note tells the user to do.
TEST_F(MainFormTextTest, EditThenSaveConvertsTheLineEndsAndTheNoteGoes) {
  WriteFile("tags.txt", "one\ntwo\n");
  form->ReadTaglines();
  ASSERT_TRUE(NoteShown());

  QTest::mouseClick(Find<QPushButton>("Button9"), Qt::LeftButton);
  fake.boxes.answers = {true, false};  // Save: Yes; the question at Exit: No
  edit->findChild<QAction*>(QStringLiteral("Save1"))->trigger();
  edit->findChild<QAction*>(QStringLiteral("Exit1"))->trigger();

  // The test itself asks for no new read after the editor closes, so the note and the list must
  // have followed the saved file on their own.
  EXPECT_EQ(ReadFile("tags.txt"), "one\r\ntwo\r\n");
  EXPECT_FALSE(NoteShown());
  EXPECT_EQ(ListText(1), QStringLiteral("two"));
}

}  // namespace
}  // namespace quillop::testing
