// The main window with tagline collections: a folder chosen as the tagline file, the pick order
// and the limits on the Settings tab, and shuffled picks shared with quillop-pick.

#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "settings/settings_place.h"
#include "shell/main_window.h"

namespace quillop::testing {
namespace {

// The tests run the main window on a folder or a file of taglines and check the list, the count,
// the editor and what a pick writes. Options reach the window through the settings file, so a test
// that needs others calls Start again, which builds new windows. A pick goes through the template
// in source.txt to dest.txt, where Written reads it. Creating the windows can already pick, so
// files that this first pick should meet must be written before Start. The last test alternates
// the window's picks with those of a separate quillop-pick process.
class MainWindowCollectionTest : public ShellTest {
 protected:
  void SetUp() override { Start({}); }

  // The old windows go before the settings file is rewritten, and the new ones come after it.
  // SetUp calls this too, before the test has made any windows. The log is cleared last, so it
  // doesn't hold what start-up recorded.
  void Start(std::vector<std::string> options) {
    DestroyWindows();
    options.push_back("OneInstance=0");
    options.push_back("Time=0");
    WriteIniWithFiles(std::move(options));
    CreateWindows();
    fake.log.Clear();
  }

  std::string CountText() const { return Find<QLabel>("NumberOfTagsLabel")->text().toStdString(); }
  int ListCount() const { return TaglineList()->model()->rowCount(); }

  // Types value into the spin box and leaves it with Enter, as the keyboard does.
  void TypeInto(QSpinBox* box, int value) {
    // The box takes focus and keys when its page is in front. selectAll makes the digits replace
    // the old value instead of joining it.
    Tabs()->setCurrentIndex(static_cast<int>(MainWindow::Page::kSettings));
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::number(value));
    QTest::keyClick(box, Qt::Key_Return);
  }

