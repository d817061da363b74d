#include <chrono>

#include "engine/clock.h"

namespace quillop {

std::uint32_t SystemClock::MillisecondsOfDay() const {
  using namespace std::chrono;
  constexpr std::int64_t kMillisecondsPerDay = 24 * 60 * 60 * 1000;
  // The system clock counts no leap seconds, so the time of day is the remainder of a day.
  const std::int64_t now =
      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  const std::int64_t ofDay =
      ((now % kMillisecondsPerDay) + kMillisecondsPerDay) % kMillisecondsPerDay;
  return static_cast<std::uint32_t>(ofDay);
}

}  // namespace quillop
