#pragma once
// Periodic timers on QTimer with the rules of platform/timers.h.

#include <QTimer>

#include "platform/application.h"
#include "platform/timers.h"

namespace quillop::platform {

class QtTimer final : public Timer {
 public:
  // Enabled with an interval of 1000 ms, counting from now. Exceptions thrown by the handler
  // go to app's error handler.
  explicit QtTimer(Application& app);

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

  Application& app_;
  QTimer timer_;
  std::uint32_t interval_ = 1000;
  bool enabled_ = true;
  std::function<void()> handler_;
};

class QtTimerFactory final : public TimerFactory {
 public:
  explicit QtTimerFactory(Application& app) : app_(app) {}
  std::unique_ptr<Timer> CreateTimer() override;

 private:
  Application& app_;
};

}  // namespace quillop::platform
