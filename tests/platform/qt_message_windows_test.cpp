/*
 * Tests message windows that receive posted messages through Qt's event loop. Allocate() makes a
 * window whose procedure records each message in delivered_ and then calls onMessage_, through
 * which a test can release the window or throw. Messages are posted first and nothing arrives
 * until processEvents() runs, after which the record is compared.
 */
#include "platform/qt/qt_message_windows.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <stdexcept>
#include <string>
#include <vector>

#include "fakes/fake_platform.h"

namespace quillop::platform {
namespace {

// One received message with the window it arrived at; the defaulted comparison lets whole vectors
// be compared.
struct Delivered {
  WindowHandle window;
  std::uint32_t msg;
  std::uintptr_t wParam;
  std::intptr_t lParam;
  bool operator==(const Delivered&) const = default;
};

class QtMessageWindowsTest : public ::testing::Test {
 protected:
  WindowHandle Allocate() {
    // The procedure needs the handle, which is known only once AllocateHWnd returns. Both sides
    // therefore share a cell that starts at 0, is filled by the assignment and lives as long as
    // the procedure.
    auto handle = std::make_shared<WindowHandle>(0);
    *handle = windows_.AllocateHWnd([this, handle](WindowMessage& m) {
      delivered_.push_back({*handle, m.Msg, m.WParam, m.LParam});
      // Called after the message is recorded, so one whose handler throws still counts as
      // delivered.
      if (onMessage_) onMessage_(m);
    });
    return *handle;
  }

  fakes::EventLog log_;
  fakes::FakeApplication app_{log_};
  QtMessageWindows windows_{app_};
  std::vector<Delivered> delivered_;
  std::function<void(WindowMessage&)> onMessage_;
};

TEST_F(QtMessageWindowsTest, DeliversPostedMessagesInOrderThroughTheLoop) {
  const WindowHandle a = Allocate();
  const WindowHandle b = Allocate();
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  EXPECT_TRUE(windows_.PostMessage(a, 0x0401, 7, 0x0202));
  EXPECT_TRUE(windows_.PostMessage(b, 0x0402, 0, 0));
  // The -1 shows that a negative lParam arrives unchanged.
  EXPECT_TRUE(windows_.PostMessage(a, 0x0401, 7, -1));
  EXPECT_TRUE(delivered_.empty());  // posted, not sent

  QCoreApplication::processEvents();
  const std::vector<Delivered> expected = {
      {a, 0x0401, 7, 0x0202}, {b, 0x0402, 0, 0}, {a, 0x0401, 7, -1}};
  EXPECT_EQ(delivered_, expected);
}

TEST_F(QtMessageWindowsTest, ReleasedWindowLosesItsQueuedMessages) {
  const WindowHandle a = Allocate();
  const WindowHandle b = Allocate();
  windows_.PostMessage(a, 0x0402, 0, 0);
  windows_.PostMessage(b, 0x0402, 0, 0);
  windows_.DeallocateHWnd(a);
  // Posting to a released handle reports failure and does not queue the message.
  EXPECT_FALSE(windows_.PostMessage(a, 0x0402, 0, 0));
  QCoreApplication::processEvents();
  const std::vector<Delivered> expected = {{b, 0x0402, 0, 0}};
  EXPECT_EQ(delivered_, expected);
}

TEST_F(QtMessageWindowsTest, WindowMayReleaseItselfFromItsProcedure) {
  const WindowHandle a = Allocate();
  // Releases the window while its own procedure is running and message 2 is still queued; that
  // message must not arrive.
  onMessage_ = [&](WindowMessage&) { windows_.DeallocateHWnd(a); };
  windows_.PostMessage(a, 1, 0, 0);
  windows_.PostMessage(a, 2, 0, 0);
  QCoreApplication::processEvents();
  // Carries out any deferred deletion now, within the test, as processEvents() does not do so by
  // itself.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(delivered_.size(), 1u);
  EXPECT_EQ(delivered_[0].msg, 1u);
}

TEST_F(QtMessageWindowsTest, ErrorInAProcedureGoesToTheErrorHandler) {
  const WindowHandle a = Allocate();
  onMessage_ = [](WindowMessage& m) {
    if (m.Msg == 1) throw std::runtime_error("I/O error 32");
  };
  windows_.PostMessage(a, 1, 0, 0);
  windows_.PostMessage(a, 2, 0, 0);
  QCoreApplication::processEvents();
  // The recorded text ends in a full stop that the thrown one lacks.
  EXPECT_EQ(app_.errors, std::vector<std::string>{"I/O error 32."});
  EXPECT_EQ(delivered_.size(), 2u);  // the next message still arrives
}

TEST_F(QtMessageWindowsTest, UnknownWindowsAndDefaultHandling) {
  EXPECT_FALSE(windows_.PostMessage(12345, 1, 0, 0));
  windows_.DeallocateHWnd(12345);  // harmless
  const WindowHandle a = Allocate();
  EXPECT_EQ(windows_.DefWindowProc(a, 0x001A, 1, 2), 0);
}

}  // namespace
}  // namespace quillop::platform
