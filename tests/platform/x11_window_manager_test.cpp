// Another copy asks the program forward under a window manager (openbox), as on a desktop.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/qt/local_copies.h"
#include "platform/qt/show_in_front.h"
#include "platform/x11/xcb_connection.h"
#include "x11_test_display.h"

namespace quillop::platform {
namespace {

using quillop::testing::WaitUntil;

// Handles Qt's events until ready() holds or the deadline passes.
bool ProcessUntil(const std::function<bool()>& ready) {
  // Qt's events are handled here on each poll; without that, the widget under test could not react
  // while the test waits.
  return WaitUntil([&] {
    QApplication::processEvents();
    return ready();
  });
}

// One window manager serves the whole suite, while each test has a connection of its own, c_,
// apart from Qt's. Windows made and messages sent through c_ therefore come from another client
// than the widget under test.
class UnderWindowManager : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { wm_ = std::make_unique<quillop::testing::WindowManager>(); }
  static void TearDownTestSuite() { wm_.reset(); }

  void SetUp() override {
    ASSERT_TRUE(wm_->Running()) << "openbox did not start";
    ASSERT_TRUE(c_.Ok());
    // The atoms are taken by position, so the indexes below must follow the order of the names.
    const auto atoms =
        xcb::InternAtoms(c_.get(), {"_NET_ACTIVE_WINDOW", "WM_CHANGE_STATE", "WM_STATE"});
    activeWindow_ = atoms[0];
    changeState_ = atoms[1];
    wmState_ = atoms[2];
  }

  // A managed top-level window of another client, once the window manager has framed it.
  xcb_window_t MakeShown(std::string_view wmClass = std::string_view("other\0Other", 11),
                         std::string_view title = {}) {
    const xcb_window_t w = xcb_generate_id(c_.get());
    xcb_create_window(c_.get(), XCB_COPY_FROM_PARENT, w, c_.Root(), 10, 10, 100, 80, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    // The size is passed along because WM_CLASS has a NUL inside. The default is 11 bytes:
    // "other", a NUL, "Other".
    xcb_change_property(c_.get(), XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(wmClass.size()), wmClass.data());
    xcb_change_property(c_.get(), XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(title.size()), title.data());
    xcb_map_window(c_.get(), w);
    xcb_flush(c_.get());
    // A window manager puts WM_STATE on the windows it manages, so its presence shows that this
    // one has been taken over. The flush above is needed first, or the requests could stay in the
    // client's buffer while this waits.
    EXPECT_TRUE(WaitUntil([&] { return xcb::ReadProperty(c_.get(), w, wmState_, 4).has_value(); }))
        << "not managed";
    return w;
  }

  // The first item of WM_STATE is the state, and 3 is ICCCM's IconicState. A window without the
  // property counts as not iconic.
  bool Iconic(xcb_window_t w) {
    const auto p = xcb::ReadProperty(c_.get(), w, wmState_, 4);
    const auto items = p ? xcb::Cardinals(*p) : std::vector<std::uint32_t>{};
    return !items.empty() && items[0] == 3;
  }

  // Reads the active window that the window manager publishes on the root; XCB_WINDOW_NONE when
  // the property is missing or empty.
  xcb_window_t Active() {
    const auto p = xcb::ReadProperty(c_.get(), c_.Root(), activeWindow_, 4);
    const auto items = p ? xcb::Cardinals(*p) : std::vector<std::uint32_t>{};
    return items.empty() ? xcb_window_t{XCB_WINDOW_NONE} : items[0];
  }

  // Asks the window manager to iconify w, as its owner would.
  void Iconify(xcb_window_t w) {
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = w;
    m.type = changeState_;
    m.data.data32[0] = 3;
    // ICCCM has this message sent to the root with both substructure masks, which is how it
    // reaches the window manager instead of the window's owner.
    xcb_send_event(c_.get(), 0, c_.Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&m));
    xcb_flush(c_.get());
  }

  static std::unique_ptr<quillop::testing::WindowManager> wm_;
  xcb::Connection c_;
  xcb_atom_t activeWindow_ = XCB_ATOM_NONE;
  xcb_atom_t changeState_ = XCB_ATOM_NONE;
  xcb_atom_t wmState_ = XCB_ATOM_NONE;
};

std::unique_ptr<quillop::testing::WindowManager> UnderWindowManager::wm_;

// The whole way: another copy asks over the copies' socket, and the owner's handler shows,
// restores and activates its main window, whatever state it was left in.
TEST_F(UnderWindowManager, OwnerActivatesItsMainWindowOnRequest) {
  enum class State { kNeverShown, kMinimised, kBehindAnother };
  const struct {
    const char* name;
    State state;
  } cases[] = {{"never shown (started minimised to the tray)", State::kNeverShown},
               {"minimised", State::kMinimised},
               {"behind another program's window", State::kBehindAnother}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder for each case, so the count of copies starts again at one.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QWidget main;
    main.setWindowTitle("Main");
    main.resize(200, 100);
    // The handler holds main by reference; main is declared first and so outlives owner.
    LocalCopies owner(folder.path().toStdString(), [&] { ShowInFront(main); });
    ASSERT_EQ(owner.Join().size(), 1u);
    // winId() makes the native window if there is none. In the never-shown case it is first called
    // in the final wait, after isVisible() holds, so the test itself does not create the window
    // early.
    const auto id = [&] { return static_cast<xcb_window_t>(main.winId()); };
    if (c.state != State::kNeverShown) {
      main.show();
      ASSERT_TRUE(
          ProcessUntil([&] { return xcb::ReadProperty(c_.get(), id(), wmState_, 4).has_value(); }));
    }
    if (c.state == State::kMinimised) {
      Iconify(id());
      // The request is only a message, so the case is not set up until the window manager has
      // marked the window iconic.
      ASSERT_TRUE(ProcessUntil([&] { return Iconic(id()); }));
    }
    // Another program's window has the focus.
    const auto other = MakeShown();
    xcb_set_input_focus(c_.get(), XCB_INPUT_FOCUS_POINTER_ROOT, other, XCB_CURRENT_TIME);
    xcb_flush(c_.get());

    // This copy only asks, so it has no handler of its own.
    LocalCopies second(folder.path().toStdString(), nullptr);
    const std::vector<ProgramCopy> copies = second.Join();
    ASSERT_EQ(copies.size(), 2u);
    // The request goes out after leaving, with the id taken from the list before.
    second.Leave();
    second.BringForward(copies[0].id);

    // All three must hold at the same moment: shown, not iconic and active. Being visible to Qt is
    // not enough, since a minimised widget also counts as visible.
    EXPECT_TRUE(ProcessUntil([&] { return main.isVisible() && !Iconic(id()) && Active() == id(); }))
        << "active window: " << Active();
    // Removed so that the next case starts without it.
    xcb_destroy_window(c_.get(), other);
    xcb_flush(c_.get());
  }
}

}  // namespace
}  // namespace quillop::platform
