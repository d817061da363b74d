#pragma once
// The time of day that seeds every random pick; injectable so tests choose the seed.

#include <cstdint>

namespace quillop {

class Clock {
 public:
  Clock() = default;
  Clock(const Clock&) = delete;
  Clock& operator=(const Clock&) = delete;
  virtual ~Clock() = default;

  // Milliseconds since midnight, UTC: ((h * 60 + m) * 60 + s) * 1000 + ms.
  virtual std::uint32_t MillisecondsOfDay() const = 0;
};

class SystemClock final : public Clock {
 public:
  std::uint32_t MillisecondsOfDay() const override;
};

}  // namespace quillop
