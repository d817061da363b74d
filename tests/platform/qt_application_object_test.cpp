/*
 * Runs QtApplicationObject against real Qt windows: its hidden native window and title, the end of
 * the event loop, pending events, the error box, and which window comes forward or owns a new box.
 * Each test builds its own object on what App() returns. The focus tests activate a widget and
 * then a foreign window, so the object has to remember the widget; they wait for each activation
 * before going on, because the window system grants it later.
 */
#include "platform/qt/qt_application_object.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>
#include <stdexcept>
#include <vector>

#include "modal_probe.h"
#include "platform/qt/qt_application.h"
#include "test_application.h"

namespace quillop::platform {
namespace {

using quillop::testing::App;
using quillop::testing::WhenModal;

TEST(QtApplicationObject, ApplicationWindowIsNativeNeverShownAndCarriesTheTitle) {
  std::vector<WId> prepared;
  QtApplicationObject app(App(), [&](WId id) { prepared.push_back(id); });
  // The literal is split because a hex escape takes all hex digits after it: unsplit, \xDF1 would
  // be one value too large for a char.
  app.SetTitle(
      "Quillop 1.60\xDF"
      "1");

  ASSERT_NE(app.WindowId(), 0u);
  ASSERT_EQ(prepared.size(), 1u);
  EXPECT_EQ(prepared[0], app.WindowId());
  EXPECT_EQ(app.Title(),
            "Quillop 1.60\xDF"
            "1");

  QWidget* window = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // internalWinId only reads the id, whereas winId would create a native window for each widget
    // looked at.
    if (w->internalWinId() == app.WindowId()) window = w;
  }
  ASSERT_NE(window, nullptr);
  // The single byte 0xDF must appear as U+00DF, so the title is not read as UTF-8, where that byte
  // followed by "1" is malformed.
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillop 1.60\u00DF"
                                                  "1"));
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
}

TEST(QtApplicationObject, TerminateRequestsTheEndOfTheLoop) {
  QtApplicationObject app(App());
  // Called before the loop runs, when Qt's own exit has no effect, so the request must be kept
  // until exec starts.
  app.Terminate();
  EXPECT_TRUE(app.Terminated());
  QTimer watchdog;
  // Ends a loop that missed the request with 1, so the test fails after ten seconds instead of
  // hanging.
  QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  watchdog.start(10000);
  EXPECT_EQ(QtApplication::exec(), 0);
}

TEST(QtApplicationObject, ProcessMessagesHandlesWhatIsPending) {
  QtApplicationObject app(App());
  int handled = 0;
  // One expired timer and one queued call are both waiting; a single ProcessMessages must handle
  // the two.
  QTimer::singleShot(0, [&] { ++handled; });
  QMetaObject::invokeMethod(
      qApp, [&] { ++handled; }, Qt::QueuedConnection);
  app.ProcessMessages();
  EXPECT_EQ(handled, 2);
}

TEST(QtApplicationObject, ErrorHandlerShowsTheMessageWithAFullStop) {
  QtApplicationObject app(App());
  app.SetTitle("Quillop");
  bool shown = false;
  // Set up before HandleException, which does not return until the box is closed; the click at the
  // end closes it.
  WhenModal<QMessageBox>([&](QMessageBox* box) {
    shown = true;
    EXPECT_EQ(box->windowTitle(), "Quillop");
    EXPECT_EQ(box->text(), "Write error on C:\\sig.txt.");
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->buttons().size(), 1);
    box->buttons().first()->click();
  });
  app.HandleException(std::runtime_error("Write error on C:\\sig.txt"));
  EXPECT_TRUE(shown);
}

// Another program's window stands in for losing the focus to another program.
class BringToFront : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.show();
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    other_.show();
    other_.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other_));
  }

  // Declared before the windows, so it exists when they are first activated and outlives them.
  QtApplicationObject app_{App()};
  QWidget window_;
  // No QWidget stands behind a plain QWindow, so activating it leaves window_ as the last active
  // window.
  QWindow other_;
};

TEST_F(BringToFront, ActivatesTheLastActiveWindow) {
  EXPECT_EQ(app_.LastActiveWindow(), &window_);
  app_.BringToFront();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window_));
}

struct Unavailable {
  const char* name;
  void (*change)(QWidget&);
};

class BringToFrontUnavailable : public BringToFront,
                                public ::testing::WithParamInterface<Unavailable> {};

TEST_P(BringToFrontUnavailable, LeavesTheWindowAlone) {
  GetParam().change(window_);
  app_.BringToFront();
  // Lets an activation that was wrongly asked for arrive before the checks.
  QCoreApplication::processEvents();
  EXPECT_TRUE(other_.isActive());
  EXPECT_FALSE(window_.isActiveWindow());
}

// The case names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    QtApplicationObject, BringToFrontUnavailable,
    ::testing::Values(Unavailable{"hidden", [](QWidget& w) { w.hide(); }},
                      Unavailable{"disabled", [](QWidget& w) { w.setEnabled(false); }}),
    [](const ::testing::TestParamInfo<Unavailable>& param) { return param.param.name; });

TEST_F(BringToFront, FollowsTheWindowActivatedLast) {
  QWidget later;
  later.show();
  later.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&later));
  other_.requestActivate();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other_));
  app_.BringToFront();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&later));
}

TEST_F(BringToFront, RestoresTheLastActiveWindowWhenMinimised) {
  window_.showMinimized();
  ASSERT_TRUE(window_.isMinimized());
  app_.BringToFront();
  EXPECT_FALSE(window_.isMinimized());
  EXPECT_TRUE(window_.isVisible());
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window_));
}

// A box that opened while another program had the focus comes forward rather than the window
// active last, whether it belongs to that window or stands alone.
TEST_F(BringToFront, AnOpenBoxComesFirst) {
  // The casts give both entries the type QWidget*, which the braced list needs.
  for (QWidget* owner : {static_cast<QWidget*>(&window_), static_cast<QWidget*>(nullptr)}) {
    SCOPED_TRACE(owner ? "the box of the window" : "a box standing alone");
    QMessageBox box(owner);
    box.setWindowModality(Qt::WindowModal);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    other_.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other_));
    ASSERT_EQ(app_.LastActiveWindow(), &window_) << "a box is not remembered";
    app_.BringToFront();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
  }
}

// Another program has the focus; the window was active last.
class BoxOwner : public BringToFront {};

// The steps build on each other: window_ stays hidden after the first part, so the box has no
// rival, and the box is still open when the active window must win over it.
TEST_F(BoxOwner, IsTheActiveWindowElseAnOpenBoxElseTheWindowActiveLastWhileInView) {
  EXPECT_EQ(app_.BoxOwner(), &window_) << "the window active last";
  window_.showMinimized();
  EXPECT_EQ(app_.BoxOwner(), nullptr) << "a box would stay out of sight with it";
  window_.hide();
  EXPECT_EQ(app_.BoxOwner(), nullptr) << "hidden";

  QMessageBox box;
  box.setWindowModality(Qt::WindowModal);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  other_.requestActivate();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other_));
  EXPECT_EQ(app_.BoxOwner(), &box) << "an open box";

  QWidget active;
  active.show();
  active.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&active));
  EXPECT_EQ(app_.BoxOwner(), &active) << "the active window";
}

}  // namespace
}  // namespace quillop::platform
