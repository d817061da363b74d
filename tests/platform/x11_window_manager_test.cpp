// Activation under a window manager (openbox), as on a desktop.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/x11/activation_filter.h"
#include "platform/x11/window_class.h"
#include "platform/x11/x11_windows.h"
#include "platform/x11/xcb_connection.h"
#include "x11_test_display.h"

namespace quillop::platform {
namespace {

using quillop::testing::WaitUntil;

class UnderWindowManager : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { wm_ = std::make_unique<quillop::testing::WindowManager>(); }
  static void TearDownTestSuite() { wm_.reset(); }

  void SetUp() override {
    ASSERT_TRUE(wm_->Running()) << "openbox did not start";
    ASSERT_TRUE(c_.Ok());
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
    xcb_change_property(c_.get(), XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(wmClass.size()), wmClass.data());
    xcb_change_property(c_.get(), XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(title.size()), title.data());
    xcb_map_window(c_.get(), w);
    xcb_flush(c_.get());
    EXPECT_TRUE(WaitUntil([&] { return xcb::ReadProperty(c_.get(), w, wmState_, 4).has_value(); }))
        << "not managed";
    return w;
  }

  bool Iconic(xcb_window_t w) {
    const auto p = xcb::ReadProperty(c_.get(), w, wmState_, 4);
    const auto items = p ? xcb::Cardinals(*p) : std::vector<std::uint32_t>{};
    return !items.empty() && items[0] == 3;
  }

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
  X11Windows windows_{0};  // another copy's, without an application window of its own
};

std::unique_ptr<quillop::testing::WindowManager> UnderWindowManager::wm_;

TEST_F(UnderWindowManager, BringingForwardActivatesAnotherProgramsWindow) {
  const auto first = MakeShown();
  const auto second = MakeShown();

  windows_.BringForward(first);
  EXPECT_TRUE(WaitUntil([&] { return Active() == first; }));
  windows_.BringForward(second);
  EXPECT_TRUE(WaitUntil([&] { return Active() == second; }));
}

TEST_F(UnderWindowManager, BringingForwardRestoresAMinimisedWindow) {
  const auto w = MakeShown();
  MakeShown();
  Iconify(w);
  ASSERT_TRUE(WaitUntil([&] { return Iconic(w); }));

  windows_.BringForward(w);
  EXPECT_TRUE(WaitUntil([&] { return !Iconic(w) && Active() == w; }));
}

TEST_F(UnderWindowManager, FramedWindowsAreNotCopiesButTheHiddenApplicationWindowIs) {
  // Same class and title, but framed: the frame is the root's child, and it has no class.
  MakeShown(std::string_view("quillop\0TApplication\0", 21), "Quillop");
  QWidget app;
  app.setAttribute(Qt::WA_NativeWindow);
  app.setWindowTitle("Quillop");
  const auto appId = static_cast<WindowId>(app.winId());
  ASSERT_TRUE(SetWindowClass(static_cast<std::uint32_t>(appId), "quillop", "TApplication"));

  EXPECT_EQ(X11Windows(appId).ProgramCopies(), (std::vector<ProgramCopy>{{appId, true}}));
}

// The whole way: another copy asks our never-shown application window; our handler shows and
// activates our main window.
TEST_F(UnderWindowManager, OwnerActivatesItsMainWindowOnRequest) {
  QWidget app;
  app.setAttribute(Qt::WA_NativeWindow);
  app.setWindowTitle("Quillop");
  QWidget main;
  main.setWindowTitle("Main");
  main.resize(200, 100);
  ActivationFilter filter([&] {
    main.showNormal();
    main.raise();
    main.activateWindow();
  });
  qApp->installNativeEventFilter(&filter);

  const auto other = MakeShown();  // the other copy's window has the focus
  windows_.BringForward(other);
  ASSERT_TRUE(WaitUntil([&] { return Active() == other; }));
  windows_.BringForward(static_cast<WindowId>(app.winId()));
  const bool active = WaitUntil([&] {
    QApplication::processEvents();
    return main.isVisible() && Active() == static_cast<xcb_window_t>(main.winId());
  });
  qApp->removeNativeEventFilter(&filter);
  EXPECT_TRUE(active);
}

}  // namespace
}  // namespace quillop::platform
