/*
 * Drives TrayIcon against a fake platform: tests set its properties or emit signals from the fake
 * notification area, then read the recorded calls and the event log. Entering the tray sends Show,
 * changes made while there send Update, and leaving it sends Hide. An add with an empty tip also
 * leaves a refresh in Qt's event queue, which runs only when a test drains posted events. In the
 * designing state ShowDesigning, not Active, decides whether the icon is in the tray.
 */
#include "components/tray_icon.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>
#include <memory>
#include <string>
#include <vector>

#include "fakes/fake_platform.h"

namespace quillop {
namespace {

using fakes::FakePlatform;
using Op = fakes::FakeNotificationArea::Op;

// One flat colour lets a test recognise the picture from a single pixel. It must not be called
// before main has created the QGuiApplication.
QIcon SolidIcon(Qt::GlobalColor color) {
  QPixmap pixmap(32, 32);
  pixmap.fill(color);
  return QIcon(pixmap);
}

// Asks for the size SolidIcon draws and reads one pixel. A null icon has no pixel to read, so
// tests of empty pictures use isNull() instead.
QColor ColourOf(const QIcon& icon) { return icon.pixmap(32, 32).toImage().pixelColor(5, 5); }

// Repeats whole strings, so multi-byte characters can be counted: a two-byte character repeated 62
// times is 62 characters in 124 bytes. Zero gives an empty string.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Keeps only the order of the calls, so a test compares the entire sequence and an unexpected
// extra call fails it. It takes the area as a parameter because some tests use a platform of their
// own.
std::vector<Op> OpsOf(const fakes::FakeNotificationArea& area) {
  std::vector<Op> ops;
  for (const auto& call : area.calls) ops.push_back(call.op);
  return ops;
}

// Runs what the event loop has pending for the icon: the deferred refresh.
void RunPending() { QCoreApplication::sendPostedEvents(); }

class TrayIconTest : public testing::Test {
 protected:
  std::vector<Op> Ops() const { return OpsOf(fake.notificationArea); }
  // Needs at least one recorded call; the tests assert the operations first where that is in
  // doubt.
  const fakes::FakeNotificationArea::Call& LastCall() const {
    return fake.notificationArea.calls.back();
  }

