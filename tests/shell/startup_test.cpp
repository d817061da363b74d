// The main window's start-up steps, the switch timer, the time list and the close-after-pick
// countdown, driven through the fake timers.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <optional>

#include "main_window_fixture.h"
#include "platform/qt/caption_label.h"
#include "version/version_text.h"

namespace quillop::testing {
namespace {

// The tooltip the icon starts with. Its place in the log marks the point where the later start-up
// steps begin.
const std::string kFirstTip = std::string("tray update ") + kNoTagfileYet;
// The tagline file holds just "Hello", so every successful pick logs this same event, and counting
// it counts the picks.
const std::string kPickedTip = "tray update Hello";

// Writes files and an ini, starts the window, then ticks the fake timers by hand, so no test waits
// for real seconds or minutes. The order of events is read from the shared log, the outcome from
// widgets, settings and files.
class StartupTest : public ShellTest {
 protected:
  void WriteFiles() {
    WriteFile("tags.txt", "Hello\r\n");
    WriteFile("source.txt", "%TAG%\r\n");
  }
  // Creates the windows and runs the start-up with the window's shows in the log.
  void StartUp() {
    // Creating and starting are kept apart so that the recorder is in place before Start shows the
    // window. Dispatch runs Start as the program's loop would, with an error ending up in
    // fake.app.errors rather than in the test.
    CreateWindows(/*runStart=*/false);
    form->installEventFilter(&recorder_);
    platform::Dispatch(fake.app, [this] { form->Start(); });
  }
  int Picks() const { return CountEvents(kPickedTip); }
  // As the user chooses an item: with the keyboard, from its neighbour.
  void ChooseTime(int item) {
    QComboBox* box = Find<QComboBox>("SwitchTimeBox");
    // Item 0 has no neighbour above it, so it is reached from item 1 with Up; item 5 is reached
    // from item 4 with Down. Setting the neighbour from code must not count as a choice, or the
    // test that chooses 5 again would see the wait restarted.
    box->setCurrentIndex(item == 0 ? 1 : item - 1);
    QTest::keyClick(box, item == 0 ? Qt::Key_Up : Qt::Key_Down);
    ASSERT_EQ(box->currentIndex(), item);
  }

