/*
 * Drives TTrayIcon against a fake notification area and fake message windows. The component owns a
 * window, names it in the records it sends, and receives the shell's mouse activity there as
 * WM_TRAYNOTIFY. Add, Modify and Delete records are kept for inspection as they are sent. An add
 * with an empty tip also queues WM_TRAYREFRESH, which takes effect when a test pumps the queue. In
 * the designing state ShowDesigning, not Active, decides whether the icon is in the tray.
 */
#include "components/TrayIcon.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fakes/fake_platform.h"

namespace quillop {
namespace {

using fakes::FakePlatform;
using platform::NotifyIconData;
using platform::NotifyOp;

// A flat fill makes any one pixel enough to tell which picture was shown. QPixmap needs the
// QGuiApplication, so call this from tests and not from static initialisers.
QIcon SolidIcon(Qt::GlobalColor color) {
  QPixmap pixmap(32, 32);
  pixmap.fill(color);
  return QIcon(pixmap);
}

// Reads up to the first zero byte and so relies on the field being terminated; the tooltip test
// checks the last byte for that.
std::string Tip(const NotifyIconData& data) { return std::string(data.szTip.data()); }

// Counts copies, not bytes: a four-byte character repeated 20 times is 80 bytes, more than the tip
// field can take.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The platform is declared before the component and so outlives it, as the destructor may still
// send Delete and gives its window back.
class TrayIconTest : public testing::Test {
 protected:
  std::vector<NotifyOp> Ops() const {
    std::vector<NotifyOp> ops;
    for (const auto& call : fake.notificationArea.calls) ops.push_back(call.op);
    return ops;
  }
  // Refers into the recorded list, so at least one call must exist, and the result should not be
  // used after further calls are recorded or the list is cleared.
  const fakes::FakeNotificationArea::Call& LastCall() const {
    return fake.notificationArea.calls.back();
  }
  // Delivers a notification as the shell would, with the mouse message in lParam. Send runs the
  // component's handler before it returns, so events can be checked straight afterwards, without
  // pumping.
  std::intptr_t Notify(std::intptr_t mouseMessage, std::uintptr_t wParam = 0) {
    return fake.messageWindows.Send(tray->WindowHandle(), WM_TRAYNOTIFY, wParam, mouseMessage);
  }

