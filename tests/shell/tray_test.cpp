// The tray on its own: the icon it keeps in the notification area, its tip, what each click
// and menu item asks for. Then the tray among the windows: its requests reaching the main
// window, and the icon leaving last at the end.

#include "shell/tray.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QListView>
#include <QMenu>
#include <QPixmap>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

#include "main_window_fixture.h"

namespace quillop::testing {
namespace {

using Op = fakes::FakeNotificationArea::Op;
using Host = platform::NotificationArea::Host;

// A picture of one colour can be recognised by a single pixel, which is how ColourOf tells which
// icon reached the tray.
QIcon SolidIcon(Qt::GlobalColor color) {
  QPixmap pixmap(32, 32);
  pixmap.fill(color);
  return QIcon(pixmap);
}

QColor ColourOf(const QIcon& icon) { return icon.pixmap(32, 32).toImage().pixelColor(5, 5); }

// Repeats a whole byte sequence, as multi-byte characters need; the std::string(n, c) constructor
// repeats a single byte only.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Runs what the event loop has pending for the tray: the deferred refresh.
void RunPending() { QCoreApplication::sendPostedEvents(); }

// Joins a Tray to a fake platform with no windows around it. The tray is a member with an
// initialiser, so it exists, and has already sent Show, before the constructor body connects its
// requests to the log.
class TrayTest : public ::testing::Test {
 protected:
  TrayTest() {
    const std::pair<void (Tray::*)(), const char*> requests[] = {
        {&Tray::showRequested, "show"},
        {&Tray::pickRequested, "pick"},
        {&Tray::manualPickRequested, "manual pick"},
        {&Tray::settingsRequested, "settings"},
        {&Tray::exitRequested, "exit"}};
    for (const auto& [signal, name] : requests) {
      // Each request becomes one log line, so a test can compare the requests and the platform's
      // own events in a single order. The name is copied into the closure because the table goes
      // away with the constructor.
      QObject::connect(tray.get(), signal,
                       [this, name = std::string(name)] { fake.log.Add("request " + name); });
    }
  }

  // Reduces the recorded calls to their kinds, so that a test can compare the exact sequence
  // without the pictures and tips.
  std::vector<Op> Ops() const {
    std::vector<Op> ops;
    for (const auto& call : fake.notificationArea.calls) ops.push_back(call.op);
    return ops;
  }
  // Needs at least one recorded call; the tests assert the list of operations first, so a missing
  // call stops them before back() runs on an empty list.
  const fakes::FakeNotificationArea::Call& LastCall() const {
    return fake.notificationArea.calls.back();
  }

