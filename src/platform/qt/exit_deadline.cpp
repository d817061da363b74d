#include "platform/qt/exit_deadline.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace quillop::platform {

void EndWithin(std::chrono::milliseconds deadline, int exitCode) {
  std::thread([deadline, exitCode] {
    std::this_thread::sleep_for(deadline);
    // What was written is handed on; no destructor runs, as none of them has ended in time.
    std::fflush(nullptr);
    std::_Exit(exitCode);
  }).detach();
}

}  // namespace quillop::platform
