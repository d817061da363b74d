// The tray window: its icon and menu, the menu's commands, the icon's double click, and the
// settings save when it is destroyed.

#include <QAction>
#include <QCheckBox>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "main_window_fixture.h"

namespace quillop::testing {
namespace {

using Op = fakes::FakeNotificationArea::Op;

// Drives the tray window through a fake notification area and checks the result in the windows, in
// the calls the fake received and in the shared event log. Apart from the picture test, which
// builds its own window, the tests begin with StartMinimized, so the main window is normally
// hidden and a later visible one is the effect of the command under test. Input arrives as signals
// emitted by the fake or as triggered menu actions. The last two tests make DestroyWindows the
// step under test, because the settings are saved and the icon is removed there.
class TrayWindowTest : public ShellTest {
 protected:
  // Writes the ini before creating the windows, since start-up reads it. The log is cleared last,
  // so that event counts and indexes cover only what the test does afterwards; the fake's list of
  // notification area calls is not cleared and still holds the Show from start-up.
  void StartMinimized(std::vector<std::string> options = {}) {
    options.push_back("StartMinimized=1");
    options.push_back("OneInstance=0");
    WriteIni(options);
    CreateWindows();
    fake.log.Clear();
  }
  // Returns copies in call order, so a result taken earlier does not change when the fake records
  // more calls.
  std::vector<fakes::FakeNotificationArea::Call> Calls(Op op) const {
    std::vector<fakes::FakeNotificationArea::Call> out;
    for (const auto& c : fake.notificationArea.calls) {
      if (c.op == op) out.push_back(c);
    }
    return out;
  }
};

TEST_F(TrayWindowTest, TrayWindowStaysOutOfViewAndItsIconIsInTheTray) {
  StartMinimized();
  EXPECT_FALSE(tray->isVisible());
  // Besides being hidden, the window is parked far to the left of the screen.
  EXPECT_EQ(tray->x(), -5000);
  EXPECT_EQ(tray->windowTitle().toStdString(), "TrayForm");
  EXPECT_TRUE(TheTrayIcon().Active());
  EXPECT_FALSE(TheTrayIcon().ShowDesigning());
  EXPECT_EQ(TheTrayIcon().PopupMenu != nullptr, true);
  EXPECT_TRUE(static_cast<bool>(TheTrayIcon().OnDblClick));
  EXPECT_FALSE(static_cast<bool>(TheTrayIcon().OnClick)) << "no single-click handler";
  EXPECT_FALSE(static_cast<bool>(TheTrayIcon().OnRightClick));
  EXPECT_EQ(Calls(Op::Show).size(), 1u);
  ASSERT_NE(TrayMenu(), nullptr) << "published for trays that draw menus themselves";
  EXPECT_EQ(TrayMenu()->objectName().toStdString(), "RichtclickPopupMenu");
}

// Builds a TrayWindow directly, without the main window, so the picture passed in is known and the
// calls can be followed from construction on. The expected order is Show with a null picture, then
// the icon set on the component, then one Update carrying it once posted events run.
TEST_F(TrayWindowTest, PictureIsLoadedAfterTheIconIsAddedAndSentWithTheRefresh) {
  QPixmap picture(32, 32);
  picture.fill(Qt::darkBlue);
  TrayWindow own(fake.platform, QIcon(picture));

  const auto adds = Calls(Op::Show);
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_TRUE(adds[0].picture.isNull()) << "added while the picture is not loaded yet";
  const auto* icon = own.findChild<TrayIcon*>(QStringLiteral("TrayIcon1"));
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->Icon().isNull());
  // The picture is already set on the component here, but nothing has been sent: the refresh waits
  // for the event loop.
  EXPECT_TRUE(Calls(Op::Update).empty());