  // Declared before the tray and so destroyed after it: the tray's destructor still calls the fake
  // to hide the icon and withdraw the menu.
  fakes::FakePlatform fake;
  std::unique_ptr<Tray> tray = std::make_unique<Tray>(fake.platform, SolidIcon(Qt::red));
};

TEST_F(TrayTest, IconShowsWithItsPictureAndIsSentAgainOnceTheLoopRuns) {
  ASSERT_EQ(Ops(), std::vector<Op>{Op::Show});
  EXPECT_EQ(ColourOf(LastCall().picture), QColor(Qt::red));
  EXPECT_EQ(LastCall().tip, "");
  EXPECT_EQ(fake.notificationArea.menu, &tray->Menu()) << "published for trays that draw menus";

  // The constructor only queues the second send. It goes out when posted events run, and the
  // second RunPending below shows that it was queued once.
  RunPending();
  ASSERT_EQ(Ops(), (std::vector<Op>{Op::Show, Op::Update}));
  EXPECT_EQ(ColourOf(LastCall().picture), QColor(Qt::red));
  RunPending();
  EXPECT_EQ(Ops(), (std::vector<Op>{Op::Show, Op::Update})) << "the refresh does not repeat";
}

TEST_F(TrayTest, RefreshSendsTheTipSetBeforeTheLoopRan) {
  tray->ShowStatus(kNoTagfileYet);
  RunPending();
  // Show comes from construction, the first Update from ShowStatus and the second from the queued
  // refresh. The refresh must carry the tip as it stands when it runs; one kept from construction
  // would wipe the new tip with an empty one.
  ASSERT_EQ(Ops(), (std::vector<Op>{Op::Show, Op::Update, Op::Update}));
  EXPECT_EQ(LastCall().tip, kNoTagfileYet);
  EXPECT_EQ(tray->ToolTip(), kNoTagfileYet);
}

TEST_F(TrayTest, TipShowsLineBreaksAndIsCutTo62Characters) {
  const std::string e = "\xC3\xA9";              // é, two bytes
  const std::string euro = "\xE2\x82\xAC";       // €, three bytes
  const std::string smile = "\xF0\x9F\x98\x80";  // four bytes
  const std::string zhe = "\xD0\x96";            // Cyrillic Ж, two bytes
  struct Case {
    const char* name;
    std::string text;
    std::string tip;
  };
  // 61 and 62 letters put the next character just inside and just past the limit.
  const std::string a61(61, 'a'), a62(62, 'a');
  // The limit counts characters while the text is valid UTF-8 and bytes otherwise. In "invalid
  // UTF-8 counts bytes" the final E9 makes the whole text invalid, so of its 64 bytes the first 62
  // stay: 61 letters and C3, without the A9 that belonged to it. The markers, in upper or lower
  // case, are replaced before the cut: 61 letters and one line break make 62, and the b falls
  // away.
  const Case cases[] = {
      {"empty", "", ""},
      {"62 kept", a62, a62},
      {"63 cut", a62 + "b", a62},
      {"far too long", std::string(300, 'z'), std::string(62, 'z')},
      {"62 characters in 63 bytes", a61 + e, a61 + e},
      {"a sequence is never split", a62 + euro, a62},
      {"62 two-byte characters", Repeat(e, 62), Repeat(e, 62)},
      {"70 Cyrillic letters", Repeat(zhe, 70), Repeat(zhe, 62)},
      {"three-byte characters", a61 + euro + euro, a61 + euro},
      {"four-byte characters", Repeat(smile, 70), Repeat(smile, 62)},
      {"Windows-1252 bytes", std::string(70, '\xE9'), std::string(62, '\xE9')},
      {"invalid UTF-8 counts bytes", a61 + e + "\xE9", a61 + "\xC3"},
      {"%LINE% is a line break", "one%LINE%two%line%three", "one\ntwo\nthree"},
      // The marker's six characters would push the end out; the break is one.
      {"the break counts once", a61 + "%LINE%b", a61 + "\n"},
      {"marker past the cut", a62 + "%LINE%", a62},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Also removes the Show from construction. The event loop does not run in this test, so the
    // queued refresh stays out of the list as well.
    fake.notificationArea.calls.clear();
    tray->ShowStatus(c.text);
    EXPECT_EQ(tray->ToolTip(), c.tip);
    // Exactly one Update for each status, even where the tip equals the one before, as in "63 cut"
    // after "62 kept".
    ASSERT_EQ(Ops(), std::vector<Op>{Op::Update});
    EXPECT_EQ(LastCall().tip, c.tip) << "the tray shows every character kept";
  }
}

TEST_F(TrayTest, ClicksAskForTheMainWindowByTheKindOfTray) {
  struct Case {
    const char* name;
    Host host;
    std::function<void(platform::NotificationArea&)> activity;
    std::vector<std::string> events;
  };
  const auto click = [](platform::NotificationArea& area) { emit area.primaryActivated(); };
  // A real double click reports its first click as an ordinary activation and then the double
  // click. On an embedding tray just one request may follow from the pair.
  const auto doubleClick = [](platform::NotificationArea& area) {
    emit area.primaryActivated();
    emit area.doubleClicked();
  };
  // The events must match exactly, so a request without the program coming to the front, or a
  // second request, fails the case. Where the host draws the menu, each activation counts by
  // itself.
  const Case cases[] = {
      {"a single click on an XEmbed tray does nothing", Host::Embedding, click, {}},
      {"a double click on an XEmbed tray",
       Host::Embedding,
       doubleClick,
       {"request show", "bring to front"}},
      // A host that draws the menu has one kind of click (activate), the way to the program.
      {"an activation where the host draws the menu",
       Host::MenuDrawing,
       click,
       {"request show", "bring to front"}},
      {"two activations (the host's double click)",
       Host::MenuDrawing,
       [](platform::NotificationArea& area) {
         emit area.primaryActivated();
         emit area.primaryActivated();
       },
       {"request show", "bring to front", "request show", "bring to front"}},
      {"a click with no tray", Host::None, click, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.log.Clear();
    // Set after the tray was made, so the tray has to look at the host at the time of the click
    // and not remember it.
    fake.notificationArea.host = c.host;
    c.activity(fake.notificationArea);
    EXPECT_EQ(fake.log.events, c.events);
  }
}

// The menu pops up where it was asked for, after what was pending ran, and a chosen item has
// asked for its command by the time the popup returns.
TEST_F(TrayTest, ContextRequestPopsTheMenuUpAtItsPosition) {
  // Gets the queued refresh out of the way before the popup is opened.
  RunPending();
  QPoint shownAt;
  // The emit below does not return until the menu closes, so whatever uses the menu has to be
  // queued beforehand and runs inside the menu's own event loop.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // Without an open popup there is nothing to press; the missing log lines then fail the test.
    if (!menu) return;
    fake.log.Add(menu == &tray->Menu() ? "menu open" : "another menu open");
    shownAt = menu->pos();
    // Return triggers the active item, so the item is made active first; the key press also closes
    // the menu and lets the emit return.
    menu->setActiveAction(menu->findChild<QAction*>(QStringLiteral("Settings1")));
    QTest::keyClick(menu, Qt::Key_Return);
  });
  fake.log.Clear();

