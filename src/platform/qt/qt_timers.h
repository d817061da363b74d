#pragma once
// Periodic timers on QTimer with the rules of platform/timers.h.

#include <QTimer>

#include "platform/timers.h"

namespace quillop::platform {

class QtTimer final : public Timer {
 public:
  // Enabled with an interval of 1000 ms, counting from now. The handler runs as it is: the
  // program's handlers show their own errors (platform::Dispatch), and anything else thrown goes
  // on to the application's error handler like any event handler's (QtApplication::notify).
  QtTimer();

  void SetInterval(std::uint32_t milliseconds) override;
  std::uint32_t Interval() const override { return interval_; }
  void SetEnabled(bool enabled) override;
  bool Enabled() const override { return enabled_; }
  void SetOnTimer(std::function<void()> handler) override;

  // Whether a tick is on its way (enabled and interval not 0), and in how many ms.
  bool Running() const { return timer_.isActive(); }
  int RemainingTime() const { return timer_.remainingTime(); }

 private:
  void Update();

  QTimer timer_;
  std::uint32_t interval_ = 1000;
  bool enabled_ = true;
  std::function<void()> handler_;
};

class QtTimerFactory final : public TimerFactory {
 public:
  std::unique_ptr<Timer> CreateTimer() override;
};

}  // namespace quillop::platform