  QCoreApplication::sendPostedEvents();  // the deferred refresh
  const auto modifies = Calls(Op::Update);
  ASSERT_EQ(modifies.size(), 1u);
  EXPECT_FALSE(modifies[0].picture.isNull());
}

TEST_F(TrayWindowTest, MenuHoldsItsItemsInOrder) {
  StartMinimized();
  struct Item {
    const char* name;
    const char* caption;  // nullptr: a separator line
  };
  const Item items[] = {{"Quillop1", "Quillop automatic"},
                        {"Quillopmanual1", "Quillop manual"},
                        {"N3", nullptr},
                        {"Restore1", "Restore main window"},
                        {"Settings1", "Settings"},
                        {"N1", nullptr},
                        {"Exit1", "Exit program"}};
  const QList<QAction*> actions = TrayMenu()->actions();
  // Must be an ASSERT, because the loop below indexes the actions by the positions in the table.
  ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(items)));
  for (std::size_t i = 0; i < std::size(items); ++i) {
    SCOPED_TRACE(items[i].name);
    QAction* a = actions[static_cast<qsizetype>(i)];
    EXPECT_EQ(a->objectName().toStdString(), items[i].name);
    EXPECT_EQ(a->isSeparator(), items[i].caption == nullptr);
    if (items[i].caption) {
      EXPECT_EQ(a->text().toStdString(), items[i].caption);
    }
    EXPECT_TRUE(a->shortcut().isEmpty());
  }
}

// Each case starts from fresh windows, selects tabBefore, triggers one menu item and compares the
// tab, visibility, exit requests and list length. Where a command should leave the tab alone,
// tabBefore and tabAfter are equal.
TEST_F(TrayWindowTest, MenuCommandsActOnTheMainWindow) {
  struct Case {
    const char* name;
    const char* item;
    bool tagfileSet;
    const char* tabBefore;
    const char* tabAfter;
    bool shown;
    int terminates;
    std::string status;  // "" : unchanged
  };
  const Case cases[] = {
      {"manual, no tagline file: only the tab", "Quillopmanual1", false, "TabSheet1", "TabSheet4",
       false, 0, ""},
      {"manual, tagline file: shown and listed", "Quillopmanual1", true, "TabSheet1", "TabSheet4",
       true, 0, ""},
      {"restore keeps the tab", "Restore1", false, "TabSheet3", "TabSheet3", true, 0, ""},
      {"settings ends on Settings", "Settings1", false, "TabSheet3", "TabSheet2", true, 0, ""},
      {"exit", "Exit1", false, "TabSheet1", "TabSheet1", false, 1, ""},
      {"automatic with names unset goes into the pick", "Quillop1", false, "TabSheet1", "TabSheet1",
       false, 0, kTaglinesNotOpened},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DestroyWindows();
    // The fake outlives the windows, so a count left by the exit case would otherwise carry over
    // into the next one.
    fake.app.terminateRequests = 0;
    // Start-up lists one tagline; a second one after it shows whether the command refilled.
    WriteFile("tags.txt", "one\r\n");
    StartMinimized(c.tagfileSet ? std::vector<std::string>{"Tagfile=" + Path("tags.txt")}
                                : std::vector<std::string>{});
    // With a tagline file, start-up read one line and the file now has two, so a row count of 2
    // proves that the command read it again; without a refill it would stay at 1. Cases without
    // the option expect 0.
    WriteFile("tags.txt", "one\r\ntwo\r\n");
    Tabs()->setCurrentWidget(Find<QWidget>(c.tabBefore));

    TrayItem(c.item)->trigger();

    EXPECT_EQ(Tabs()->currentWidget(), Find<QWidget>(c.tabAfter));
    EXPECT_EQ(form->isVisible(), c.shown);
    EXPECT_EQ(fake.app.terminateRequests, c.terminates);
    EXPECT_EQ(TaglineList()->model()->rowCount(), c.tagfileSet ? 2 : 0);
    if (!c.status.empty()) {
      EXPECT_EQ(TheTrayIcon().ToolTip(), c.status);
      // Guards the check above: if both messages had the same text, the tooltip could not tell
      // which of the two failures was reported.
      EXPECT_NE(c.status, kFilesNotDefined);
    }
  }
}

