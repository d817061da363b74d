#pragma once
// A display without a window list: no copy of the program is ever found, this one included.

#include "platform/windows.h"

namespace quillop::platform {

class NoCopies final : public Windows {
 public:
  std::vector<ProgramCopy> ProgramCopies() override { return {}; }
  void BringForward(WindowId) override {}
};

}  // namespace quillop::platform
