/*
 * Tests the application object through its message loop, covering quit requests, termination
 * signals and errors thrown by event handlers, and then the choice of display platform from the
 * environment. The loop tests queue zero-length timers as the work to do and enter RunLoop(),
 * whose result tells a requested quit (0) from a timeout (1). The platform tests start no loop:
 * they put a Unix socket into a scratch runtime directory, set environment variables for one scope
 * and compare what ChooseDisplayPlatform() returns and leaves in QT_QPA_PLATFORM.
 */
#include "platform/qt/qt_application.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "test_application.h"

namespace quillop::platform {
namespace {

using quillop::testing::App;

// Runs the message loop; a watchdog ends a loop that a quit request failed to end, with 1.
int RunLoop() {
  // Lives on the stack, so it is gone once the loop returns and cannot end the loop of a later
  // test.
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  watchdog.start(10000);
  return QtApplication::exec();
}

TEST(QtApplication, IsNamedForTheWindowClassAndKeepsRunningWithoutWindows) {
  EXPECT_EQ(QCoreApplication::applicationName(), "Quillop");
  EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
}

TEST(QtApplication, QuitRequestedBeforeTheLoopEndsItAsSoonAsItStarts) {
  bool handledFirst = false;
  // Queued ahead of the quit request, so a quit that dropped pending work would leave handledFirst
  // false.
  QTimer::singleShot(0, [&] { handledFirst = true; });
  App().RequestQuit();
  EXPECT_TRUE(App().QuitRequested());
  EXPECT_EQ(RunLoop(), 0);
  EXPECT_TRUE(handledFirst);  // what was already pending still ran
}

TEST(QtApplication, QuitRequestedBeforeTheLoopSurvivesNestedLoops) {
  App().RequestQuit();
  // A message box or a processing of pending messages during start-up.
  QCoreApplication::processEvents();
  QEventLoop nested;
  QTimer::singleShot(0, &nested, [&] { nested.quit(); });
  // The inner loops run while the quit is already requested. The request must still be in force
  // when RunLoop() starts, or the watchdog ends that loop with 1.
  nested.exec();
  EXPECT_EQ(RunLoop(), 0);
}

TEST(QtApplication, QuitRequestedInAStartUpBoxEndsTheBoxAndThenTheLoop) {
  QEventLoop box;
  QTimer::singleShot(0, [] { App().RequestQuit(); });
  // With box as its context, the timer is dropped when box is destroyed. Its exit code 1 differs
  // from the 0 expected below, so a box that merely timed out fails the test.
  QTimer::singleShot(10000, &box, [&] { box.exit(1); });  // the user never answers
  EXPECT_EQ(box.exec(), 0);
  EXPECT_EQ(RunLoop(), 0);
}

TEST(QtApplication, QuitRequestedInsideANestedLoopEndsThemAll) {
  bool nestedEnded = false;
  // Runs inside RunLoop(), so nested is the second loop on the stack and a single request has to
  // unwind both. nestedEnded is set only after the inner exec() has returned.
  QTimer::singleShot(0, [&] {
    QEventLoop nested;
    QTimer::singleShot(0, [] { App().RequestQuit(); });
    nested.exec();
    nestedEnded = true;
  });
  EXPECT_EQ(RunLoop(), 0);
  EXPECT_TRUE(nestedEnded);
}

class TerminationSignal : public ::testing::TestWithParam<int> {};

TEST_P(TerminationSignal, EndsTheLoopNormally) {
  const int signal = GetParam();
  // Raised from inside the running loop. The default action of these signals ends the process, so
  // the test passes only if they are turned into an ordinary quit.
  QTimer::singleShot(0, [signal] { std::raise(signal); });
  EXPECT_EQ(RunLoop(), 0);
  EXPECT_TRUE(App().QuitRequested());
}

INSTANTIATE_TEST_SUITE_P(QtApplication, TerminationSignal,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP));

// Runs its action on a QEvent::User and leaves other events to QObject. What the action throws
// leaves event() and reaches the code that dispatched the event.
class Thrower final : public QObject {
 public:
  explicit Thrower(std::function<void()> action) : action_(std::move(action)) {}
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    action_();
    return true;
  }

 private:
  std::function<void()> action_;
};