TEST_F(TrayWindowTest, IconDoubleClickShowsTheMainWindowThenBringsTheProgramForward) {
  StartMinimized();
  emit fake.notificationArea.primaryActivated();
  EXPECT_FALSE(form->isVisible()) << "a single click does nothing";
  EXPECT_EQ(CountEvents("bring to front"), 0);

  // A tab picked by the test, so that a double click which switched tabs would be noticed.
  Tabs()->setCurrentWidget(Find<QWidget>("TabSheet5"));
  ShowRecorder shows(fake.log);
  form->installEventFilter(&shows);
  emit fake.notificationArea.doubleClicked();
  form->removeEventFilter(&shows);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(Tabs()->currentWidget(), Find<QWidget>("TabSheet5"));
  EXPECT_EQ(CountEvents("bring to front"), 1);
  EXPECT_LT(IndexOf("shown"), IndexOf("bring to front")) << "shown first, then brought forward";
  // The order check would also pass if "shown" were missing and its index negative, so its
  // presence is checked separately.
  EXPECT_GE(IndexOf("shown"), 0);
}

// A tray that draws the menu itself (StatusNotifierItem) has no double click: its one click
// is the way to the program, and its menu is ours, published.
TEST_F(TrayWindowTest, ActivationWhereTheHostDrawsTheMenuDoesWhatADoubleClickDoes) {
  StartMinimized();
  // Set after the windows exist, so the choice between ignoring a single click and acting on it
  // has to follow the host at the time of the click.
  fake.notificationArea.host = platform::NotificationArea::Host::MenuDrawing;
  ASSERT_EQ(fake.notificationArea.menu, TrayMenu()) << "the host draws the program's menu";
  ShowRecorder shows(fake.log);
  form->installEventFilter(&shows);
  emit fake.notificationArea.primaryActivated();
  form->removeEventFilter(&shows);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(CountEvents("bring to front"), 1);
  EXPECT_LT(IndexOf("shown"), IndexOf("bring to front")) << "shown first, then brought forward";
  EXPECT_GE(IndexOf("shown"), 0);
}

// Started minimized with no tray at all, the program would run out of reach: the main window
// shows, and the setting itself stays as the user chose it.
TEST_F(TrayWindowTest, StartedMinimizedTheMainWindowShowsOnlyWhenThereIsNoTray) {
  using Host = platform::NotificationArea::Host;
  const struct {
    Host host;
    bool shown;
  } cases[] = {{Host::None, true}, {Host::Embedding, false}, {Host::MenuDrawing, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.host));
    DestroyWindows();
    // The host has to be in place before StartMinimized, because whether the main window shows is
    // settled while the windows are created.
    fake.notificationArea.host = c.host;
    StartMinimized();
    EXPECT_EQ(form->isVisible(), c.shown);
    EXPECT_TRUE(Find<QCheckBox>("StartMinimizedBox")->isChecked());
    EXPECT_TRUE(settings.StartMinimized);
    EXPECT_TRUE(TheTrayIcon().Active()) << "the icon waits for a tray all the same";
  }
}

TEST_F(TrayWindowTest, RightClickPopsTheMenuUpWhereItWasRequested) {
  StartMinimized();
  QPoint shownAt;
  bool found = false;
  // Runs inside the menu's own event loop: choose "Exit program" with the keyboard.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    found = menu && menu == TrayMenu();
    // With no popup open, found stays false and the test fails below instead of using a null
    // pointer.
    if (!menu) return;
    shownAt = menu->pos();
    menu->setActiveAction(TrayItem("Exit1"));
    QTest::keyClick(menu, Qt::Key_Return);
  });

  emit fake.notificationArea.contextRequested(QPoint(300, 200));

  EXPECT_TRUE(found);
  EXPECT_EQ(shownAt, QPoint(300, 200));
  EXPECT_FALSE(TrayMenu()->isVisible());
  EXPECT_EQ(fake.app.terminateRequests, 1) << "the chosen item ran before the popup returned";
}

