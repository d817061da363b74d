#pragma once
// InstanceGuard refuses to run more copies of the program than it allows. Which copies run is the
// copies group's answer.

#include <cstdint>

#include "platform/platform.h"

namespace quillop {

class InstanceGuard {
 public:
  // enabled off: this copy runs however many others do; it still counts for the copies after
  // it. allowed: how many copies may run at the same time, this one included.
  InstanceGuard(platform::Platform& platform, bool enabled, std::int32_t allowed = 1);
  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;

  // Makes this copy one of the running copies. True when more copies run than allowed: this
  // copy has left them again, the user has been told, the oldest other copy brought forward
  // and the end of the message loop requested. False otherwise, with nothing shown. Call
  // before anything is shown or written.
  bool CheckOtherCopies();

 private:
  platform::Platform& platform_;
  bool enabled_;
  std::int32_t allowed_;
};

}  // namespace quillop
