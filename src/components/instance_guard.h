#pragma once
// InstanceGuard: a non-visual component that refuses to run more copies of the program than it
// allows. Which copies run is the copies group's answer.

#include <cstdint>

#include "platform/platform.h"

namespace quillop {

class InstanceGuard {
 public:
  explicit InstanceGuard(platform::Platform& platform);
  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;
  virtual ~InstanceGuard() = default;

  // How many copies may run at the same time, this one included.
  std::int32_t AllowedInst = 1;
  // Off, this copy runs however many others do; it still counts for the copies after it.
  bool Enabled = true;

  // Makes this copy one of the running copies. True when more copies run than allowed: this
  // copy has left them again, the user has been told, the oldest other copy brought forward
  // and the end of the message loop requested. False otherwise, with nothing shown. Call
  // before anything is shown or written.
  virtual bool CheckOtherCopies();

 private:
  platform::Platform& platform_;
};

}  // namespace quillop
