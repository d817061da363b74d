// Checks that need a real X server; skipped on other platforms. ctest runs them under Xvfb.

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest/QTest>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/qt/qt_application.h"
#include "platform/qt/qt_application_object.h"
#include "platform/qt/qt_notification_area.h"

namespace quillop::platform {
namespace {

// Talks to the server over Qt's own connection, which Qt owns, so the tests must not close it.
class XcbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip comes before the native interface is used, which other platforms do not offer; a
    // skip in SetUp also keeps the test body from running.
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs the xcb platform";
    connection_ = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
  }

  // The 0 asks the server to create the atom if it does not exist yet. A failed request gives 0,
  // which is no atom.
  xcb_atom_t Atom(const char* name) {
    const auto cookie =
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection_, cookie, nullptr), &std::free);
    return reply ? reply->atom : 0;
  }

  // Reads a property of any type. The length is in units of four bytes, so 1024 allows up to 4096
  // bytes. A missing property and a failed request both give an empty string.
  std::string Property(xcb_window_t window, xcb_atom_t property) {
    const auto cookie =
        xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection_, cookie, nullptr), &std::free);
    if (!reply) return {};
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
    // Built with its length, because the value may contain NULs, as WM_CLASS does.
    return std::string(data, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
  }

  xcb_connection_t* connection_ = nullptr;
};

TEST_F(XcbTest, XIsChosenWhereAnXDisplayAnswersEvenInAWaylandSession) {
  const QByteArray named = qgetenv("QT_QPA_PLATFORM");
  // Cleared so that the choice is really made here and not taken from the environment.
  qunsetenv("QT_QPA_PLATFORM");
  qputenv("WAYLAND_DISPLAY", "wayland-0");  // XWayland keeps the window list working
  // EXPECT, not ASSERT, so that a failure still reaches the lines that put the environment back.
  EXPECT_TRUE(QtApplication::ChooseDisplayPlatform());
  EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), "xcb");
  qunsetenv("WAYLAND_DISPLAY");
  qputenv("QT_QPA_PLATFORM", named);
}

TEST_F(XcbTest, TheIconWaitsForATrayAndIsMadeWhenOneAppears) {
  QtNotificationArea area;
  QSignalSpy hostChanged(&area, &NotificationArea::hostChanged);
  area.Show(QIcon(), "tip");
  ASSERT_EQ(area.Icon(), nullptr) << "this display has no tray";
  EXPECT_EQ(area.CurrentHost(), NotificationArea::Host::None);
  // An XEmbed tray starts: it takes the screen's tray selection, which it announces to nobody
  // the program listens to.
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  // Never mapped: the window exists just to own the tray selection. An input-only window needs no
  // depth or pixels.
  const xcb_window_t tray = xcb_generate_id(connection_);
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, tray, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  // The S0 in the name stands for screen 0, which matches the first screen taken above.
  xcb_set_selection_owner(connection_, tray, Atom("_NET_SYSTEM_TRAY_S0"), XCB_CURRENT_TIME);
  xcb_flush(connection_);
  // Keeps Qt's event loop running while it waits, for up to 15 seconds.
  QTRY_VERIFY_WITH_TIMEOUT(area.Icon() != nullptr, 15000);
  // The window learns of it, to drop its note that no tray runs.
  EXPECT_EQ(hostChanged.count(), 1);
  EXPECT_EQ(area.CurrentHost(), NotificationArea::Host::Embedding);
  // The icon is withdrawn while the tray's window still exists.
  area.Hide();
  xcb_destroy_window(connection_, tray);
  xcb_flush(connection_);
}

TEST_F(XcbTest, ApplicationWindowIsFoundByItsTitleWithoutBeingMapped) {
  // The cast is unchecked: the running application object must be a QtApplication.
  QtApplicationObject app(*static_cast<QtApplication*>(QCoreApplication::instance()));
  app.SetTitle("Quillop");
  const auto id = static_cast<xcb_window_t>(app.WindowId());
  QCoreApplication::processEvents();
  xcb_flush(connection_);

  EXPECT_EQ(Property(id, Atom("_NET_WM_NAME")), "Quillop");
  EXPECT_EQ(Property(id, XCB_ATOM_WM_NAME), "Quillop");
  const std::string wmClass = Property(id, XCB_ATOM_WM_CLASS);
  // WM_CLASS holds the instance, a NUL, the class and a NUL. What follows the first NUL is
  // compared, final NUL included: 7 + 1 = 8 bytes.
  EXPECT_EQ(wmClass.substr(wmClass.find('\0') + 1), std::string("Quillop\0", 8));

  const auto cookie = xcb_get_window_attributes(connection_, id);
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
      xcb_get_window_attributes_reply(connection_, cookie, nullptr), &std::free);
  // Stops here on a failed request, since the next line reads through the pointer.
  ASSERT_TRUE(attributes);
  EXPECT_EQ(attributes->map_state, XCB_MAP_STATE_UNMAPPED);
}

}  // namespace
}  // namespace quillop::platform