  emit fake.notificationArea.contextRequested(QPoint(300, 200));
  fake.log.Add("popup returned");

  // "request settings" before "popup returned" is the point: the command must not be left queued
  // for after the popup.
  EXPECT_EQ(fake.log.events, (std::vector<std::string>{"process messages", "menu open",
                                                       "request settings", "popup returned"}));
  EXPECT_EQ(shownAt, QPoint(300, 200));
  EXPECT_FALSE(tray->Menu().isVisible());
}

TEST_F(TrayTest, MenuItemsAskForTheirCommandsInOrder) {
  struct Item {
    const char* name;
    const char* caption;  // nullptr: a separator line
    const char* request;
  };
  // The table is the full menu from top to bottom. A separator has neither caption nor request,
  // and the loop goes on to the next item after checking its name and kind.
  const Item items[] = {{"Quillop1", "Quillop automatic", "request pick"},
                        {"Quillopmanual1", "Quillop manual", "request manual pick"},
                        {"N3", nullptr, nullptr},
                        {"Restore1", "Restore main window", "request show"},
                        {"Settings1", "Settings", "request settings"},
                        {"N1", nullptr, nullptr},
                        {"Exit1", "Exit program", "request exit"}};
  EXPECT_EQ(tray->Menu().objectName().toStdString(), "RichtclickPopupMenu");
  const QList<QAction*> actions = tray->Menu().actions();
  // Has to be an assertion: the loop below indexes the actions by the size of the table and would
  // read past a shorter menu.
  ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(items)));
  for (std::size_t i = 0; i < std::size(items); ++i) {
    SCOPED_TRACE(items[i].name);
    QAction* a = actions[static_cast<qsizetype>(i)];
    EXPECT_EQ(a->objectName().toStdString(), items[i].name);
    EXPECT_EQ(a->isSeparator(), items[i].caption == nullptr);
    EXPECT_TRUE(a->shortcut().isEmpty());
    if (!items[i].caption) continue;
    EXPECT_EQ(a->text().toStdString(), items[i].caption);
    fake.log.Clear();
    a->trigger();
    // Holds for Settings1 and Exit1 too: an item asks for its own command only, and nothing comes
    // to the front as it does after a double click.
    EXPECT_EQ(fake.log.events, std::vector<std::string>{items[i].request})
        << "no other request, and nothing sent to the tray";
  }
}

