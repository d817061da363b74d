#include "platform/qt/qt_timers.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <stdexcept>
#include <string>
#include <vector>

#include "fakes/fake_platform.h"
#include "test_application.h"

namespace quillop::platform {
namespace {

using quillop::testing::App;

constexpr std::uint32_t kLong = 1'000'000;  // never ticks during a test

class QtTimerTest : public ::testing::Test {
 protected:
  // The remaining wait once some of it has passed: a wait started afresh after this is
  // longer again, while the same wait can only be shorter.
  int AfterAWhile(const QtTimer& timer, int passed) {
    const int start = timer.RemainingTime();
    EXPECT_TRUE(QTest::qWaitFor([&] { return timer.RemainingTime() <= start - passed; }));
    return timer.RemainingTime();
  }

  QtTimerFactory factory_;
};

TEST_F(QtTimerTest, StartsEnabledWithOneSecond) {
  const auto timer = factory_.CreateTimer();
  EXPECT_TRUE(timer->Enabled());
  EXPECT_EQ(timer->Interval(), 1000u);
  const auto& qt = static_cast<const QtTimer&>(*timer);
  EXPECT_TRUE(qt.Running());
  EXPECT_LE(qt.RemainingTime(), 1000);
}

TEST_F(QtTimerTest, SettingWhatIsInForceKeepsTheWait) {
  const std::function<void(QtTimer&)> cases[] = {
      [](QtTimer& t) { t.SetInterval(kLong); },
      [](QtTimer& t) { t.SetEnabled(true); },
  };
  for (const auto& change : cases) {
    QtTimer timer;
    timer.SetInterval(kLong);
    const int remaining = AfterAWhile(timer, 50);
    change(timer);
    EXPECT_TRUE(timer.Running());
    EXPECT_LE(timer.RemainingTime(), remaining);
  }
}

TEST_F(QtTimerTest, NewIntervalOrEnablingRestartsTheWait) {
  struct Case {
    const char* name;
    std::function<void(QtTimer&)> change;
    int interval;
  };
  const Case cases[] = {
      {"longer interval", [](QtTimer& t) { t.SetInterval(kLong + 1000); }, kLong + 1000},
      {"shorter interval", [](QtTimer& t) { t.SetInterval(kLong - 100); }, kLong - 100},
      {"disable and enable",
       [](QtTimer& t) {
         t.SetEnabled(false);
         EXPECT_FALSE(t.Running());
         t.SetEnabled(true);
       },
       kLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QtTimer timer;
    timer.SetInterval(kLong);
    const int remaining = AfterAWhile(timer, 300);
    c.change(timer);
    EXPECT_TRUE(timer.Running());
    // The old wait would end at most (interval - kLong) later than it was going to.
    EXPECT_GT(timer.RemainingTime(), remaining + (c.interval - static_cast<int>(kLong)));
    EXPECT_LE(timer.RemainingTime(), c.interval);
  }
}

TEST_F(QtTimerTest, IntervalZeroGivesNoTicksButKeepsTheTimerEnabled) {
  QtTimer timer;
  timer.SetInterval(0);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_FALSE(timer.Running());
  timer.SetInterval(60000);
  EXPECT_TRUE(timer.Running());

  timer.SetEnabled(false);
  timer.SetInterval(120000);
  EXPECT_FALSE(timer.Running());
  EXPECT_EQ(timer.Interval(), 120000u);
  timer.SetEnabled(true);
  EXPECT_TRUE(timer.Running());
  EXPECT_LE(timer.RemainingTime(), 120000);
  EXPECT_GT(timer.RemainingTime(), 60000);
}

// A tick's error is shown once, by whichever catch the handler reaches first: the program's
// handlers run through platform::Dispatch, and anything else goes on to the application's
// error handler. Either way the timer ticks on.
TEST_F(QtTimerTest, AnErrorInATickIsShownOnceAndTheTicksGoOn) {
  struct Case {
    const char* name;
    bool dispatched;
    std::vector<std::string> boxed;    // the default error handler's boxes
    std::vector<std::string> escaped;  // what reached the application's error handler
  };
  const Case cases[] = {
      {"dispatched", true, {"I/O error 112."}, {}},
      {"let out", false, {}, {"I/O error 112"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fakes::EventLog log;
    fakes::FakeApplication app(log);
    std::vector<std::string> escaped;
    App().SetErrorHandler([&](const std::exception& error) { escaped.emplace_back(error.what()); });
    int ticks = 0;
    const auto tick = [&] {
      if (++ticks == 1) throw std::runtime_error("I/O error 112");
    };
    QtTimer timer;
    if (c.dispatched) {
      timer.SetOnTimer([&] { Dispatch(app, tick); });
    } else {
      timer.SetOnTimer(tick);
    }
    timer.SetInterval(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }));
    timer.SetEnabled(false);
    App().SetErrorHandler({});
    EXPECT_EQ(app.errors, c.boxed);
    EXPECT_EQ(escaped, c.escaped);
  }
}

}  // namespace
}  // namespace quillop::platform