 private:
  ShowRecorder recorder_{fake.log};
};

// Covers both switches with the timer off and on, and a time that the list does not offer. The two
// reasons to pick at start-up add up: Time 0 with CloseAfterPick picks twice, Time 5 without it
// not at all.
TEST_F(StartupTest, StartUpPicksShowsAndStartsTimersByTheSettings) {
  struct Case {
    int time;
    bool closeAfterPick;
    bool startMinimized;
  };
  const Case cases[] = {{0, false, false}, {0, false, true}, {0, true, false}, {0, true, true},
                        {5, false, false}, {5, false, true}, {5, true, false}, {5, true, true},
                        {7, false, false}, {7, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("Time " + std::to_string(c.time) + ", CloseAfterPick " +
                 std::to_string(c.closeAfterPick) + ", StartMinimized " +
                 std::to_string(c.startMinimized));
    // The old windows go before the files are written, as closing them saves their settings into
    // the ini. The settings object outlives them and is reset so that no value carries over.
    DestroyWindows();
    fake.log.Clear();
    settings = {};
    std::remove(Path("dest.txt").c_str());
    WriteFiles();
    WriteIniWithFiles({"Time=" + std::to_string(c.time),
                       "CloseAfterPick=" + std::to_string(c.closeAfterPick),
                       "StartMinimized=" + std::to_string(c.startMinimized), "OneInstance=0"});

    StartUp();

    // Steps 6 and 7 test their conditions independently.
    const int picks = (c.time == 0 ? 1 : 0) + (c.closeAfterPick ? 1 : 0);
    EXPECT_EQ(Picks(), picks);
    // The output file was removed above, so it has contents exactly when a pick wrote it.
    EXPECT_EQ(ReadFile("dest.txt").empty(), picks == 0) << "picked without the name test";
    EXPECT_EQ(form->isVisible(), !c.startMinimized);
    if (!c.startMinimized) {
      EXPECT_LT(IndexOf("shown"), IndexOf(kFirstTip)) << "shown before the later steps";
    }
    EXPECT_EQ(tray->ToolTip(), picks ? "Hello" : kNoTagfileYet);

    // 7 minutes is not in the list, so the box shows no item, yet the timer runs and the setting
    // stays 7.
    const int item = c.time == 0 ? 0 : c.time == 5 ? 5 : -1;
    EXPECT_EQ(Find<QComboBox>("SwitchTimeBox")->currentIndex(), item);
    EXPECT_EQ(Timer1().Enabled(), c.time != 0);
    // The first tick comes after one second whatever the time chosen; the tick itself then sets
    // the real wait.
    EXPECT_EQ(Timer1().Interval(), 1000u) << "start-up leaves the first interval alone";
    EXPECT_EQ(Timer2().Enabled(), c.closeAfterPick);
    EXPECT_EQ(Timer2().Interval(), 1000u);
    EXPECT_EQ(Find<QFrame>("PanelClickClose")->isVisibleTo(Find<QWidget>("TabSheet1")),
              c.closeAfterPick);
    if (c.closeAfterPick) {
      EXPECT_EQ(form->CloseCountdown(), 5);
    }
    // The caption is there in every case, hidden with its panel when no countdown runs.
    EXPECT_EQ(platform::WithoutMnemonic(Find<QToolButton>("SpeedButton1")->text()).toStdString(),
              "Keep open (5)");

    // Filling the widgets from the settings must not write back through their change handlers.
    // With Time 7 the box has no matching item, and a write-back would lose the value.
    EXPECT_EQ(settings.Time, c.time);
    EXPECT_EQ(settings.CloseAfterPick, c.closeAfterPick);
    EXPECT_EQ(settings.StartMinimized, c.startMinimized);
    EXPECT_EQ(Find<QCheckBox>("CloseAfterPickBox")->isChecked(), c.closeAfterPick);
    EXPECT_EQ(Find<QCheckBox>("StartMinimizedBox")->isChecked(), c.startMinimized);
    EXPECT_EQ(fake.app.terminateRequests, 0);
    EXPECT_TRUE(fake.app.errors.empty());
  }
}

TEST_F(StartupTest, LoadedSettingsAreShownInTheWindow) {
  WriteFiles();
  WriteIni({"Tagfile=" + Path("tags.txt"), "Source=" + Path("source.txt"),
            "Destination=" + Path("dest.txt"), "FontName=DejaVu Sans", "FontSize=12", "Time=30",
            "OneInstance=0", "StartMinimized=1"});
  StartUp();

  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Quillop 1.60\u00df1"));
  EXPECT_EQ(Find<QLabel>("Label9")->text(), QString::fromUtf8("Quillop 1.60\u00df1"));
  // The mail link carries the version in its subject, so a message sent from it tells which
  // program it is about.
  EXPECT_EQ(Find<MailLink>("Mailit")->Subject(), kVersionText);
  // --version tells the version the window shows.
  EXPECT_EQ(
      form->windowTitle(),
      "Quillop " + QString::fromUtf8(kVersion.data(), static_cast<qsizetype>(kVersion.size())));
  EXPECT_EQ(Find<QLineEdit>("TagfileFilenameBox")->text().toStdString(), Path("tags.txt"));
  EXPECT_EQ(Find<QLineEdit>("SourceFilenameBox")->text().toStdString(), Path("source.txt"));
  EXPECT_EQ(Find<QLineEdit>("DestinationFilenameBox")->text().toStdString(), Path("dest.txt"));
  EXPECT_EQ(Find<QComboBox>("SwitchTimeBox")->currentText().toStdString(), "30");
  EXPECT_FALSE(Find<QCheckBox>("OneInstanceBox")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>("StartMinimizedBox")->isChecked());
  for (QPlainTextEdit* memo :
       {Find<QPlainTextEdit>("SourceMemo"), Find<QPlainTextEdit>("LastResultMemo")}) {
    SCOPED_TRACE(memo->objectName().toStdString());
    const QFontInfo info(memo->font());
    EXPECT_EQ(info.family().toStdString(), "DejaVu Sans");
    // A point is 1/72 inch: 12 * 96 / 72 = 16.
    EXPECT_EQ(info.pixelSize(), 16) << "12 points at 96 pixels per inch";
    EXPECT_FALSE(info.bold());
  }
  // ReadSourcefile and ReadTaglines ran.
  EXPECT_EQ(Find<QPlainTextEdit>("SourceMemo")->toPlainText().toStdString(), "%TAG%");
  // The count is written without a space after the colon, unlike the caption before any list is
  // read, "Total taglines: 0". The error test below uses that difference.
  EXPECT_EQ(Find<QLabel>("NumberOfTagsLabel")->text().toStdString(), "Total taglines:1");
}

TEST_F(StartupTest, WithoutSettingsFileTheDefaultsApply) {
  StartUp();
  EXPECT_EQ(Find<QComboBox>("SwitchTimeBox")->currentText().toStdString(), "5");
  EXPECT_TRUE(Find<QCheckBox>("OneInstanceBox")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>("CloseAfterPickBox")->isChecked());
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(tray->ToolTip(), kNoTagfileYet);
  // The default memo font stands for the desktop's.
  for (const char* memo : {"SourceMemo", "LastResultMemo"}) {
    // The attribute is set once a widget is given a font of its own. Without it the memo goes on
    // following the application font when the desktop changes it.
    EXPECT_FALSE(Find<QPlainTextEdit>(memo)->testAttribute(Qt::WA_SetFont)) << memo;
    EXPECT_EQ(Find<QPlainTextEdit>(memo)->font(), QApplication::font()) << memo;
  }
  EXPECT_EQ(settings.IniFileName, Path("quillop.ini"));
}

// The start-up pick calls the pick without the three-name test: a missing name ends in the
// pick's own report, not in "One or more files not defined".
TEST_F(StartupTest, StartUpPickSkipsTheNameTest) {
  WriteFiles();
  // Destination is left out, and Time=0 makes the start-up pick.
  WriteIni(
      {"Time=0", "OneInstance=0", "Tagfile=" + Path("tags.txt"), "Source=" + Path("source.txt")});
  StartUp();
  EXPECT_EQ(tray->ToolTip(), kDestinationNotCreated);
  EXPECT_EQ(CountEvents(std::string("tray update ") + kFilesNotDefined), 0);
}

TEST_F(StartupTest, MissingTaglineFileReplacesTheFirstTooltip) {
  // No tagline file has been written, so the name in the ini leads nowhere.
  WriteIniWithFiles({"OneInstance=0"});
  StartUp();
  EXPECT_LT(IndexOf(kFirstTip), IndexOf(std::string("tray update ") + kTaglinesNotOpened));
  EXPECT_EQ(tray->ToolTip(), kTaglinesNotOpened);
}

// The template is read before the taglines, the timer step and the countdown step, so an error
// there leaves all of these undone, while the window is already on screen.
TEST_F(StartupTest, AnErrorStopsTheRemainingStepsAndIsShown) {
  WriteFiles();
  // Opens, but every read fails.
  WriteIni({"Tagfile=" + Path("tags.txt"), "Source=/proc/self/mem",
            "Destination=" + Path("dest.txt"), "Time=0", "CloseAfterPick=1", "OneInstance=0"});
  StartUp();

  // Must stop the test when it fails, as the next line reads the first entry.
  ASSERT_EQ(fake.app.errors.size(), 1u);
  EXPECT_NE(fake.app.errors[0].find("/proc/self/mem"), std::string::npos) << fake.app.errors[0];
  EXPECT_EQ(Find<QLabel>("NumberOfTagsLabel")->text().toStdString(), "Total taglines: 0")
      << "ReadTaglines did not run";
  EXPECT_EQ(Picks(), 0);
  // Time=0 would have turned this timer off, so finding it on shows that the step was not reached.
  EXPECT_TRUE(Timer1().Enabled()) << "step 6 did not run";
  EXPECT_FALSE(Timer2().Enabled()) << "step 7 did not run";
  EXPECT_FALSE(Find<QFrame>("PanelClickClose")->isVisibleTo(Find<QWidget>("TabSheet1")));
  EXPECT_TRUE(form->isVisible()) << "steps before the error ran";
}

// The guard comes before the windows: a refused copy shows no window and no icon, picks
// nothing, and leaves the settings file as it found it; the copy it lets run starts as usual.
TEST_F(StartupTest, ARefusedCopyTouchesNothingAndAnAllowedOneStartsAsUsual) {
  using platform::ProgramCopy;
  struct Case {
    const char* name;
    bool oneInstance;
    // Each entry is an id and whether it is this very copy. This copy joins last, so any entry
    // before it is another one already running.
    std::vector<ProgramCopy> copies;  // as joining finds them, oldest first
    bool refused;
  };
  // Being refused takes both the option and another copy in the list. An empty list, when the
  // copies have no way to find each other, must not keep the program from starting.
  const Case cases[] = {
      {"alone", true, {{1, true}}, false},
      {"another copy runs", true, {{2, false}, {1, true}}, true},
      {"two others run", true, {{3, false}, {2, false}, {1, true}}, true},
      {"another copy runs, several allowed", false, {{2, false}, {1, true}}, false},
      {"no place to meet", true, {}, false},
  };
  fake.app.SetTitle("Quillop");
  // The text is the same however many copies run; the case with two others expects it too.
  const std::string message = "info: There is 1 instance\rof Quillop\ralready running !";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DestroyWindows();
    fake.log.Clear();
    fake.app.terminateRequests = 0;
    fake.copies.copies = c.copies;
    std::remove(Path("dest.txt").c_str());
    WriteFiles();
    WriteIniWithFiles(
        {"Time=0", "StartMinimized=0", "OneInstance=" + std::to_string(c.oneInstance)});
    // Kept to show at the end whether closing the windows rewrote the file.
    const std::string ini = ReadFile("quillop.ini");

    CreateWindows();

    ASSERT_EQ(windows->Refused(), c.refused);
    if (c.refused) {
      // The whole log is compared, so a tray icon or a pick anywhere in between fails as well. The
      // refused copy leaves the group before its message appears, and the copy brought forward is
      // the oldest: id 3 when two others run.
      EXPECT_EQ(fake.log.events,
                (std::vector<std::string>{"join", "leave", message,
                                          "bring forward " + std::to_string(c.copies[0].id),
                                          "terminate"}));
      for (QWidget* window : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
      }
      EXPECT_FALSE(fake.notificationArea.shown);
      EXPECT_FALSE(fake.copies.joined);
    } else {
      ASSERT_FALSE(EventsStartingWith({"tray show"}).empty());
      EXPECT_EQ(fake.log.events.front(), "join") << "the guard comes before the icon";
      EXPECT_TRUE(form->isVisible());
      EXPECT_EQ(Picks(), 1);
      EXPECT_EQ(CountEvents(message), 0);
      EXPECT_EQ(fake.app.terminateRequests, 0);
      EXPECT_TRUE(fake.copies.joined);
    }
    EXPECT_EQ(Exists("dest.txt"), !c.refused) << "picked";

    DestroyWindows();
    // A copy that ran writes its settings on closing, which changes the short ini from above. A
    // refused one must not, or it would overwrite the running copy's settings.
    EXPECT_EQ(ReadFile("quillop.ini") == ini, c.refused) << "settings saved";
  }
}

// --- the switch timer --------------------------------------------------------------------------

TEST_F(StartupTest, ChoosingATimeSetsTheTimerWithoutAPick) {
  struct Case {
    const char* name;
    int startTime;
    // The first tick moves the timer from its opening second to the chosen minutes, so 0 here
    // means that the choice falls within that second.
    int ticksBefore;  // switch timer ticks before the choice
    int item;
    int time;
    std::uint32_t interval;
    bool enabled;
    int restarts;  // how often the wait started afresh because of the choice; -1: off
  };
  // The interval is the minutes times 60000: 10 gives 600000 and 60 gives 3600000. Choosing the
  // time already in force must not start the wait again, or the next pick would be put off; 0
  // turns the timer off.
  const Case cases[] = {
      {"off, then 5", 0, 0, 5, 5, 300000, true, 1},
      {"running 5, 5 again", 5, 1, 5, 5, 300000, true, 0},
      {"running 5, then 10", 5, 1, 6, 10, 600000, true, 1},
      {"first tick pending, then 60", 5, 0, 9, 60, 3600000, true, 1},
      {"running 5, then 0", 5, 1, 0, 0, 0, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DestroyWindows();
    WriteFiles();
    WriteIniWithFiles({"Time=" + std::to_string(c.startTime), "OneInstance=0"});
    StartUp();
    for (int i = 0; i < c.ticksBefore; ++i) Timer1().Tick();
    const int picksBefore = Picks();
    // Starting up and ticking may restart the timer too, so only the difference made by the choice
    // is compared.
    const int restartsBefore = Timer1().restarts;

    ChooseTime(c.item);

    EXPECT_EQ(settings.Time, c.time);
    EXPECT_EQ(Timer1().Interval(), c.interval);
    EXPECT_EQ(Timer1().Enabled(), c.enabled);
    if (c.restarts >= 0) {
      EXPECT_EQ(Timer1().restarts - restartsBefore, c.restarts);
    }
    EXPECT_EQ(Picks(), picksBefore) << "no pick at the choice";
  }
}

// The first tick sets the interval from the chosen minutes. A time outside the list gives it
// nothing to set, so with 7 the timer goes on at one second.
TEST_F(StartupTest, SwitchTimerTicksPickAndSettleOnTheChosenMinutes) {
  struct Case {
    const char* name;
    int time;
    bool namesSet;
    std::uint32_t intervalAfterTick;
  };
  const Case cases[] = {
      {"5 minutes", 5, true, 300000},
      {"1 minute, names missing", 1, false, 60000},
      {"7, outside the list: stays at 1000 ms", 7, true, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DestroyWindows();
    WriteFiles();
    if (c.namesSet) {
      WriteIniWithFiles({"Time=" + std::to_string(c.time), "OneInstance=0"});
    } else {
      WriteIni({"Time=" + std::to_string(c.time), "OneInstance=0"});
    }
    StartUp();
    fake.log.Clear();

    for (int tick = 1; tick <= 3; ++tick) {
      SCOPED_TRACE("tick " + std::to_string(tick));
      const int restarts = Timer1().restarts;
      ASSERT_TRUE(Timer1().Tick());
      EXPECT_EQ(Timer1().Interval(), c.intervalAfterTick);
      // Setting the interval again at every tick would start the wait afresh, so from the second
      // tick on the restart count must stand still.
      if (tick > 1) {
        EXPECT_EQ(Timer1().restarts, restarts) << "later ticks keep the wait";
      }
      if (c.namesSet) {
        EXPECT_EQ(Picks(), tick);
      } else {
        // Compares just the start, as the status line goes on to name the files that are missing.
        EXPECT_EQ(Find<QLabel>("LastTagline")->text().toStdString().rfind(kFilesNotDefined, 0), 0u);
        EXPECT_EQ(tray->ToolTip(), kFilesNotDefined);
        EXPECT_EQ(Picks(), 0);
      }
    }
    EXPECT_TRUE(Timer1().Enabled());
  }
}

TEST_F(StartupTest, AnErrorInATickIsShownAndTheTimerRuns) {
  WriteFiles();
  WriteIni({"Tagfile=" + Path("tags.txt"), "Source=/proc/self/mem",
            "Destination=" + Path("dest.txt"), "Time=5", "OneInstance=0", "StartMinimized=1"});
  StartUp();
  // Start-up has already failed on the same unreadable template, so the tick's error is counted
  // from here.
  const std::size_t errorsAtStart = fake.app.errors.size();
  ASSERT_TRUE(Timer1().Tick());
  EXPECT_EQ(fake.app.errors.size(), errorsAtStart + 1);
  // One failed pick must not end the timed picks, since the file may be readable again at the next
  // tick.
  EXPECT_TRUE(Timer1().Enabled());
}

// --- the countdown -----------------------------------------------------------------------------

TEST_F(StartupTest, CountdownEndsTheProgramAtTheSixthTick) {
  WriteFiles();
  WriteIniWithFiles({"CloseAfterPick=1", "OneInstance=0"});
  StartUp();
  const char* captions[] = {"Keep open (4)", "Keep open (3)", "Keep open (2)", "Keep open (1)",
                            "Keep open (0)"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(captions[i]);
    ASSERT_TRUE(Timer2().Tick());
    EXPECT_EQ(platform::WithoutMnemonic(Find<QToolButton>("SpeedButton1")->text()).toStdString(),
              captions[i]);
    // The loop counts from 0, so the first tick leaves 4 and the fifth leaves 0.
    EXPECT_EQ(form->CloseCountdown(), 4 - i);
    EXPECT_EQ(fake.app.terminateRequests, 0);
  }
  ASSERT_TRUE(Timer2().Tick());
  EXPECT_EQ(fake.app.terminateRequests, 1);
  EXPECT_EQ(platform::WithoutMnemonic(Find<QToolButton>("SpeedButton1")->text()).toStdString(),
            "Keep open (0)");
}

TEST_F(StartupTest, KeepOpenStopsTheCountdownForGood) {
  WriteFiles();
  WriteIniWithFiles({"CloseAfterPick=1", "OneInstance=0"});
  StartUp();
  // Three ticks take the count from 5 to 2.
  for (int i = 0; i < 3; ++i) Timer2().Tick();
  ASSERT_EQ(platform::WithoutMnemonic(Find<QToolButton>("SpeedButton1")->text()).toStdString(),
            "Keep open (2)");

  QTest::mouseClick(Find<QToolButton>("SpeedButton1"), Qt::LeftButton);

  EXPECT_FALSE(Find<QFrame>("PanelClickClose")->isVisibleTo(Find<QWidget>("TabSheet1")));
  EXPECT_FALSE(Timer2().Enabled());
  // The fake timer answers false when it is off, so no tick is delivered and the caption below
  // stays at 2.
  EXPECT_FALSE(Timer2().Tick());
  EXPECT_EQ(platform::WithoutMnemonic(Find<QToolButton>("SpeedButton1")->text()).toStdString(),
            "Keep open (2)");
  EXPECT_EQ(form->CloseCountdown(), 2);
  EXPECT_EQ(fake.app.terminateRequests, 0);
  // The option box changes only the next start.
  QTest::mouseClick(Find<QCheckBox>("CloseAfterPickBox"), Qt::LeftButton);
  // Two clicks turn the option off and on again; neither may bring the countdown back in this run.
  QTest::mouseClick(Find<QCheckBox>("CloseAfterPickBox"), Qt::LeftButton);
  EXPECT_FALSE(Timer2().Enabled());
  EXPECT_FALSE(Find<QFrame>("PanelClickClose")->isVisibleTo(Find<QWidget>("TabSheet1")));
}

// A name box shows the start of its path, and the whole path as its tooltip: long paths look
// alike at their start.
TEST_F(StartupTest, NameBoxesTellTheWholePathOnHover) {
  const std::string deep = "a-folder-with-a-long-name/another-one-below-it/and-a-third/";
  std::filesystem::create_directories(Path(deep));
  WriteFile(deep + "tags.txt", "Hello\n");
  WriteFile(deep + "source.txt", "%TAG%\n");
  WriteIni({"Tagfile=" + Path(deep + "tags.txt"), "Source=" + Path(deep + "source.txt"),
            "Destination=" + Path(deep + "dest.txt")});
  StartUp();
  for (const char* box : {"TagfileFilenameBox", "SourceFilenameBox", "DestinationFilenameBox"}) {
    SCOPED_TRACE(box);
    const QLineEdit* name = Find<QLineEdit>(box);
    EXPECT_TRUE(name->toolTip().startsWith(QString::fromStdString(Path(deep))));
    EXPECT_EQ(name->toolTip(), name->text());
    // A line edit scrolls to keep its cursor in view, and setting its text leaves the cursor at
    // the end, which would show the tail of a long path.
    EXPECT_EQ(name->cursorPosition(), 0) << "the start in view";
  }
}

// A first start offers the installed examples: on Yes they are copied beside the settings file
// (a file of the user's there is kept) and chosen, and the Settings tab asks for the
// destination; on No, or with a name already chosen, nothing changes.
TEST_F(StartupTest, FirstStartOffersTheInstalledExamples) {
  struct Case {
    const char* name;
    bool yes;
    bool destinationChosen;
    // When set, this file is in the settings folder before the offer, and it must come through
    // unchanged while the template is still copied beside it.
    const char* usersTaglines;  // nullptr: none in the settings folder
    bool asked;
    const char* listed;  // the first tagline of the list afterwards; nullptr: the list is empty
  };
  const Case cases[] = {
      {"accepted", true, false, nullptr, true, "Installed one"},
      {"declined", false, false, nullptr, true, nullptr},
      {"the user's tagline file kept", true, false, "Mine\n", true, "Mine"},
      {"a name chosen already", true, true, nullptr, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Folders of its own for each case: examples copied by one case would otherwise count as the
    // user's files in the next.
    const std::string installed = Path("share-" + std::string(c.name));
    const std::string config = Path("config-" + std::string(c.name));
    std::filesystem::create_directories(installed);
    WriteFile("share-" + std::string(c.name) + "/taglines.txt", "Installed one\nTwo\n");
    WriteFile("share-" + std::string(c.name) + "/signature.txt", "-- \n%TAG%\n");
    if (c.usersTaglines) {
      std::filesystem::create_directories(config);
      WriteFile("config-" + std::string(c.name) + "/taglines.txt", c.usersTaglines);
    }
    // Closing the previous case's windows saved this file, and with it the next start would not be
    // a first one.
    std::filesystem::remove(Path("quillop.ini"));
    settings = ProgramSettings{};
    StartUp();
    // Set after the start so that the examples go to this case's folder. In most cases that folder
    // does not exist yet, so accepting the offer has to create it.
    settings.IniFileName = config + "/quillop.ini";
    if (c.destinationChosen) settings.Destination = Path("dest.txt");
    fake.log.Clear();
    fake.boxes.answers = {c.yes};

    form->OfferExamples(installed, /*ask=*/true);
    if (c.asked) {
      // A question asked before the window is active could come up behind other programs, so the
      // offer waits for the activation.
      EXPECT_TRUE(fake.log.events.empty()) << "not while the window is not the active one";
      form->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(form));
      QTest::qWait(1);  // the question follows the activation through the event loop
    }

    EXPECT_EQ(static_cast<int>(EventsStartingWith({"confirm: "}).size()), c.asked ? 1 : 0);
    const bool copied = c.yes && c.asked;
    EXPECT_EQ(settings.Tagfile, copied ? config + "/taglines.txt" : "");
    EXPECT_EQ(settings.Source, copied ? config + "/signature.txt" : "");
    EXPECT_EQ(Find<QLineEdit>("TagfileFilenameBox")->text().toStdString(), settings.Tagfile);
    EXPECT_EQ(Find<QLineEdit>("SourceFilenameBox")->text().toStdString(), settings.Source);
    EXPECT_EQ(std::filesystem::exists(config + "/signature.txt"), copied);
    if (c.usersTaglines) {
      EXPECT_EQ(ReadFile("config-" + std::string(c.name) + "/taglines.txt"), c.usersTaglines);
    }
    // Having a name is not enough: the list must have been read from the chosen file straight
    // away, without a restart.
    EXPECT_EQ(TaglineList()->model()->rowCount() > 0, c.listed != nullptr);
    if (c.listed) {
      EXPECT_EQ(TaglineList()->model()->index(0, 0).data().toString().toStdString(), c.listed);
      EXPECT_EQ(Find<QPlainTextEdit>("SourceMemo")->toPlainText().toStdString(), "-- \n%TAG%");
      EXPECT_EQ(Tabs()->currentWidget(), Find<QWidget>("TabSheet2"));
      // The destination is the one name the examples cannot supply, so the focus goes to the
      // button for choosing it.
      EXPECT_EQ(form->focusWidget(), Find<QWidget>("Button3"));
      EXPECT_NE(Find<QLabel>("LastTagline")->text().toStdString().find(kFilesNotDefined),
                std::string::npos);
    }
    DestroyWindows();
  }
}

// Holds for a folder that does not exist as well as for no folder at all. The button is hidden
// too, as it would have nothing to copy.
TEST_F(StartupTest, NoExamplesInstalledAsksNothing) {
  StartUp();
  settings.IniFileName = Path("config/quillop.ini");
  fake.log.Clear();
  form->OfferExamples(Path("nowhere"), /*ask=*/true);
  form->OfferExamples("", /*ask=*/true);
  EXPECT_EQ(static_cast<int>(EventsStartingWith({"confirm: "}).size()), 0);
  EXPECT_TRUE(settings.Tagfile.empty());
  EXPECT_TRUE(Find<QPushButton>("ExamplesButton")->isHidden());
}

// Declined at the first start, or at any later start, the examples stay at hand: "Get
// examples" on the Settings tab copies and chooses them. Where the destination is chosen
// already, that completes the three names and the first pick follows at once; else the status
// line names what is missing and the Settings tab asks for it. Edits of the template in use
// are offered for saving first.
TEST_F(StartupTest, GetExamplesChoosesThemAtAnyTime) {
  struct Case {
    const char* name;
    bool firstStart;
    bool destinationChosen;
    bool sourceEdited;
    // Empty when there are no edits and so no question to answer.
    std::optional<platform::SaveAnswer> answer;  // to the question about the edits
    bool used;
  };
  const Case cases[] = {
      {"declined at the first start", true, false, false, std::nullopt, true},
      {"a later start, destination chosen: picks", false, true, false, std::nullopt, true},
      {"template edits saved first", false, true, true, platform::SaveAnswer::kSave, true},
      {"template edits: cancelled", false, true, true, platform::SaveAnswer::kCancel, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string installed = Path("share");
    // The settings folder differs from case to case, so each one copies the examples anew; the
    // installed ones are simply written again.
    const std::string config = Path(std::string("config-") + c.name);
    std::filesystem::create_directories(installed);
    WriteFile("share/taglines.txt", "Installed one\n");
    WriteFile("share/signature.txt", "-- \n%TAG%\n");
    WriteFile("mine.txt", "Mine\n");
    WriteFile("template.txt", "%TAG%\n");
    std::filesystem::remove(Path("dest.txt"));
    if (c.firstStart) {
      std::filesystem::remove(Path("quillop.ini"));
    } else {
      // Naming a tagline file and a template of the user's own makes this a later start, and gives
      // the cancelled case names to return to.
      WriteIni({"Time=5", "OneInstance=0", "Tagfile=" + Path("mine.txt"),
                "Source=" + Path("template.txt"), "Destination=" + Path("dest.txt")});
    }
    StartUp();
    settings.IniFileName = config + "/quillop.ini";
    if (!c.destinationChosen) settings.Destination.clear();
    fake.boxes.answers = {false};  // the first start's question declined
    // The second argument allows the question. On a later start the examples are made known to the
    // button without asking.
    form->OfferExamples(installed, c.firstStart);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    if (c.firstStart) {
      // The first start's question comes once the window is active; here it is declined.
      EXPECT_TRUE(QTest::qWaitFor([this] { return fake.boxes.answers.empty(); }, 5000));
    } else {
      // Gives the event loop a turn, so that a question wrongly posted would have used up the
      // queued answer by the next line.
      QTest::qWait(1);
      EXPECT_FALSE(fake.boxes.answers.empty()) << "a later start asked about the examples";
    }
    // Adds a second line to the memo, so a saved template reads "%TAG%\nedited\n", with the line
    // ends the file had before.
    if (c.sourceEdited) Find<QPlainTextEdit>("SourceMemo")->appendPlainText("edited");
    if (c.answer) fake.boxes.saveAnswers = {*c.answer};
    fake.log.Clear();

    auto* button = Find<QPushButton>("ExamplesButton");
    Tabs()->setCurrentWidget(Find<QWidget>("TabSheet2"));
    ASSERT_TRUE(button->isVisibleTo(form));
    QTest::mouseClick(button, Qt::LeftButton);

    EXPECT_EQ(static_cast<int>(EventsStartingWith({"save question: "}).size()),
              c.sourceEdited ? 1 : 0);
    if (c.answer == platform::SaveAnswer::kSave) {
      EXPECT_EQ(ReadFile("template.txt"), "%TAG%\nedited\n");
    }
    // Cancelling the question about the template keeps the tagline file's name as well: the two
    // examples are taken together or not at all.
    EXPECT_EQ(settings.Tagfile, c.used ? config + "/taglines.txt" : Path("mine.txt"));
    EXPECT_EQ(settings.Source, c.used ? config + "/signature.txt" : Path("template.txt"));
    // A pick needs all three names, and the examples bring two of them.
    const bool picked = c.used && c.destinationChosen;
    EXPECT_EQ(Exists("dest.txt"), picked);
    const std::string status = Find<QLabel>("LastTagline")->text().toStdString();
    if (picked) {
      // The tagline takes the place of %TAG% in the installed template "-- \n%TAG%\n".
      EXPECT_EQ(ReadFile("dest.txt"), "-- \nInstalled one\n");
      EXPECT_EQ(status, "Installed one");
    } else if (c.used) {
      EXPECT_EQ(status, std::string(kFilesNotDefined) + " Not chosen yet: \"Destination file\".");
      EXPECT_EQ(Tabs()->currentWidget(), Find<QWidget>("TabSheet2"));
      EXPECT_EQ(form->focusWidget(), Find<QWidget>("Button3"));
    }
    DestroyWindows();
  }
}

// Without a tray the window says so once, below its pages, and what that means; the note
// goes when a tray appears and the icon is made on it.
TEST_F(StartupTest, ANoteTellsThatNoTrayRunsUntilOneAppears) {
  using Host = platform::NotificationArea::Host;
  struct Case {
    const char* name;
    Host atStart;
    Host later;
  };
  // The third case moves from one kind of tray to another, and the note must stay away throughout.
  const Case cases[] = {
      {"XEmbed tray appears", Host::None, Host::Embedding},
      {"StatusNotifierItem host appears", Host::None, Host::MenuDrawing},
      {"a tray from the start", Host::Embedding, Host::MenuDrawing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Started minimised, the program would be out of reach with neither an icon nor a window, so
    // without a tray the window shows in spite of the setting.
    WriteIni({"Time=5", "OneInstance=0", "StartMinimized=1"});
    fake.notificationArea.host = c.atStart;
    StartUp();
    auto* note = Find<QLabel>("NoTrayNote");
    EXPECT_EQ(note->isVisibleTo(form), c.atStart == Host::None);
    EXPECT_EQ(form->isVisible(), c.atStart == Host::None) << "without a tray the window shows";
    fake.notificationArea.host = c.later;
    // The fake does not notice the new host by itself; the signal is what tells the program to
    // look again.
    emit fake.notificationArea.hostChanged();
    EXPECT_FALSE(note->isVisibleTo(form));
    DestroyWindows();
  }
}

}  // namespace
}  // namespace quillop::testing