TEST_F(TrayWindowTest, TheEndSavesTheSettingsWithTheMainWindowsLastPosition) {
  StartMinimized({"Time=15"});
  form->move(123, 45);
  // Differs from the 15 in the ini, so finding Time=30 in the file shows that the values in memory
  // were written at the end.
  settings.Time = 30;

  DestroyWindows();

  const std::string ini = ReadFile("quillop.ini");
  EXPECT_NE(ini.find("XPos=123"), std::string::npos) << ini;
  EXPECT_NE(ini.find("YPos=45"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Time=30"), std::string::npos) << ini;
  // Calling back() on an empty list is undefined, so the test stops here if nothing was recorded.
  ASSERT_FALSE(fake.notificationArea.calls.empty());
  EXPECT_EQ(fake.notificationArea.calls.back().op, Op::Hide) << "the icon leaves last";
  EXPECT_TRUE(fake.app.errors.empty());
}

TEST_F(TrayWindowTest, FailedSaveIsShownWhileTheIconIsStillThereAndTheEndGoesOn) {
  StartMinimized();
  // A file where the settings folder should be: the save cannot make the folder.
  WriteFile("not-a-folder", "");
  // Changed only after start-up, so loading used the normal ini and just the final save meets the
  // bad path.
  settings.IniFileName = Path("not-a-folder/quillop.ini");
  const std::string error =
      "error box: Unable to write to " + Path("not-a-folder/quillop.ini") + ".";
  // While the end's error box is open the icon still answers; the main window is gone then.
  bool mainWindowGone = false;
  // Fetched while the windows are still whole; the callback then finds the actions through this
  // pointer and not through the fixture's helpers, as the windows are being destroyed by then.
  QMenu* const trayMenu = TrayMenu();
  const auto item = [trayMenu](const char* name) {
    return trayMenu->findChild<QAction*>(QLatin1String(name));
  };
  // Runs in the middle of DestroyWindows, at the moment the error box would be open. The locals it
  // captures by reference are still alive, since that call is made from this test.
  fake.app.onErrorBox = [&] {
    const QWidgetList topLevel = QApplication::topLevelWidgets();
    // Searches by object name among the live top-level widgets, so the pointer to the destroyed
    // main window is never touched.
    mainWindowGone = std::none_of(topLevel.begin(), topLevel.end(), [](const QWidget* w) {
      return w->objectName() == QLatin1String("MainForm");
    });
    for (const char* name : {"Quillop1", "Quillopmanual1", "Restore1", "Settings1"}) {
      SCOPED_TRACE(name);
      item(name)->trigger();
    }
    emit fake.notificationArea.doubleClicked();
    // Lets anything the commands posted run while the box is still open, before the exit count is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(fake.app.terminateRequests, 0);
    item("Exit1")->trigger();
    EXPECT_EQ(fake.app.terminateRequests, 1);
  };

  DestroyWindows();

  EXPECT_TRUE(mainWindowGone);
  EXPECT_EQ(fake.app.errors, std::vector<std::string>{"Unable to write to " +
                                                      Path("not-a-folder/quillop.ini") + "."});
  // Exactly two entries means one box and one removal; a repeated error or a second hide would
  // fail the size check.
  const std::vector<std::string> order = EventsStartingWith({"error box", "tray hide"});
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], error);
  // rfind with position 0 matches only at the start, so this accepts any text after "tray hide".
  EXPECT_EQ(order[1].rfind("tray hide", 0), 0u) << "the icon leaves after the box";
}

}  // namespace
}  // namespace quillop::testing
