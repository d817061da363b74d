#pragma once
// InstanceGuard: a non-visual component that refuses to run more copies of the program than it
// allows. Which windows are copies is the windows group's answer.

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

  // True when more copies run than allowed: the user has been told, the last other copy found
  // brought forward and the end of the message loop requested. False otherwise, with nothing
  // shown.
  virtual bool CheckOtherCopies();

 private:
  platform::Platform& platform_;
};

}  // namespace quillop
