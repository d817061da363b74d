#pragma once
// The last step of a run: Qt's own teardown, which on Wayland has been seen to hang for good
// in the display's destructor (its event thread never stops). Once the program has saved what
// it keeps, nothing is lost by ending the process should the teardown not end in time.

#include <chrono>

namespace quillop::platform {

// Ends the process with exitCode after deadline unless it has ended by then; the caller
// returns from main as usual.
void EndWithin(std::chrono::milliseconds deadline, int exitCode);

inline constexpr std::chrono::milliseconds kTeardownDeadline{3000};

}  // namespace quillop::platform