TEST_F(TrayTest, DestructionRemovesTheIconAndDropsThePendingRefresh) {
  // Destroys the tray while its refresh is still queued. A refresh that outlived it would add an
  // Update after the Hide, or run on a deleted object.
  tray.reset();
  ASSERT_EQ(Ops(), (std::vector<Op>{Op::Show, Op::Hide}));
  EXPECT_EQ(fake.notificationArea.menu, nullptr) << "the published menu goes with the tray";
  RunPending();
  EXPECT_EQ(Ops(), (std::vector<Op>{Op::Show, Op::Hide}));

  fake.log.Clear();
  // The fake area outlives the tray and can still send signals; the tray's connections must have
  // ended with it.
  emit fake.notificationArea.doubleClicked();
  emit fake.notificationArea.contextRequested(QPoint(1, 2));
  EXPECT_TRUE(fake.log.events.empty()) << "no request and no popup after the tray is gone";
}

// Runs the tray together with the program's windows and settings. The log is cleared after
// start-up, but the calls to the notification area are kept, so a test can still count the Show
// made while starting.
class TrayRequestsTest : public ShellTest {
 protected:
  // Writes the settings file before it creates the windows, because they read it at start. The
  // options are taken by value, so adding the two fixed ones leaves the caller's list alone.
  void StartMinimized(std::vector<std::string> options = {}) {
    options.push_back("StartMinimized=1");
    options.push_back("OneInstance=0");
    WriteIni(options);
    CreateWindows();
    fake.log.Clear();
  }
  // Copies the matching calls, so the result stays valid when the tray makes further calls.
  std::vector<fakes::FakeNotificationArea::Call> Calls(Op op) const {
    std::vector<fakes::FakeNotificationArea::Call> out;
    for (const auto& c : fake.notificationArea.calls) {
      if (c.op == op) out.push_back(c);
    }
    return out;
  }
};

TEST_F(TrayRequestsTest, IconGoesIntoTheTrayOnceWithTheProgramsMenu) {
  StartMinimized();
  // Later changes of picture or tip have to go out as Update; a second Show would put the icon in
  // twice.
  EXPECT_EQ(Calls(Op::Show).size(), 1u);
  EXPECT_TRUE(Calls(Op::Hide).empty());
  ASSERT_NE(TrayMenu(), nullptr) << "published for trays that draw menus themselves";
  EXPECT_EQ(TrayMenu(), &tray->Menu());
}

TEST_F(TrayRequestsTest, MenuCommandsActOnTheMainWindow) {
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
  // Each case names a different starting tab from the one the command selects, or the same tab
  // where the command must leave it alone. The two manual cases differ only in the tagline file:
  // without one the tab changes but the window stays hidden.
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
    // Every case starts the program anew, so no tab, visibility or list carries over. The fake
    // application lives on, which is why its count is reset by hand.
    DestroyWindows();
    fake.app.terminateRequests = 0;
    // Start-up lists one tagline; a second one after it shows whether the command refilled.
    WriteFile("tags.txt", "one\r\n");
    StartMinimized(c.tagfileSet ? std::vector<std::string>{"Tagfile=" + Path("tags.txt")}
                                : std::vector<std::string>{});
    // Changes the file behind the running program. Two rows at the end mean that the command read
    // it again; one row would be the list from start-up.
    WriteFile("tags.txt", "one\r\ntwo\r\n");
    Tabs()->setCurrentWidget(Find<QWidget>(c.tabBefore));

    TrayItem(c.item)->trigger();

    EXPECT_EQ(Tabs()->currentWidget(), Find<QWidget>(c.tabAfter));
    EXPECT_EQ(form->isVisible(), c.shown);
    EXPECT_EQ(fake.app.terminateRequests, c.terminates);
    EXPECT_EQ(TaglineList()->model()->rowCount(), c.tagfileSet ? 2 : 0);
    if (!c.status.empty()) {
      EXPECT_EQ(tray->ToolTip(), c.status);
      // Compares the two messages themselves: if they had the same text, the check on the tip
      // could not tell which of them was shown.
      EXPECT_NE(c.status, kFilesNotDefined);
    }
  }
}

