// The receiving side: our own native windows under Qt on xcb, their WM_CLASS, and the
// activation message that another copy sends them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/x11/activation_filter.h"
#include "platform/x11/window_class.h"
#include "platform/x11/x11_windows.h"
#include "platform/x11/xcb_connection.h"
#include "x11_test_display.h"

namespace quillop::platform {
namespace {

using quillop::testing::WaitUntil;

// Handles Qt's events until ready() holds or the deadline passes.
bool ProcessUntil(const std::function<bool()>& ready) {
  return WaitUntil([&] {
    QApplication::processEvents();
    return ready();
  });
}

// The copies the program whose application window is own sees, as another copy would.
std::vector<ProgramCopy> CopiesSeenBy(WindowId own) { return X11Windows(own).ProgramCopies(); }

// A never-shown native window, as the program's application window is made.
class NativeWindow {
 public:
  explicit NativeWindow(const char* title) {
    widget_.setAttribute(Qt::WA_NativeWindow);
    widget_.setWindowTitle(title);
    id_ = static_cast<WindowId>(widget_.winId());
  }
  WindowId Id() const { return id_; }
  QWidget& Widget() { return widget_; }

 private:
  QWidget widget_;
  WindowId id_ = 0;
};

TEST(X11WindowClass, NeverShownNativeWindowKeepsTheClassSet) {
  NativeWindow app("Quillop");
  ASSERT_TRUE(SetWindowClass(static_cast<std::uint32_t>(app.Id()), "quillop", "TApplication"));
  NativeWindow box("Quillop");  // any other window of the process, a message box say
  app.Widget().setWindowTitle("Quillop");
  QApplication::processEvents();

  // The box has the same title but not the class.
  EXPECT_EQ(CopiesSeenBy(app.Id()), (std::vector<ProgramCopy>{{app.Id(), true}}));

  xcb::Connection c;
  const auto wmClass =
      xcb::ReadProperty(c.get(), static_cast<xcb_window_t>(app.Id()), XCB_ATOM_WM_CLASS, 100);
  ASSERT_TRUE(wmClass);
  EXPECT_EQ(wmClass->bytes, std::string("quillop\0TApplication\0", 21));
}

// The program reads its own application window right after setting it up, before its event
// loop has run and flushed its requests.
TEST(X11OwnWindows, ReadWithoutWaitingForTheEventLoop) {
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    QWidget w;
    w.setAttribute(Qt::WA_NativeWindow);
    const auto id = static_cast<WindowId>(w.winId());
    const std::string title = "Title " + std::to_string(i);
    w.setWindowTitle(QString::fromStdString(title));
    EXPECT_EQ(CopiesSeenBy(id), (std::vector<ProgramCopy>{{id, true}}));
  }
}

TEST(X11WindowClass, FailsOnAMissingWindow) {
  EXPECT_FALSE(SetWindowClass(0x3fffff0, "quillop", "TApplication"));
}

class ActivationMessageTest : public ::testing::Test {
 protected:
  void SetUp() override { qApp->installNativeEventFilter(&filter_); }
  void TearDown() override { qApp->removeNativeEventFilter(&filter_); }

  int activations_ = 0;
  ActivationFilter filter_{[this] { ++activations_; }};
  NativeWindow app_{"Quillop"};
  X11Windows windows_{0};  // another copy's, without an application window of its own
};

TEST_F(ActivationMessageTest, EachRequestReachesTheOwner) {
  windows_.BringForward(app_.Id());
  EXPECT_TRUE(ProcessUntil([&] { return activations_ == 1; }));

  windows_.BringForward(app_.Id());
  EXPECT_TRUE(ProcessUntil([&] { return activations_ == 2; }));
}

TEST_F(ActivationMessageTest, OnlyOurMessageCounts) {
  // Messages arrive in order: once the activation after them has come, the others have
  // been seen and let through.
  xcb::Connection c;
  const auto other = xcb::InternAtoms(c.get(), {"_SOME_OTHER_MESSAGE"})[0];
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(app_.Id());
  message.type = other;
  xcb_send_event(c.get(), 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&message));
  xcb::Reply<xcb_get_input_focus_reply_t> sync(
      xcb_get_input_focus_reply(c.get(), xcb_get_input_focus(c.get()), nullptr));

  windows_.BringForward(app_.Id());
  EXPECT_TRUE(ProcessUntil([&] { return activations_ == 1; }));
  QApplication::processEvents();
  EXPECT_EQ(activations_, 1);
}

}  // namespace
}  // namespace quillop::platform
