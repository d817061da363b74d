// Text from the files as the main window shows it: on one line where one line is shown, and
// as plain text in the list's hint.

#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <string>

#include "main_form_fixture.h"
#include "platform/qt/text_codec.h"
#include "tool_tip_text.h"

namespace quillop::testing {
namespace {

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

}  // namespace
}  // namespace quillop::testing