TEST_F(TrayRequestsTest, IconDoubleClickShowsTheMainWindowThenBringsTheProgramForward) {
  StartMinimized();
  emit fake.notificationArea.primaryActivated();
  EXPECT_FALSE(form->isVisible()) << "a single click does nothing";
  EXPECT_EQ(CountEvents("bring to front"), 0);

  // A tab that start-up does not leave in front, so a double click that also changed the tab would
  // be noticed.
  Tabs()->setCurrentWidget(Find<QWidget>("TabSheet5"));
  // The log has no entry of its own for a window being shown; this event filter adds "shown", so
  // its place among the other events can be compared.
  ShowRecorder shows(fake.log);
  form->installEventFilter(&shows);
  emit fake.notificationArea.doubleClicked();
  form->removeEventFilter(&shows);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(Tabs()->currentWidget(), Find<QWidget>("TabSheet5"));
  EXPECT_EQ(CountEvents("bring to front"), 1);
  EXPECT_LT(IndexOf("shown"), IndexOf("bring to front")) << "shown first, then brought forward";
  // Needed beside the order check: a negative index for an event that never came would also be
  // less than the other one.
  EXPECT_GE(IndexOf("shown"), 0);
}

// A tray that draws the menu itself (StatusNotifierItem) has no double click: its one click
// is the way to the program, and its menu is ours, published.
TEST_F(TrayRequestsTest, ActivationWhereTheHostDrawsTheMenuDoesWhatADoubleClickDoes) {
  StartMinimized();
  // Changed only after start-up; the click has to follow the host as it is now.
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
TEST_F(TrayRequestsTest, StartedMinimizedTheMainWindowShowsOnlyWhenThereIsNoTray) {
  const struct {
    Host host;
    bool shown;
  } cases[] = {{Host::None, true}, {Host::Embedding, false}, {Host::MenuDrawing, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.host));
    // The host must be in place before the windows are created, because the choice to show the
    // main window is made at start-up.
    DestroyWindows();
    fake.notificationArea.host = c.host;
    StartMinimized();
    EXPECT_EQ(form->isVisible(), c.shown);
    // The window being shown must not be taken for a change of the setting, or the next save would
    // turn StartMinimized off.
    EXPECT_TRUE(Find<QCheckBox>("StartMinimizedBox")->isChecked());
    EXPECT_TRUE(settings.StartMinimized);
    EXPECT_TRUE(fake.notificationArea.shown) << "the icon waits for a tray all the same";
  }
}

TEST_F(TrayRequestsTest, RightClickPopsTheMenuUpWhereItWasRequested) {
  StartMinimized();
  QPoint shownAt;
  bool found = false;
  // Runs inside the menu's own event loop: choose "Exit program" with the keyboard.
  QTimer::singleShot(0, [&] {
    // Telling "no popup" from "the wrong popup" matters here: found needs the program's own menu,
    // while the early return only avoids using a null pointer.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    found = menu && menu == TrayMenu();
    if (!menu) return;
    shownAt = menu->pos();
    menu->setActiveAction(TrayItem("Exit1"));
    QTest::keyClick(menu, Qt::Key_Return);
  });

  // Blocks until the menu closes. By then the queued step above has chosen the item, so the checks
  // need no further event loop.
  emit fake.notificationArea.contextRequested(QPoint(300, 200));

  EXPECT_TRUE(found);
  EXPECT_EQ(shownAt, QPoint(300, 200));
  EXPECT_FALSE(TrayMenu()->isVisible());
  EXPECT_EQ(fake.app.terminateRequests, 1) << "the chosen item ran before the popup returned";
}

