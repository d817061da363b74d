#pragma once
// Periodic timers with the rules of the form designer's timer component: a tick comes one
// interval after the timer was started or last restarted; setting a different interval, or
// enabling a disabled timer, restarts the wait; setting the value already in force changes
// nothing; an interval of 0 gives no ticks. A new timer is enabled with an interval of 1000.

#include <cstdint>
#include <functional>
#include <memory>

namespace quillop::platform {

class Timer {
 public:
  Timer() = default;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  virtual ~Timer() = default;

  virtual void SetInterval(std::uint32_t milliseconds) = 0;
  virtual std::uint32_t Interval() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetOnTimer(std::function<void()> handler) = 0;
};

class TimerFactory {
 public:
  TimerFactory() = default;
  TimerFactory(const TimerFactory&) = delete;
  TimerFactory& operator=(const TimerFactory&) = delete;
  virtual ~TimerFactory() = default;

  virtual std::unique_ptr<Timer> CreateTimer() = 0;
};

}  // namespace quillop::platform
