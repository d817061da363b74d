#include "platform/qt/qt_timers.h"

#include <algorithm>
#include <climits>

namespace quillop::platform {

QtTimer::QtTimer() {
  // Precise: a coarse timer may tick up to 5% of the interval early or late, minutes for
  // the longest intervals.
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    // A copy: the handler may replace itself, or the timer's handler, while it runs.
    if (auto handler = handler_) handler();
  });
  Update();
}

void QtTimer::SetInterval(std::uint32_t milliseconds) {
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  Update();
}

void QtTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Update();
}

void QtTimer::SetOnTimer(std::function<void()> handler) { handler_ = std::move(handler); }

// Starts the wait afresh, or stops the ticks.
void QtTimer::Update() {
  if (enabled_ && interval_ != 0) {
    // QTimer takes an int; the longest interval in use is an hour.
    timer_.start(static_cast<int>(std::min<std::uint32_t>(interval_, INT_MAX)));
  } else {
    timer_.stop();
  }
}

std::unique_ptr<Timer> QtTimerFactory::CreateTimer() { return std::make_unique<QtTimer>(); }

}  // namespace quillop::platform
