#pragma once
// TPrevInst: a non-visual component that refuses to run more copies of the program than it
// allows. Which windows are copies is the windows group's answer.

#include <cstdint>

#include "platform/platform.h"

namespace quillop {

class TPrevInst {
 public:
  explicit TPrevInst(platform::Platform& platform);
  TPrevInst(const TPrevInst&) = delete;
  TPrevInst& operator=(const TPrevInst&) = delete;
  virtual ~TPrevInst() = default;

  // How many copies may run at the same time, this one included.
  std::int32_t AllowedInst = 1;

  // True when more copies run than allowed: the user has been told, the last other copy found
  // brought forward and the end of the message loop requested. False otherwise, with nothing
  // shown.
  virtual bool CheckPrevInstance();

 private:
  platform::Platform& platform_;
};

}  // namespace quillop
