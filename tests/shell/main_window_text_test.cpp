// Text from the files as the main window shows it: on one line where one line is shown, as
// plain text in the list's hint, and each file read with its own line ends.

#include <QAction>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <string>

#include "common/encoding_cases.h"
#include "common/line_end_cases.h"
#include "main_window_fixture.h"
#include "platform/qt/text_codec.h"
#include "tool_tip_text.h"

namespace quillop::testing {
namespace {

class MainWindowTextTest : public ShellTest {
 protected:
  void SetUp() override {
    WriteIni({"OneInstance=0", "Time=5"});
    CreateWindows();
    settings.Tagfile = Path("tags.txt");
    settings.Source = Path("source.txt");
    settings.Destination = Path("dest.txt");
  }

  QLabel* Status() const { return Find<QLabel>("LastTagline"); }
  QString ListText(int row) const {
    return TaglineList()->model()->index(row, 0).data().toString();
  }
  // The heights of a status and a list row that hold one line.
  int OneLineStatusHeight() {
    form->ReportStatus("one line");
    return Status()->sizeHint().height();
  }
  int OneLineRowHeight() {
    WriteFile("tags.txt", "one line\r\n");
    form->ReadTaglines();
    return TaglineList()->sizeHintForRow(0);
  }
};

TEST_F(MainWindowTextTest, StatusListAndSourceMemoShowATaglineOnOneLine) {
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
    WriteFile("tags.txt", c.tagline + "\r\n");
    WriteFile("source.txt", "Sig " + c.tagline + "\r\n%TAG%\r\n");
    form->PickTagline();
    form->ReadTaglines();

    EXPECT_EQ(Status()->text(), c.shown);
    EXPECT_EQ(Status()->sizeHint().height(), statusHeight);
    EXPECT_EQ(ListText(0), c.shown);
    EXPECT_EQ(TaglineList()->sizeHintForRow(0), rowHeight);
    const QTextDocument* memo = Find<QPlainTextEdit>("SourceMemo")->document();
    EXPECT_EQ(memo->blockCount(), 2) << "one block a template line";
    EXPECT_EQ(memo->firstBlock().text(), QStringLiteral("Sig ") + c.shown);
  }
}

TEST_F(MainWindowTextTest, ListHintShowsTheTaglineAsPlainText) {
  for (const std::string tagline :
       {"<b>BOLD</b>", "x <i>y</i>", "&lt;b&gt; &amp; co", "  two  blanks ", "line\nfeed"}) {
    SCOPED_TRACE(tagline);
    WriteFile("tags.txt", tagline + "\r\n");
    form->ReadTaglines();
    TaglineList()->setCurrentIndex(TaglineList()->model()->index(0, 0));
    EXPECT_EQ(ToolTipAsShown(TaglineList()->toolTip()), platform::DecodeBytes(tagline));
  }
}

// The reading cases the engine and quillop-pick share: the same count, list and pick.
TEST_F(MainWindowTextTest, ReadingCasesGiveTheSameCountListAndPick) {
  WriteFile("source.txt", "-- \n%TAG%\n");
  QLabel* count = Find<QLabel>("NumberOfTagsLabel");
  for (const auto& c : ReadingCases()) {
    SCOPED_TRACE(c.name);
    WriteFile("tags.txt", c.bytes);
    form->ReadTaglines();
    QStringList listed;
    for (int row = 0; row < TaglineList()->model()->rowCount(); ++row) listed << ListText(row);
    QStringList expected;
    // A lone LF shows as a mark, on one line.
    for (const std::string& t : c.taglines) {
      expected << QString::fromStdString(t).replace(QLatin1Char('\n'), QChar(0x240A));
    }
    EXPECT_EQ(listed, expected);

    form->CheckNumberOfTags();
    const std::size_t n = c.taglines.size();
    EXPECT_EQ(count->text().toStdString(), n == 0 ? "" : "Total taglines:" + std::to_string(n));

    std::vector<std::string> written;
    for (const std::uint32_t seed : kSeedsOfThree) {
      if (written.size() == n) break;
      fake.clock.ms = seed;
      form->PickTagline();
      written.push_back(ReadFile("dest.txt"));
    }
    std::vector<std::string> wanted;
    for (const std::string& t : c.taglines) wanted.push_back("-- \n" + t + "\n");
    EXPECT_EQ(written, wanted);
  }
}

// The writing cases the engine and quillop-pick share: the destination's lines end as the
// template's, "%LINE%" of a tagline from the file included.
TEST_F(MainWindowTextTest, WritingCasesEndTheDestinationsLinesAsTheTemplate) {
  for (const auto& c : WritingCases()) {
    SCOPED_TRACE(c.name);
    WriteFile("source.txt", c.source);
    WriteFile("tags.txt", c.tagline + "\n");
    form->PickTagline();
    EXPECT_EQ(ReadFile("dest.txt"), c.destination);
  }
}

// The encoding cases the engine and quillop-pick share: a timed or button pick and a pick
// from the list write the same bytes, while the window shows the tagline decoded.
TEST_F(MainWindowTextTest, EncodingCasesWriteOneEncoding) {
  QPushButton* use = Find<QPushButton>("Button7");
  for (const auto& c : EncodingCases()) {
    SCOPED_TRACE(c.name);
    WriteFile("source.txt", c.source);
    WriteFile("tags.txt", c.tagfile);
    const QString shown = platform::DecodeBytes(c.tagfile.substr(0, c.tagfile.size() - 1));

    WriteFile("dest.txt", "");
    form->PickTagline();
    EXPECT_EQ(ReadFile("dest.txt"), c.destination);
    EXPECT_EQ(Status()->text(), shown);

    WriteFile("dest.txt", "");
    form->ReadTaglines();
    TaglineList()->setCurrentIndex(TaglineList()->model()->index(0, 0));
    Tabs()->setCurrentWidget(use->parentWidget());
    QTest::mouseClick(use, Qt::LeftButton);
    EXPECT_EQ(ReadFile("dest.txt"), c.destination);
    EXPECT_EQ(ListText(0), shown);
  }
}

// The tray's reload reads the file anew, with its line ends of the moment.
TEST_F(MainWindowTextTest, ReloadFromTheTrayFollowsTheFilesLineEnds) {
  WriteFile("tags.txt", "one\ntwo\n");
  form->ReloadTaglineList();
  EXPECT_EQ(TaglineList()->model()->rowCount(), 2);
  WriteFile("tags.txt", "one\r\ntwo\nstill two\r\n");
  form->ReloadTaglineList();
  EXPECT_EQ(TaglineList()->model()->rowCount(), 2);
  EXPECT_EQ(ListText(1), QStringLiteral("two\u240Astill two"));
}

// Edit then Save leaves an LF file an LF file, which every other tool here reads.
TEST_F(MainWindowTextTest, EditThenSaveKeepsLfLineEnds) {
  WriteFile("tags.txt", "one\ntwo\n");
  form->ReadTaglines();
  ASSERT_EQ(TaglineList()->model()->rowCount(), 2);

  QTest::mouseClick(Find<QPushButton>("Button9"), Qt::LeftButton);
  fake.boxes.answers = {true, false};  // Save: Yes; the question at Exit: No
  edit->findChild<QAction*>(QStringLiteral("Save1"))->trigger();
  edit->findChild<QAction*>(QStringLiteral("Exit1"))->trigger();

  EXPECT_EQ(ReadFile("tags.txt"), "one\ntwo\n");
  EXPECT_EQ(ListText(1), QStringLiteral("two"));
}

// The Source tab saves the template with the line ends it was read with; a template that did
// not open is saved as a new LF file.
TEST_F(MainWindowTextTest, SourceTabSavesWithTheTemplatesLineEnds) {
  const struct {
    const char* name;
    const char* bytes;  // nullptr: no such file
    std::string saved;
  } cases[] = {
      {"LF", "-- \n%TAG%\n", "-- \n%TAG%\n"},
      {"CR LF", "-- \r\n%TAG%\r\n", "-- \r\n%TAG%\r\n"},
      {"CR", "-- \r%TAG%", "-- \r\n%TAG%\r\n"},
      {"no line end", "%TAG%", "%TAG%\n"},
      {"missing", nullptr, "new\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(Path("source.txt").c_str());
    if (c.bytes) WriteFile("source.txt", c.bytes);
    Find<QPushButton>("Button8")->click();  // Reload
    if (!c.bytes) Find<QPlainTextEdit>("SourceMemo")->setPlainText("new");
    fake.boxes.answers = {true};
    Find<QPushButton>("SaveButton")->click();
    EXPECT_EQ(ReadFile("source.txt"), c.saved);
  }
}

}  // namespace
}  // namespace quillop::testing
