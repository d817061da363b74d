// Long reads in the main window: the event loop runs while a pick reads a large tagline file;
// what is asked for meanwhile runs after the pick, never inside it; an exit ends the read and
// then the program, which saves its settings as at any end.

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPushButton>
#include <cstdio>
#include <string>

#include "main_window_fixture.h"
#include "settings/profile_text.h"

namespace quillop::testing {
namespace {

// About 12 MB of taglines: a count that steps several times.
std::string LargeTaglineFile() {
  std::string text;
  char line[32];
  for (int i = 1; i <= 1000000; ++i) {
    const int n = std::snprintf(line, sizeof line, "tagline %07d\r\n", i);
    text.append(line, static_cast<std::size_t>(n));
  }
  return text;
}

class MainWindowReadingTest : public ShellTest {
 protected:
  void SetUp() override {
    WriteFile("tags.txt", LargeTaglineFile());
    WriteFile("source.txt", "-- \r\n%TAG%\r\n");
    WriteFile("dest.txt", "previous destination");
    // No pick at start-up; the tests start their own.
    WriteIniWithFiles({"OneInstance=0", "Time=5"});
    CreateWindows();
    // The real event loop runs where the program's would.
    fake.app.onProcessMessages = [] { QCoreApplication::processEvents(); };
    fake.log.Clear();
  }

  // Runs during the pick's first step, from an event posted before it.
  void DuringThePick(std::function<void()> action) {
    QMetaObject::invokeMethod(
        qApp,
        [this, action = std::move(action)] {
          fake.log.Add("posted event");
          action();
        },
        Qt::QueuedConnection);
  }

  int Picks() const { return CountEvents("tray update tagline 0000001"); }
};

TEST_F(MainWindowReadingTest, RequestsDuringAPickRunAfterIt) {
  DuringThePick([this] {
    // Each would start a read or open a box; none may run inside the pick.
    Find<QPushButton>("Button4")->click();  // Quillop: pick now
    Timer1().Tick();                        // the switch timer falls due
    Timer1().Tick();                        // and again: one tick waits, not two
    TrayItem("Quillop1")->trigger();        // the tray's automatic pick
    Find<QPushButton>("Button7")->click();  // use the selected tagline: none is
    EXPECT_EQ(ReadFile("dest.txt"), "previous destination");
  });
  fake.clock.ms = 0;  // draws the first tagline
  form->PickTagline();

  const int posted = IndexOf("posted event");
  const int written = IndexOf("tray update tagline 0000001");
  ASSERT_GE(posted, 0) << "the event loop did not run during the pick";
  EXPECT_LT(IndexOf("process messages"), posted);
  EXPECT_LT(posted, written);
  EXPECT_EQ(Picks(), 1);
  EXPECT_EQ(IndexOf("info: No tagline selected !"), -1);

  // What was asked for runs from the event loop, in the order asked: three picks (the
  // button, the timer tick, the tray) and the box.
  QCoreApplication::processEvents();
  EXPECT_EQ(Picks(), 4);
  EXPECT_GT(IndexOf("info: No tagline selected !"), written);
  EXPECT_EQ(fake.app.errors, std::vector<std::string>{});
}

TEST_F(MainWindowReadingTest, ExitDuringAPickEndsTheReadThenTheProgram) {
  ASSERT_TRUE(std::remove(Path("quillop.ini").c_str()) == 0);
  DuringThePick([this] {
    Find<QPushButton>("Button4")->click();  // a pick asked for, never to run
    TrayItem("Exit1")->trigger();
  });
  form->PickTagline();

  EXPECT_EQ(fake.app.terminateRequests, 1);
  // The pick ended before it wrote, and nothing it left half done was reported.
  EXPECT_EQ(ReadFile("dest.txt"), "previous destination");
  EXPECT_EQ(Picks(), 0);
  EXPECT_EQ(fake.app.errors, std::vector<std::string>{});
  QCoreApplication::processEvents();
  EXPECT_EQ(Picks(), 0);

  DestroyWindows();
  EXPECT_NE(ReadFile("quillop.ini").find("Tagfile=" + Path("tags.txt")), std::string::npos);
}

// A setting changed during a pick changes after it, and is saved then, at once.
TEST_F(MainWindowReadingTest, SettingChangedDuringAPickIsSavedAfterIt) {
  DuringThePick([this] { Find<QCheckBox>("StartMinimizedBox")->click(); });
  form->PickTagline();
  QCoreApplication::processEvents();

  EXPECT_TRUE(settings.StartMinimized);
  EXPECT_EQ(FindProfileValue(ReadFile("quillop.ini"), "Options", "StartMinimized"), "1");
}

}  // namespace
}  // namespace quillop::testing