  FakePlatform fake;
  // Declared after the platform and so destroyed before it, because the destructor may still send
  // Hide. The pointer lets a test destroy the component early and then look at what the area
  // received.
  std::unique_ptr<TrayIcon> tray = std::make_unique<TrayIcon>(fake.platform);
};

TEST_F(TrayIconTest, CreationSendsNothing) {
  // Draining the queue first also catches a refresh posted by the constructor.
  RunPending();
  EXPECT_TRUE(fake.notificationArea.calls.empty());
  EXPECT_FALSE(tray->Active());
  EXPECT_FALSE(tray->ShowDesigning());
  EXPECT_TRUE(tray->Icon().isNull());
  EXPECT_TRUE(tray->ToolTip().empty());
}

TEST_F(TrayIconTest, AddShowsThePictureAndTheTip) {
  const QIcon red = SolidIcon(Qt::red);
  tray->SetIcon(&red);
  tray->SetToolTip("Hello");
  tray->SetActive(true);
  // The assertion ends the test if nothing was sent, before LastCall() would read an empty list.
  ASSERT_EQ(Ops(), std::vector<Op>{Op::Show});
  EXPECT_EQ(LastCall().tip, "Hello");
  EXPECT_EQ(ColourOf(LastCall().picture), QColor(Qt::red));
}

TEST_F(TrayIconTest, ActiveWritesShowOrHideOnlyOnChange) {
  struct Case {
    const char* name;
    std::vector<bool> writes;
    std::vector<Op> ops;
  };
  const Case cases[] = {
      {"true twice", {true, true}, {Op::Show}},
      {"false while false", {false}, {}},
      {"on and off", {true, false}, {Op::Show, Op::Hide}},
      {"off twice", {true, false, false}, {Op::Show, Op::Hide}},
      {"on again", {true, false, true}, {Op::Show, Op::Hide, Op::Show}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A platform for each row keeps the call lists apart; the fixture's own tray stays silent on
    // its own one.
    FakePlatform local;
    TrayIcon icon(local.platform);
    // With a tip set, no add in these rows leaves a refresh pending.
    icon.SetToolTip("tip");
    for (bool v : c.writes) icon.SetActive(v);
    EXPECT_EQ(OpsOf(local.notificationArea), c.ops);
    EXPECT_EQ(icon.Active(), c.writes.back());
  }
}

// The tip is looked at when the icon is added. With an empty one Show goes out at once and Update
// follows from the event loop; with "ready" there is only the Show.
TEST_F(TrayIconTest, RefreshFollowsOnlyAnAddWithAnEmptyTip) {
  struct Case {
    const char* name;
    std::string tip;
    std::vector<Op> ops;  // after the event loop ran
  };
  const Case cases[] = {
      {"empty tip", "", {Op::Show, Op::Update}},
      {"tip set before", "ready", {Op::Show}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform local;
    TrayIcon icon(local.platform);
    icon.SetToolTip(c.tip);
    icon.SetActive(true);
    EXPECT_EQ(OpsOf(local.notificationArea), std::vector<Op>{Op::Show}) << "not before the loop";
    RunPending();
    EXPECT_EQ(OpsOf(local.notificationArea), c.ops);
    // The tip is still empty after the first refresh, so a component that judged by the tip alone
    // would post another one here.
    RunPending();
    EXPECT_EQ(OpsOf(local.notificationArea), c.ops) << "the refresh does not repeat itself";
  }
}

TEST_F(TrayIconTest, RefreshSendsThePictureLoadedAfterTheAdd) {
  // As a form stream does: Active first, then the picture straight into the owned icon.
  tray->SetActive(true);
  EXPECT_TRUE(LastCall().picture.isNull());
  // This writes straight into the owned icon, so the component does not learn of the change;
  // SetIcon would have sent an Update at once. Only the pending refresh brings the picture to the
  // tray.
  tray->IconObject() = SolidIcon(Qt::blue);
  EXPECT_EQ(fake.notificationArea.calls.size(), 1u) << "loading the picture sends nothing";

  RunPending();
  ASSERT_EQ(Ops(), (std::vector<Op>{Op::Show, Op::Update}));
  EXPECT_EQ(ColourOf(LastCall().picture), QColor(Qt::blue));
  EXPECT_EQ(LastCall().tip, "");
}

// A tip that arrives before the refresh does not cancel it: the first Update comes from
// SetToolTip, the second from the refresh, which sends the stored tip again.
TEST_F(TrayIconTest, RefreshStillRunsAfterAnEarlierTip) {
  tray->SetActive(true);
  tray->SetToolTip("** No tagfile selected yet **");
  RunPending();
  ASSERT_EQ(Ops(), (std::vector<Op>{Op::Show, Op::Update, Op::Update}));
  EXPECT_EQ(LastCall().tip, "** No tagfile selected yet **");
  EXPECT_EQ(tray->ToolTip(), "** No tagfile selected yet **");
}

TEST_F(TrayIconTest, ToolTipIsCutTo62CharactersAndTheTrayShowsThemAll) {
  const std::string e = "\xC3\xA9";              // é, two bytes
  const std::string euro = "\xE2\x82\xAC";       // €, three bytes
  const std::string smile = "\xF0\x9F\x98\x80";  // four bytes
  const std::string zhe = "\xD0\x96";            // Cyrillic Ж, two bytes
  struct Case {
    const char* name;
    std::string tip;
    std::string stored;
  };
  const std::string a61(61, 'a'), a62(62, 'a');
  // Valid UTF-8 is counted in characters: 70 Cyrillic letters keep 62, which is 124 bytes.
  // Anything else is counted in bytes: in the last row the lone \xE9 makes the whole string
  // invalid, so 62 bytes remain, the 61 letters and the first byte of é.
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
  };
  tray->SetActive(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.notificationArea.calls.clear();
    tray->SetToolTip(c.tip);
    EXPECT_EQ(tray->ToolTip(), c.stored);
    // The first row assigns the empty tip that is already stored and still expects an Update, so
    // tip writes are not filtered for changes as writes to Active are.
    ASSERT_EQ(Ops(), std::vector<Op>{Op::Update});
    EXPECT_EQ(LastCall().tip, c.stored) << "the tray shows every character kept";
    // Assigning the stored tip again (as the refresh does) never cuts it further.
    tray->SetToolTip(tray->ToolTip());
    EXPECT_EQ(tray->ToolTip(), c.stored);
  }
}

TEST_F(TrayIconTest, ChangesWhileInactiveAppearWithTheNextAdd) {
  const QIcon green = SolidIcon(Qt::green);
  tray->SetToolTip("waiting");
  tray->SetIcon(&green);
  EXPECT_TRUE(fake.notificationArea.calls.empty());

  tray->SetActive(true);
  ASSERT_EQ(Ops(), std::vector<Op>{Op::Show});
  EXPECT_EQ(LastCall().tip, "waiting");
  EXPECT_EQ(ColourOf(LastCall().picture), QColor(Qt::green));

  tray->SetActive(false);
  tray->SetToolTip("later");
  // The new tip is only stored, since the icon is out of the tray; the next Show carries it.
  EXPECT_EQ(Ops(), (std::vector<Op>{Op::Show, Op::Hide}));
  tray->SetActive(true);
  EXPECT_EQ(LastCall().tip, "later");
}

TEST_F(TrayIconTest, IconWriterCopiesAndIgnoresItsOwnObject) {
  tray->SetToolTip("x");
  tray->SetActive(true);
  fake.notificationArea.calls.clear();

  // Icon() refers to the owned icon itself, so the setter can recognise its address and leave
  // everything as it is, without an Update.
  tray->SetIcon(&tray->Icon());
  EXPECT_TRUE(fake.notificationArea.calls.empty());

  QIcon yellow = SolidIcon(Qt::yellow);
  tray->SetIcon(&yellow);
  yellow = SolidIcon(Qt::black);  // the component keeps its own copy
  EXPECT_EQ(ColourOf(tray->Icon()), QColor(Qt::yellow));
  EXPECT_EQ(Ops(), std::vector<Op>{Op::Update});

  // A null pointer and an empty icon mean the same: the owned picture is cleared and an Update
  // without a picture follows, but the icon stays in the tray.
  const QIcon empty;
  const QIcon* emptying[] = {nullptr, &empty};
  for (const QIcon* icon : emptying) {
    SCOPED_TRACE(icon ? "empty icon" : "no icon");
    // Restores a picture first, so that each pass really has something to clear.
    tray->SetIcon(&yellow);
    tray->SetIcon(icon);
    EXPECT_TRUE(tray->Icon().isNull());
    EXPECT_EQ(LastCall().op, Op::Update);
    EXPECT_TRUE(LastCall().picture.isNull());
  }
}

TEST_F(TrayIconTest, ActivityRaisesItsEvents) {
  using Host = platform::NotificationArea::Host;
  struct Case {
    const char* name;
    Host host;
    std::function<void(platform::NotificationArea&)> activity;
    std::vector<std::string> events;
  };
  // The area reports the plain activation before the double click, so a handler for single clicks
  // has already run when the double click arrives.
  const auto doubleClick = [](platform::NotificationArea& area) {
    emit area.primaryActivated();
    emit area.doubleClicked();
  };
  const auto contextRequest = [](platform::NotificationArea& area) {
    emit area.contextRequested({3, 4});
  };
  // The same signal means different things by host: primaryActivated raises OnClick on an
  // embedding host but OnDblClick on one that draws the menu. Context requests raise OnRightClick
  // with the signal's coordinates on both.
  const Case cases[] = {
      {"a double click as an XEmbed tray reports it",
       Host::Embedding,
       doubleClick,
       {"click", "double click"}},
      {"a context request on an XEmbed tray", Host::Embedding, contextRequest, {"right click 3,4"}},
      // A host that draws the menu has one kind of click (activate), the way to the program.
      {"an activation where the host draws the menu",
       Host::MenuDrawing,
       [](platform::NotificationArea& area) { emit area.primaryActivated(); },
       {"double click"}},
      {"two activations (the host's double click)",
       Host::MenuDrawing,
       [](platform::NotificationArea& area) {
         emit area.primaryActivated();
         emit area.primaryActivated();
       },
       {"double click", "double click"}},
      {"a context request where the host draws the menu",
       Host::MenuDrawing,
       contextRequest,
       {"right click 3,4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The host changes after the component was built, so its kind has to be looked up when a
    // signal arrives and not remembered from construction.
    fake.notificationArea.host = c.host;
    std::vector<std::string> events;
    // The handlers hold a reference to this pass's event list and are therefore assigned anew in
    // each pass.
    tray->OnClick = [&](TrayIcon& sender) {
      EXPECT_EQ(&sender, tray.get());
      events.push_back("click");
    };
    tray->OnDblClick = [&](TrayIcon& sender) {
      EXPECT_EQ(&sender, tray.get());
      events.push_back("double click");
    };
    tray->OnRightClick = [&](TrayIcon& sender, MouseButton button, ShiftState shift, int x, int y) {
      EXPECT_EQ(&sender, tray.get());
      EXPECT_EQ(button, MouseButton::Right);
      EXPECT_EQ(shift, ShiftState{});
      events.push_back("right click " + std::to_string(x) + "," + std::to_string(y));
    };
    c.activity(fake.notificationArea);
    EXPECT_EQ(events, c.events);
  }
  EXPECT_TRUE(fake.log.events.empty()) << "no menu: no message pass, nothing sent to the tray";
}

// Neither handlers nor a menu are assigned, so the component has to check for each before using
// it.
TEST_F(TrayIconTest, ActivityWithoutHandlersDoesNothing) {
  emit fake.notificationArea.primaryActivated();
  emit fake.notificationArea.doubleClicked();
  emit fake.notificationArea.contextRequested({1, 2});
  EXPECT_TRUE(fake.log.events.empty());
}

// The menu opens at the requested position only after waiting messages have run, and OnRightClick
// comes last, with the same coordinates, once the menu has closed.
TEST_F(TrayIconTest, RightClickWithMenuLetsPendingEventsRunThenFollowsTheClosedMenu) {
  fakes::FakePopupMenu menu(fake.log);
  tray->PopupMenu = &menu;
  tray->OnRightClick = [&](TrayIcon&, MouseButton, ShiftState, int x, int y) {
    fake.log.Add("right click " + std::to_string(x) + "," + std::to_string(y));
  };
  emit fake.notificationArea.contextRequested({640, 1010});
  EXPECT_EQ(fake.log.events, (std::vector<std::string>{"process messages", "popup 640,1010",
                                                       "popup closed", "right click 640,1010"}));
}

// Outside the designing state the write is dropped, not stored for later: the property stays false
// and destruction finds nothing to hide.
TEST_F(TrayIconTest, ShowDesigningIsIgnoredAtRunTime) {
  tray->SetShowDesigning(true);
  EXPECT_FALSE(tray->ShowDesigning());
  EXPECT_TRUE(fake.notificationArea.calls.empty());
  tray.reset();
  EXPECT_TRUE(fake.notificationArea.calls.empty());
}

TEST_F(TrayIconTest, InTheDesigningStateShowDesigningDecides) {
  // Has to precede SetActive, which would otherwise put the icon in the tray at once.
  tray->SetDesigning(true);
  tray->SetToolTip("x");
  tray->SetActive(true);
  EXPECT_TRUE(tray->Active());
  EXPECT_TRUE(fake.notificationArea.calls.empty()) << "Active is only recorded";

  tray->SetShowDesigning(true);
  // The repeated write changes nothing, so the list below has a single Show.
  tray->SetShowDesigning(true);
  EXPECT_TRUE(tray->ShowDesigning());
  tray->SetShowDesigning(false);
  EXPECT_EQ(Ops(), (std::vector<Op>{Op::Show, Op::Hide}));

  // Active is true, but in the designing state the icon is not in the tray: nothing to remove.
  fake.notificationArea.calls.clear();
  tray.reset();
  EXPECT_TRUE(fake.notificationArea.calls.empty());
}

// Active was never set here; the Hide follows from ShowDesigning having put the icon in the tray.
TEST_F(TrayIconTest, DesigningIconIsRemovedOnDestruction) {
  tray->SetDesigning(true);
  tray->SetShowDesigning(true);
  tray.reset();
  EXPECT_EQ(Ops(), (std::vector<Op>{Op::Show, Op::Hide}));
}

TEST_F(TrayIconTest, DestructionRemovesTheIconAndDropsThePendingRefresh) {
  tray->SetActive(true);
  tray.reset();
  ASSERT_EQ(Ops(), (std::vector<Op>{Op::Show, Op::Hide}));
  // The add had an empty tip, so a refresh was waiting. Draining the queue now would run it on a
  // destroyed component had it not been dropped.
  RunPending();
  EXPECT_EQ(Ops(), (std::vector<Op>{Op::Show, Op::Hide}));
}

// What counts is whether the icon is in the tray at destruction, not whether it ever was: the one
// Hide comes from SetActive(false).
TEST_F(TrayIconTest, DestructionOutsideTheTraySendsNothing) {
  tray->SetToolTip("x");
  tray->SetActive(true);
  tray->SetActive(false);
  tray.reset();
  EXPECT_EQ(Ops(), (std::vector<Op>{Op::Show, Op::Hide}));
}

// The notification area outlives the component, so its signals must no longer lead to the
// destroyed object.
TEST_F(TrayIconTest, ActivityAfterDestructionReachesNoHandler) {
  bool clicked = false;
  tray->OnDblClick = [&](TrayIcon&) { clicked = true; };
  tray.reset();
  emit fake.notificationArea.doubleClicked();
  EXPECT_FALSE(clicked);
}

}  // namespace
}  // namespace quillop