TEST(QtApplication, ShowsErrorsThatEscapeAnEventHandler) {
  struct Case {
    const char* name;
    std::function<void()> action;
    std::string shown;
  };
  // The handler takes a std::exception, which the thrown int is not, so the second case needs a
  // replacement error with a text of its own.
  const Case cases[] = {
      {"standard exception", [] { throw std::runtime_error("Disk full"); }, "Disk full"},
      {"anything else", [] { throw 42; }, "Unknown error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<std::string> shown;
    // The handler refers to locals of this round, so it is taken out again before they go out of
    // scope.
    App().SetErrorHandler([&](const std::exception& error) { shown = error.what(); });
    Thrower thrower(c.action);
    bool after = false;
    // The event queue takes ownership of the event. It is posted before the timer is set, so after
    // tells whether processing goes on past the exception.
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QTimer::singleShot(0, [&] { after = true; });
    QCoreApplication::processEvents();
    App().SetErrorHandler({});
    // An empty optional equals no string, so a handler that was not called fails here too.
    EXPECT_EQ(shown, c.shown);
    EXPECT_TRUE(after);  // the program went on
  }
}

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
 public:
  // Keeps the name pointer without copying the text, so the name must outlive the object. A null
  // value unsets the variable.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before the change, because setenv may invalidate the pointer that
    // getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // An empty old_ means the variable was unset, which is not the same as set to an empty string.
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A listening Unix socket in a scratch runtime directory, as a Wayland compositor makes.
class FakeWaylandSocket {
 public:
  FakeWaylandSocket() {
    const QByteArray path = QFile::encodeName(dir_.filePath(QStringLiteral("wl-0")));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.constData());
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Binding creates the socket's file, here wl-0, in the scratch directory.
    EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    QFile plain(dir_.filePath(QStringLiteral("plain")));
    EXPECT_TRUE(plain.open(QIODevice::WriteOnly));
  }
  // Closing the descriptor leaves the socket's file in place; dir_ removes it with the directory
  // afterwards.
  ~FakeWaylandSocket() { ::close(fd_); }
  FakeWaylandSocket(const FakeWaylandSocket&) = delete;
  FakeWaylandSocket& operator=(const FakeWaylandSocket&) = delete;

  std::string Dir() const { return dir_.path().toStdString(); }

 private:
  QTemporaryDir dir_;
  int fd_ = -1;
};

TEST(QtApplication, ChoosesAPlatformThatCanRunAndRefusesWhenNoneCan) {
  struct Case {
    const char* platform;
    const char* display;
    const char* waylandDisplay;  // in the scratch runtime directory unless absolute
    bool available;
    const char* chosen;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, false, nullptr},       // nothing named
      {nullptr, ":987654", nullptr, false, nullptr},     // no such X server
      {nullptr, ":987654", "wl-0", true, "wayland"},     // Wayland without XWayland
      {nullptr, nullptr, "wl-0", true, "wayland"},       //
      {nullptr, nullptr, "wl-missing", false, nullptr},  // a name with no socket
      {nullptr, nullptr, "plain", false, nullptr},       // a file that is no socket
      {nullptr, nullptr, "", false, nullptr},
      {"xcb", ":987654", "wl-0", false, "xcb"},  // named platforms are kept
      {"xcb;offscreen", ":987654", nullptr, false, "xcb;offscreen"},
      {"offscreen", nullptr, nullptr, true, "offscreen"},  // needs no display
      {"minimal", ":987654", nullptr, true, "minimal"},
  };
  const FakeWaylandSocket runtime;
  const ScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime.Dir().c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.platform ? c.platform : "(unset)") + " on " +
                 (c.display ? c.display : "(unset)") + " / " +
                 (c.waylandDisplay ? c.waylandDisplay : "(unset)"));
    // ChooseDisplayPlatform() may write this variable itself. Restoring it at the end of each
    // round keeps one case's choice out of the next.
    const ScopedEnv platform("QT_QPA_PLATFORM", c.platform);
    const ScopedEnv display("DISPLAY", c.display);
    const ScopedEnv wayland("WAYLAND_DISPLAY", c.waylandDisplay);
    EXPECT_EQ(QtApplication::ChooseDisplayPlatform(), c.available);
    // For an unset variable qgetenv gives an empty array, and a null chosen makes one too, so the
    // two compare equal.
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(c.chosen));
  }
}

TEST(QtApplication, FindsAWaylandSocketByAnAbsoluteName) {
  const FakeWaylandSocket runtime;
  const std::string absolute = runtime.Dir() + "/wl-0";
  const ScopedEnv platform("QT_QPA_PLATFORM", nullptr);
  const ScopedEnv display("DISPLAY", nullptr);
  // Without a runtime directory only the absolute name can lead to the socket.
  const ScopedEnv runtimeDir("XDG_RUNTIME_DIR", nullptr);
  const ScopedEnv wayland("WAYLAND_DISPLAY", absolute.c_str());
  EXPECT_TRUE(QtApplication::ChooseDisplayPlatform());
  EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), "wayland");
}

}  // namespace
}  // namespace quillop::platform