TEST_F(TrayRequestsTest, TheEndSavesTheSettingsWithTheMainWindowsLastPosition) {
  StartMinimized({"Time=15"});
  // Neither the move nor the new Time is saved here. Both exist only in memory until the windows
  // go, so finding them in the file shows that the end itself saved them.
  form->move(123, 45);
  settings.Time = 30;

  DestroyWindows();

  const std::string ini = ReadFile("quillop.ini");
  EXPECT_NE(ini.find("XPos=123"), std::string::npos) << ini;
  EXPECT_NE(ini.find("YPos=45"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Time=30"), std::string::npos) << ini;
  ASSERT_FALSE(fake.notificationArea.calls.empty());
  // The save comes before the icon goes, so the last call recorded must be Hide and not a late
  // Update.
  EXPECT_EQ(fake.notificationArea.calls.back().op, Op::Hide) << "the icon leaves last";
  EXPECT_TRUE(fake.app.errors.empty());
}

TEST_F(TrayRequestsTest, FailedSaveIsShownWhileTheIconIsStillThereAndTheEndGoesOn) {
  StartMinimized();
  // A file where the settings folder should be: the save cannot make the folder.
  WriteFile("not-a-folder", "");
  // Redirected after start-up, so the program has loaded its settings normally and it is the save
  // at the end that fails.
  settings.IniFileName = Path("not-a-folder/quillop.ini");
  const std::string error =
      "error box: Unable to write to " + Path("not-a-folder/quillop.ini") + ".";
  // While the end's error box is open the icon still answers; the main window is gone then.
  bool mainWindowGone = false;
  // Taken while the windows still exist, because the error box opens halfway through their
  // destruction. The tray and its menu are still alive then, so the pointer stays good for the
  // callback.
  QMenu* const trayMenu = TrayMenu();
  const auto item = [trayMenu](const char* name) {
    return trayMenu->findChild<QAction*>(QLatin1String(name));
  };
  // Called from inside DestroyWindows() when the save fails. It plays a user who clicks everything
  // the tray offers while the box is open.
  fake.app.onErrorBox = [&] {
    // The list of top-level widgets is searched by name, which needs no pointer to the main window
    // that is being destroyed.
    const QWidgetList topLevel = QApplication::topLevelWidgets();
    mainWindowGone = std::none_of(topLevel.begin(), topLevel.end(), [](const QWidget* w) {
      return w->objectName() == QLatin1String("MainForm");
    });
    // These four items and the double click all ask for a window that no longer exists; they must
    // pass without effect and without a crash.
    for (const char* name : {"Quillop1", "Quillopmanual1", "Restore1", "Settings1"}) {
      SCOPED_TRACE(name);
      item(name)->trigger();
    }
    emit fake.notificationArea.doubleClicked();
    // Runs anything the clicks may have queued while the box is still open, so a late effect would
    // show in the count below.
    QCoreApplication::processEvents();
    EXPECT_EQ(fake.app.terminateRequests, 0);
    // Exit does not depend on the main window and is still passed on, once.
    item("Exit1")->trigger();
    EXPECT_EQ(fake.app.terminateRequests, 1);
  };

  DestroyWindows();

  EXPECT_TRUE(mainWindowGone);
  // Exactly one error: neither the clicks nor Exit may start a second save that fails as well.
  EXPECT_EQ(fake.app.errors, std::vector<std::string>{"Unable to write to " +
                                                      Path("not-a-folder/quillop.ini") + "."});
  // Keeps just the two kinds of event whose order matters and drops whatever else the end logs.
  const std::vector<std::string> order = EventsStartingWith({"error box", "tray hide"});
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], error);
  // Compares the beginning only, since the log line may go on after these words.
  EXPECT_EQ(order[1].rfind("tray hide", 0), 0u) << "the icon leaves after the box";
}

}  // namespace
}  // namespace quillop::testing