  FakePlatform fake;
  std::unique_ptr<TTrayIcon> tray = std::make_unique<TTrayIcon>(fake.platform);
};

TEST_F(TrayIconTest, CreationAllocatesWindowAndSendsNothing) {
  // The window exists from creation, before any add, because the first record already has to name
  // it.
  EXPECT_TRUE(fake.messageWindows.Allocated(tray->WindowHandle()));
  EXPECT_TRUE(fake.notificationArea.calls.empty());
  EXPECT_EQ(fake.messageWindows.Queued(), 0u);
  EXPECT_FALSE(tray->Active());
  EXPECT_FALSE(tray->ShowDesigning());
  EXPECT_TRUE(tray->Icon().isNull());
  EXPECT_TRUE(tray->ToolTip().empty());
}

TEST_F(TrayIconTest, AddSendsTheFullRecord) {
  tray->SetToolTip("Hello");
  tray->SetActive(true);
  ASSERT_EQ(Ops(), std::vector<NotifyOp>{NotifyOp::Add});
  const NotifyIconData& data = LastCall().data;
  // The size of the classic 32-bit Windows record: six four-byte fields make 24, and the 64-byte
  // tip brings it to 88.
  EXPECT_EQ(data.cbSize, 88u);
  EXPECT_EQ(data.hWnd, tray->WindowHandle());
  EXPECT_NE(data.hWnd, 0u);
  EXPECT_EQ(data.uID, 0u);
  // The message, icon and tip bits, 1 + 2 + 4. The icon bit is set even though the handle below is
  // zero, so the shell is told of the missing picture too.
  EXPECT_EQ(data.uFlags, 7u);
  EXPECT_EQ(data.uCallbackMessage, 0x0401u);
  EXPECT_EQ(data.hIcon, 0u) << "an empty icon has no handle";
  EXPECT_EQ(Tip(data), "Hello");
}

TEST_F(TrayIconTest, IconHandleIsTheOwnedIconWhileItHoldsAPicture) {
  tray->SetToolTip("x");
  tray->SetActive(true);
  const QIcon red = SolidIcon(Qt::red);
  tray->SetIcon(&red);
  // The handle is the address of the component's own QIcon, not of the caller's red icon. It can
  // be read back below only because the component is still alive and its icon unchanged.
  const auto expected = reinterpret_cast<platform::IconHandle>(&tray->Icon());
  EXPECT_EQ(LastCall().data.hIcon, expected);
  // The shell reads the picture through the handle while the call lasts.
  const auto* shown = reinterpret_cast<const QIcon*>(LastCall().data.hIcon);
  EXPECT_EQ(shown->pixmap(32, 32).toImage().pixelColor(5, 5), QColor(Qt::red));
}

TEST_F(TrayIconTest, ActiveWritesSendAddOrDeleteOnlyOnChange) {
  struct Case {
    const char* name;
    std::vector<bool> writes;
    std::vector<NotifyOp> ops;
  };
  const Case cases[] = {
      {"true twice", {true, true}, {NotifyOp::Add}},
      {"false while false", {false}, {}},
      {"on and off", {true, false}, {NotifyOp::Add, NotifyOp::Delete}},
      {"off twice", {true, false, false}, {NotifyOp::Add, NotifyOp::Delete}},
      {"on again", {true, false, true}, {NotifyOp::Add, NotifyOp::Delete, NotifyOp::Add}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform local;
    TTrayIcon icon(local.platform);
    // A tip keeps refresh messages out of these rows, leaving only what the writes to Active send.
    icon.SetToolTip("tip");
    for (bool v : c.writes) icon.SetActive(v);
    std::vector<NotifyOp> ops;
    for (const auto& call : local.notificationArea.calls) ops.push_back(call.op);
    EXPECT_EQ(ops, c.ops);
    EXPECT_EQ(icon.Active(), c.writes.back());
  }
}

TEST_F(TrayIconTest, RefreshIsPostedOnlyWhenTheTipIsEmpty) {
  tray->SetActive(true);
  // The add itself went out at once; the refresh only waits in the queue until it is pumped.
  EXPECT_EQ(fake.messageWindows.Queued(), 1u);
  EXPECT_EQ(fake.log.events.back(), "post " + std::to_string(WM_TRAYREFRESH));

  // A second platform has its own queue, so the refresh already waiting in the first one does not
  // disturb the count.
  FakePlatform other;
  TTrayIcon withTip(other.platform);
  withTip.SetToolTip("ready");
  withTip.SetActive(true);
  EXPECT_EQ(other.messageWindows.Queued(), 0u);
}

TEST_F(TrayIconTest, RefreshSendsThePictureLoadedAfterTheAdd) {
  // As a form stream does: Active first, then the picture straight into the owned icon.
  tray->SetActive(true);
  EXPECT_EQ(LastCall().data.hIcon, 0u);
  // Assigning through the reference bypasses SetIcon, so no Modify is sent and the shell still has
  // the zero handle from the add.
  tray->IconObject() = SolidIcon(Qt::blue);
  EXPECT_EQ(fake.notificationArea.calls.size(), 1u) << "loading the picture sends nothing";

  // The one message handled is the refresh, which sends the picture although the tip is still
  // empty.
  EXPECT_EQ(fake.messageWindows.Pump(), 1);
  ASSERT_EQ(Ops(), (std::vector<NotifyOp>{NotifyOp::Add, NotifyOp::Modify}));
  EXPECT_EQ(LastCall().data.hIcon, reinterpret_cast<platform::IconHandle>(&tray->Icon()));
  EXPECT_EQ(Tip(LastCall().data), "");
  EXPECT_EQ(fake.messageWindows.Queued(), 0u) << "the refresh does not post itself again";
}

// The refresh queued by the add is not withdrawn when a tip arrives. The first Modify is from
// SetToolTip, the second from the refresh, which repeats the stored tip and does not blank it.
TEST_F(TrayIconTest, RefreshStillRunsAfterAnEarlierTip) {
  tray->SetActive(true);
  tray->SetToolTip("** No tagfile selected yet **");
  fake.messageWindows.Pump();
  ASSERT_EQ(Ops(), (std::vector<NotifyOp>{NotifyOp::Add, NotifyOp::Modify, NotifyOp::Modify}));
  EXPECT_EQ(Tip(LastCall().data), "** No tagfile selected yet **");
  EXPECT_EQ(tray->ToolTip(), "** No tagfile selected yet **");
}

// Two limits apply in turn: the property keeps 62 characters, then the record takes as many whole
// characters as fit in 63 bytes before the closing zero. Shortening for the record leaves the
// property as it was.
TEST_F(TrayIconTest, ToolTipIsCutTo62CharactersAndFitsTheTipField) {
  const std::string e = "\xC3\xA9";              // é, two bytes
  const std::string euro = "\xE2\x82\xAC";       // €, three bytes
  const std::string smile = "\xF0\x9F\x98\x80";  // four bytes
  struct Case {
    const char* name;
    std::string tip;
    std::string stored;
    // What the shell receives; shorter than the stored tip when its characters take more than 63
    // bytes.
    std::string field;
  };
  const std::string a61(61, 'a'), a62(62, 'a');
  // Of 62 two-byte characters the field takes 31, since a 32nd would need 64 bytes; of 20
  // four-byte ones it takes 15, in 60 bytes. 61 letters and a euro sign also make 64, so the euro
  // sign is left out whole. Invalid UTF-8 is counted in bytes, which is why the last row keeps
  // half of the é.
  const Case cases[] = {
      {"empty", "", "", ""},
      {"62 kept", a62, a62, a62},
      {"63 cut", a62 + "b", a62, a62},
      {"far too long", std::string(300, 'z'), std::string(62, 'z'), std::string(62, 'z')},
      {"62 characters in 63 bytes", a61 + e, a61 + e, a61 + e},
      {"a sequence is never split", a62 + euro, a62, a62},
      {"62 two-byte characters", Repeat(e, 62), Repeat(e, 62), Repeat(e, 31)},
      {"63 two-byte characters", Repeat(e, 63), Repeat(e, 62), Repeat(e, 31)},
      {"field takes whole characters", a61 + euro, a61 + euro, a61},
      {"four-byte characters", Repeat(smile, 20), Repeat(smile, 20), Repeat(smile, 15)},
      {"Windows-1252 bytes", std::string(70, '\xE9'), std::string(62, '\xE9'),
       std::string(62, '\xE9')},
      {"invalid UTF-8 counts bytes", a61 + e + "\xE9", a61 + "\xC3", a61 + "\xC3"},
  };
  tray->SetActive(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.notificationArea.calls.clear();
    tray->SetToolTip(c.tip);
    EXPECT_EQ(tray->ToolTip(), c.stored);
    // Holds for the first row as well, where the empty tip is already stored: writing a tip sends
    // a Modify whether or not it changed.
    ASSERT_EQ(Ops(), std::vector<NotifyOp>{NotifyOp::Modify});
    const NotifyIconData& data = LastCall().data;
    EXPECT_EQ(Tip(data), c.field);
    EXPECT_EQ(data.szTip.back(), '\0');
    // Everything behind the text has to be zero, so remains of a longer tip from an earlier row
    // would be found.
    for (std::size_t i = c.field.size(); i < data.szTip.size(); ++i) {
      ASSERT_EQ(data.szTip[i], '\0') << "byte " << i;
    }
    // The refresh assigns the tip again: a stored tip is never cut further.
    fake.messageWindows.Send(tray->WindowHandle(), WM_TRAYREFRESH, 0, 0);
    EXPECT_EQ(tray->ToolTip(), c.stored);
  }
}

TEST_F(TrayIconTest, ChangesWhileInactiveAppearWithTheNextAdd) {
  const QIcon green = SolidIcon(Qt::green);
  tray->SetToolTip("waiting");
  tray->SetIcon(&green);
  EXPECT_TRUE(fake.notificationArea.calls.empty());

  tray->SetActive(true);
  ASSERT_EQ(Ops(), std::vector<NotifyOp>{NotifyOp::Add});
  EXPECT_EQ(Tip(LastCall().data), "waiting");
  EXPECT_EQ(LastCall().data.hIcon, reinterpret_cast<platform::IconHandle>(&tray->Icon()));
  // The tip was there before the add, so there is nothing to refresh.
  EXPECT_EQ(fake.messageWindows.Queued(), 0u);

  tray->SetActive(false);
  tray->SetToolTip("later");
  // While the icon is out of the tray the tip is only stored; a Modify would concern an icon that
  // has been deleted.
  EXPECT_EQ(Ops(), (std::vector<NotifyOp>{NotifyOp::Add, NotifyOp::Delete}));
  tray->SetActive(true);
  EXPECT_EQ(Tip(LastCall().data), "later");
}

TEST_F(TrayIconTest, IconWriterCopiesAndIgnoresItsOwnObject) {
  tray->SetToolTip("x");
  tray->SetActive(true);
  fake.notificationArea.calls.clear();

  // The setter gets the address of the icon it already owns and returns without sending a record.
  tray->SetIcon(&tray->Icon());
  EXPECT_TRUE(fake.notificationArea.calls.empty());

  QIcon yellow = SolidIcon(Qt::yellow);
  tray->SetIcon(&yellow);
  yellow = SolidIcon(Qt::black);  // the component keeps its own copy
  EXPECT_EQ(tray->Icon().pixmap(32, 32).toImage().pixelColor(0, 0), QColor(Qt::yellow));
  EXPECT_EQ(Ops(), std::vector<NotifyOp>{NotifyOp::Modify});

  // No icon and an empty icon are treated alike: the owned picture goes and a Modify with a zero
  // handle follows, while the icon keeps its place in the tray.
  const QIcon empty;
  const QIcon* emptying[] = {nullptr, &empty};
  for (const QIcon* icon : emptying) {
    SCOPED_TRACE(icon ? "empty icon" : "no icon");
    // Puts a picture back, so that the second pass does not start from an icon already empty.
    tray->SetIcon(&yellow);
    tray->SetIcon(icon);
    EXPECT_TRUE(tray->Icon().isNull());
    EXPECT_EQ(LastCall().op, NotifyOp::Modify);
    EXPECT_EQ(LastCall().data.hIcon, 0u);
  }
}

TEST_F(TrayIconTest, NotificationsRaiseTheirEvents) {
  struct Case {
    const char* name;
    std::vector<std::intptr_t> lParams;
    std::vector<std::string> events;
  };
  // OnClick follows the release of the left button (0x0202) and OnDblClick the double click
  // message (0x0203). A double click seen as release, double click, release thus raises click,
  // double click, click. Presses, moves and the other messages in the second row raise nothing.
  const Case cases[] = {
      {"double click as the shell reports it",
       {0x0202, 0x0203, 0x0202},
       {"click", "double click", "click"}},
      {"mouse move, presses, middle button, right double click",
       {0x0200, 0x0201, 0x0204, 0x0206, 0x0207, 0x0208, 0x0209},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> events;
    tray->OnClick = [&](TTrayIcon& sender) {
      EXPECT_EQ(&sender, tray.get());
      events.push_back("click");
    };
    tray->OnDblClick = [&](TTrayIcon& sender) {
      EXPECT_EQ(&sender, tray.get());
      events.push_back("double click");
    };
    tray->OnRightClick = [&](TTrayIcon&, MouseButton, ShiftState, int, int) {
      events.push_back("right click");
    };
    // The 7 in wParam is not the uID of 0 that the records carry, yet the events are raised, so
    // the handler does not filter by it. The result is 0 for ignored mouse messages too.
    for (std::intptr_t lParam : c.lParams) EXPECT_EQ(Notify(lParam, 7), 0);
    EXPECT_EQ(events, c.events);
  }
  // The icon was never added, so notifications are handled whatever the state of Active and send
  // no record themselves.
  EXPECT_TRUE(fake.notificationArea.calls.empty());
}

TEST_F(TrayIconTest, NotificationsWithoutHandlersDoNothing) {
  // The releases of the left and right buttons and the double click, the three messages that have
  // a handler, each of which must be checked for before it is called.
  for (std::intptr_t lParam : {0x0202, 0x0203, 0x0205}) {
    SCOPED_TRACE(lParam);
    EXPECT_EQ(Notify(lParam), 0);
  }
  EXPECT_TRUE(fake.notificationArea.calls.empty());
}

TEST_F(TrayIconTest, RightClickWithoutMenuReportsTheCursor) {
  // The notification carries no position, so the component asks the application for the cursor.
  fake.app.cursor = {120, 340};
  std::vector<std::string> calls;
  tray->OnRightClick = [&](TTrayIcon& sender, MouseButton button, ShiftState shift, int x, int y) {
    EXPECT_EQ(&sender, tray.get());
    EXPECT_EQ(button, MouseButton::Right);
    EXPECT_EQ(shift, ShiftState{});
    calls.push_back(std::to_string(x) + "," + std::to_string(y));
  };
  Notify(0x0205);
  EXPECT_EQ(calls, std::vector<std::string>{"120,340"});
  EXPECT_TRUE(fake.log.events.empty()) << "no menu: no foreground switch, no message pass";
}

TEST_F(TrayIconTest, RightClickWithMenuFollowsTheClosedMenu) {
  fakes::FakePopupMenu menu(fake.log);
  // The cursor moves to 5,6 during the menu, yet OnRightClick reports 640,1010: the position is
  // read once, before the menu opens, and used for both.
  menu.onPopup = [&] { fake.app.cursor = {5, 6}; };  // the user moves while the menu is open
  fake.app.cursor = {640, 1010};
  tray->PopupMenu = &menu;
  tray->OnRightClick = [&](TTrayIcon&, MouseButton, ShiftState, int x, int y) {
    fake.log.Add("right click " + std::to_string(x) + "," + std::to_string(y));
  };
  Notify(0x0205);
  // The application comes to the foreground before the menu opens, because Windows otherwise
  // leaves a tray menu standing when the user clicks elsewhere. The handler runs only after the
  // menu has closed.
  EXPECT_EQ(fake.log.events,
            (std::vector<std::string>{"foreground application", "process messages",
                                      "popup 640,1010", "popup closed", "right click 640,1010"}));
}

TEST_F(TrayIconTest, OtherMessagesGoToTheDefaultHandling) {
  // A recognisable result, to show that the component passes on what the default handling returns.
  fake.messageWindows.defaultResult = 77;
  tray->SetToolTip("x");
  tray->SetActive(true);
  fake.notificationArea.calls.clear();
  bool clicked = false;
  tray->OnClick = [&](TTrayIcon&) { clicked = true; };
  // A plain mouse message, other private numbers, and the shell's restart broadcast: the
  // component does not add the icon again on its own.
  for (std::uint32_t msg : {0x0202u, 0x0400u, 0x0403u, 0x0010u, 0xC0F1u}) {
    SCOPED_TRACE(msg);
    fake.log.Clear();
    // The lParam would mean a click in a WM_TRAYNOTIFY message. Under other message numbers it
    // must not, so OnClick stays silent.
    EXPECT_EQ(fake.messageWindows.Send(tray->WindowHandle(), msg, 1, 0x0202), 77);
    EXPECT_EQ(fake.log.events, std::vector<std::string>{"default " + std::to_string(msg)});
  }
  EXPECT_FALSE(clicked);
  EXPECT_TRUE(fake.notificationArea.calls.empty());
  EXPECT_TRUE(tray->Active());
}

// With the area answering false, Active still becomes true and the next tip goes out as a Modify:
// the component neither repeats the Add nor falls back to inactive.
TEST_F(TrayIconTest, ShellRefusalsAreNotActedOn) {
  fake.notificationArea.result = false;
  tray->SetToolTip("x");
  tray->SetActive(true);
  EXPECT_TRUE(tray->Active());
  tray->SetToolTip("y");
  EXPECT_EQ(Ops(), (std::vector<NotifyOp>{NotifyOp::Add, NotifyOp::Modify}));
}

// The write is discarded at run time, so there is no Add now and no Delete at destruction.
TEST_F(TrayIconTest, ShowDesigningIsIgnoredAtRunTime) {
  tray->SetShowDesigning(true);
  EXPECT_FALSE(tray->ShowDesigning());
  EXPECT_TRUE(fake.notificationArea.calls.empty());
  tray.reset();
  EXPECT_TRUE(fake.notificationArea.calls.empty());
}

TEST_F(TrayIconTest, InTheDesigningStateShowDesigningDecides) {
  // Comes first, since Active written before it would add the icon immediately.
  tray->SetDesigning(true);
  tray->SetToolTip("x");
  tray->SetActive(true);
  EXPECT_TRUE(tray->Active());
  EXPECT_TRUE(fake.notificationArea.calls.empty()) << "Active is only recorded";

  tray->SetShowDesigning(true);
  // Writing the same value again sends no second Add.
  tray->SetShowDesigning(true);
  EXPECT_TRUE(tray->ShowDesigning());
  tray->SetShowDesigning(false);
  EXPECT_EQ(Ops(), (std::vector<NotifyOp>{NotifyOp::Add, NotifyOp::Delete}));

  // Active is true, but in the designing state the icon is not in the tray: nothing to remove.
  fake.notificationArea.calls.clear();
  tray.reset();
  EXPECT_TRUE(fake.notificationArea.calls.empty());
}

// Active stays false throughout; the Delete is owed because ShowDesigning added the icon.
TEST_F(TrayIconTest, DesigningIconIsRemovedOnDestruction) {
  tray->SetDesigning(true);
  tray->SetShowDesigning(true);
  tray.reset();
  EXPECT_EQ(Ops(), (std::vector<NotifyOp>{NotifyOp::Add, NotifyOp::Delete}));
}

TEST_F(TrayIconTest, DestructionRemovesTheIconAndDropsTheQueuedRefresh) {
  tray->SetActive(true);
  // Noted beforehand, as the component that knows its window is gone when the checks run.
  const platform::WindowHandle window = tray->WindowHandle();
  ASSERT_EQ(fake.messageWindows.Queued(), 1u);
  tray.reset();
  ASSERT_EQ(Ops(), (std::vector<NotifyOp>{NotifyOp::Add, NotifyOp::Delete}));
  // The shell finds an icon by its window and number together, so Delete has to repeat the pair
  // used in the Add.
  EXPECT_EQ(LastCall().data.hWnd, window);
  EXPECT_EQ(LastCall().data.uID, 0u);
  EXPECT_FALSE(fake.messageWindows.Allocated(window));
  // The waiting refresh went with the window; delivered now, it would reach a destroyed component.
  EXPECT_EQ(fake.messageWindows.Pump(), 0);
}

// The Delete already came from SetActive(false), so destruction sends no second one, but the
// window is given back all the same.
TEST_F(TrayIconTest, DestructionOutsideTheTraySendsNothing) {
  tray->SetToolTip("x");
  tray->SetActive(true);
  tray->SetActive(false);
  const platform::WindowHandle window = tray->WindowHandle();
  tray.reset();
  EXPECT_EQ(Ops(), (std::vector<NotifyOp>{NotifyOp::Add, NotifyOp::Delete}));
  EXPECT_FALSE(fake.messageWindows.Allocated(window));
}

}  // namespace
}  // namespace quillop
