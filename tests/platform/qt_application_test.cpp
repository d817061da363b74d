#include "platform/qt/qt_application.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <csignal>
#include <optional>
#include <stdexcept>
#include <string>

#include "test_application.h"

namespace quillop::platform {
namespace {

using quillop::testing::App;

// Runs the message loop; a watchdog ends a loop that a quit request failed to end, with 1.
int RunLoop() {
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  watchdog.start(10000);
  return QtApplication::exec();
}

TEST(QtApplication, IsNamedForTheWindowClassAndKeepsRunningWithoutWindows) {
  EXPECT_EQ(QCoreApplication::applicationName(), "quillop");
  EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
}

TEST(QtApplication, QuitRequestedBeforeTheLoopEndsItAsSoonAsItStarts) {
  bool handledFirst = false;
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
  nested.exec();
  EXPECT_EQ(RunLoop(), 0);
}

TEST(QtApplication, QuitRequestedInsideANestedLoopEndsThemAll) {
  bool nestedEnded = false;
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
  QTimer::singleShot(0, [signal] { std::raise(signal); });
  EXPECT_EQ(RunLoop(), 0);
  EXPECT_TRUE(App().QuitRequested());
}

INSTANTIATE_TEST_SUITE_P(QtApplication, TerminationSignal,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP));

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
  const Case cases[] = {
      {"standard exception", [] { throw std::runtime_error("Disk full"); }, "Disk full"},
      {"anything else", [] { throw 42; }, "Unknown error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<std::string> shown;
    App().SetErrorHandler([&](const std::exception& error) { shown = error.what(); });
    Thrower thrower(c.action);
    bool after = false;
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QTimer::singleShot(0, [&] { after = true; });
    QCoreApplication::processEvents();
    App().SetErrorHandler({});
    EXPECT_EQ(shown, c.shown);
    EXPECT_TRUE(after);  // the program went on
  }
}

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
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

TEST(QtApplication, DisplayAvailableOnlyWhereTheChosenPlatformCanRun) {
  struct Case {
    const char* platform;
    const char* display;
    bool available;
  };
  const Case cases[] = {
      {nullptr, nullptr, false},    // xcb by default, and no display named
      {nullptr, ":987654", false},  // no such X server
      {"xcb", ":987654", false},    {"xcb;offscreen", ":987654", false},
      {"offscreen", nullptr, true},  // needs no display
      {"minimal", ":987654", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.platform ? c.platform : "(unset)") + " on " +
                 (c.display ? c.display : "(unset)"));
    ScopedEnv platform("QT_QPA_PLATFORM", c.platform);
    ScopedEnv display("DISPLAY", c.display);
    EXPECT_EQ(QtApplication::DisplayAvailable(), c.available);
  }
}

}  // namespace
}  // namespace quillop::platform