  // The tagline a pick wrote: the template is "%TAG%" and a line end.
  std::string Written() {
    // Removes line ends at the end of the text; those inside a tagline of several lines stay.
    std::string text = ReadFile("dest.txt");
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  }
};

TEST_F(MainWindowCollectionTest, FolderChooserTakesAFolderAndCountsAllItsTaglines) {
  std::filesystem::create_directory(Path("quotes"));
  WriteFile("quotes/a.txt", "one\r\ntwo\r\n");
  // Lines holding a lone % separate the taglines here, and %LINE% breaks a line within one, so
  // this file has two. With the two of a.txt that makes the 4 expected below; b.dat must add none.
  WriteFile("quotes/b", "first%LINE%cookie\n%\nsecond\n%\n");
  WriteFile("quotes/b.dat", "index");
  settings.Tagfile = Path("tags.txt");

  fake.dialogs.folderResults = {std::nullopt};
  QTest::mouseClick(Find<QPushButton>("FolderButton"), Qt::LeftButton);
  EXPECT_EQ(settings.Tagfile, Path("tags.txt")) << "a cancelled chooser keeps the file";

  // Drops the request of the cancelled click, so that the size check below counts the next click
  // alone.
  fake.dialogs.folderRequests.clear();
  fake.dialogs.folderResults = {Path("quotes")};
  QTest::mouseClick(Find<QPushButton>("FolderButton"), Qt::LeftButton);
  ASSERT_EQ(fake.dialogs.folderRequests.size(), 1u);
  // Opens where the tagline file lies.
  EXPECT_EQ(fake.dialogs.folderRequests[0].InitialDir + "/tags.txt", Path("tags.txt"));
  EXPECT_EQ(settings.Tagfile, Path("quotes"));
  EXPECT_EQ(Find<QLineEdit>("TagfileFilenameBox")->text().toStdString(), Path("quotes"));
  EXPECT_EQ(ListCount(), 4);
  EXPECT_EQ(CountText(), "Total taglines:4");

  // Chosen again, it opens on the folder itself.
  fake.dialogs.folderRequests.clear();
  QTest::mouseClick(Find<QPushButton>("FolderButton"), Qt::LeftButton);
  ASSERT_EQ(fake.dialogs.folderRequests.size(), 1u);
  EXPECT_EQ(fake.dialogs.folderRequests[0].InitialDir, Path("quotes"));

  WriteFile("source.txt", "%TAG%\r\n");
  form->PickTagline();
  const std::set<std::string> taglines = {"one", "two", "first", "second"};
  // Cutting at the first CR reduces "first", line end, "cookie" to "first". In a one-line tagline
  // find returns npos and substr keeps the whole text.
  EXPECT_TRUE(taglines.count(Written().substr(0, Written().find('\r')))) << Written();
}

// Of a folder, the list names each tagline's file, and Edit opens the file of the selected one
// (the first file while none is selected).
TEST_F(MainWindowCollectionTest, ListNamesEachTaglinesFileAndEditOpensIt) {
  std::filesystem::create_directory(Path("quotes"));
  WriteFile("quotes/a.txt", "one\r\n");
  WriteFile("quotes/b.txt", "two\r\nthree\r\n");
  settings.Tagfile = Path("quotes");
  form->ReadTaglines();
  ASSERT_EQ(ListCount(), 3);
  const auto tip = [this](int row) {
    return TaglineList()->model()->index(row, 0).data(Qt::ToolTipRole).toString().toStdString();
  };
  // Row 0 comes from a.txt, and rows 1 and 2 from b.txt.
  EXPECT_EQ(tip(0), "From " + Path("quotes/a.txt"));
  EXPECT_EQ(tip(2), "From " + Path("quotes/b.txt"));

  // A missing memo gives a text that matches no expected one, so the check fails with a message
  // instead of a crash on a null pointer.
  const auto editedText = [this] {
    const auto* memo = edit->findChild<QsciScintilla*>(QStringLiteral("MemoField"));
    return memo ? memo->text().toStdString() : std::string("no memo");
  };
  const auto leaveEditor = [this] {
    fake.boxes.answers = {false};
    edit->findChild<QAction*>(QStringLiteral("Exit1"))->trigger();
  };
  Tabs()->setCurrentIndex(static_cast<int>(MainWindow::Page::kTaglines));
  QTest::mouseClick(Find<QPushButton>("Button9"), Qt::LeftButton);
  EXPECT_EQ(editedText(), "one\r\n");
  leaveEditor();

  // Row 2 is "three", the second tagline of b.txt, yet the editor must open the whole file.
  TaglineList()->setCurrentIndex(TaglineList()->model()->index(2, 0));
  QTest::mouseClick(Find<QPushButton>("Button9"), Qt::LeftButton);
  EXPECT_EQ(editedText(), "two\r\nthree\r\n");
  leaveEditor();

  // A plain file has no sources to name.
  WriteFile("tags.txt", "plain\r\n");
  settings.Tagfile = Path("tags.txt");
  form->ReadTaglines();
  EXPECT_EQ(tip(0), "");
}

TEST_F(MainWindowCollectionTest, SettingsTabShowsAndSetsTheOrderAndTheLimits) {
  // Taglines of one, two and three lines, so each step of the line limit changes how many fit.
  WriteFile("tags.txt", "short\r\ntwo%LINE%lines\r\nthree%LINE%whole%LINE%lines\r\n");
  Start({"PickOrder=sequence", "MaxTaglineLines=2"});
  auto* order = Find<QComboBox>("PickOrderBox");
  auto* lines = Find<QSpinBox>("MaxLinesBox");
  auto* length = Find<QSpinBox>("MaxLengthBox");
  EXPECT_EQ(order->currentText().toStdString(), "In sequence");
  EXPECT_EQ(lines->value(), 2);
  EXPECT_EQ(length->value(), 0);
  // A limit of 0 means no limit, and the box shows it as a word.
  EXPECT_EQ(length->text().toStdString(), "any");

  Tabs()->setCurrentIndex(static_cast<int>(MainWindow::Page::kSettings));
  order->setFocus();
  // One key press moves from "sequence" to the entry above it, and the setting must follow without
  // any further confirmation.
  QTest::keyClick(order, Qt::Key_Up);
  EXPECT_EQ(settings.PickOrder, "shuffle");

  TypeInto(lines, 1);
  EXPECT_EQ(settings.MaxTaglineLines, 1);
  EXPECT_EQ(CountText(), "Total taglines:3 (1 fit)");
  // The shortest tagline, "short", has 5 characters, so none fits within 3. The total stays 3, as
  // it counts the taglines that don't fit too.
  TypeInto(length, 3);
  EXPECT_EQ(settings.MaxTaglineLength, 3);
  EXPECT_EQ(CountText(), "Total taglines:3 (0 fit)");
  TypeInto(lines, 0);
  TypeInto(length, 0);
  EXPECT_EQ(CountText(), "Total taglines:3");
}

TEST_F(MainWindowCollectionTest, LimitsChooseWhatAPickAndTheListOffer) {
  WriteFile("tags.txt", "short\r\ntwo%LINE%lines\r\nthree%LINE%whole%LINE%lines\r\n");
  WriteFile("source.txt", "%TAG%\r\n");
  Start({"MaxTaglineLines=1"});
  form->ReadTaglines();
  EXPECT_EQ(ListCount(), 1);
  EXPECT_EQ(CountText(), "Total taglines:3 (1 fit)");
  form->PickTagline();
  EXPECT_EQ(Written(), "short");

  // None fits: told like an empty file, with the limit named; nothing is written.
  WriteFile("dest.txt", "before\r\n");
  Start({"MaxTaglineLength=3"});
  form->PickTagline();
  EXPECT_EQ(Find<QLabel>("LastTagline")->text().toStdString(),
            "ERROR: No tagline fits within 3 characters !");
  EXPECT_EQ(CountText(), "Total taglines:3 (0 fit)");
  EXPECT_EQ(Written(), "before");
}

// The desktop program's picks, its start-up pick first, and quillop-pick's share one shuffled
// round through the memory beside the settings file.
TEST_F(MainWindowCollectionTest, ShuffledPicksOfBothProgramsShareEachRound) {
  // One tagline is the edge case where each round is a single pick and repeats can't be avoided.
  // With two, a repeat across the end of a round is easiest to hit.
  for (const int n : {1, 2, 7}) {
    SCOPED_TRACE(n);
    std::string tags;
    for (int i = 1; i <= n; ++i) tags += "tag" + std::to_string(i) + "\r\n";
    WriteFile("tags.txt", tags);
    WriteFile("source.txt", "%TAG%\r\n");
    // Forgets the picks of the previous size and of SetUp. It must happen before Start, whose
    // first pick already belongs to round 0.
    std::filesystem::remove(PickMemoryFileName(Path("quillop.ini")));
    Start({"PickOrder=shuffle"});

    std::vector<std::string> picks = {Written()};
    // Makes 3 * n picks with the start-up one: for n = 7 that is 21, of which quillop-pick makes
    // the 10 odd ones.
    for (int i = 1; i < 3 * n; ++i) {
      if (i % 2 == 0) {
        form->PickTagline();
      } else {
        const QStringList args = {QString::fromStdString("--settings=" + Path("quillop.ini"))};
        // execute waits for the process to end, so dest.txt holds its pick by the time it is read.
        ASSERT_EQ(QProcess::execute(QStringLiteral(QUILLOP_PICK_PATH), args), 0);
      }
      picks.push_back(Written());
    }
    for (int round = 0; round < 3; ++round) {
      // For n = 7, round 1 covers picks 7 to 13. The set has n members just when no tagline came
      // twice in the round.
      const std::set<std::string> seen(picks.begin() + round * n, picks.begin() + (round + 1) * n);
      EXPECT_EQ(static_cast<int>(seen.size()), n) << "round " << round;
    }
    // Runs across the ends of rounds as well: for n = 2 it compares pick 2, the first of round 1,
    // with pick 1.
    for (std::size_t i = 1; n > 1 && i < picks.size(); ++i) {
      EXPECT_NE(picks[i], picks[i - 1]) << "pick " << i;
    }
  }
}

}  // namespace
}  // namespace quillop::testing
