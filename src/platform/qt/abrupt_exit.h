#pragma once
// An action for the end the program does not choose. Qt ends the process with exit() when the
// display connection breaks (the X server or the compositor ended, the session was killed),
// and then no stack unwinds and no window is closed: only exit handlers still run.

#include <functional>

namespace quillop::platform {

// While it lives, runs the action once if the process ends through exit(). Create it as late
// as possible: exit handlers run in reverse order of registration, interleaved with the
// destructors of static objects, so everything made before it still exists when the action
// runs. One at a time.
class AbruptExitAction {
 public:
  explicit AbruptExitAction(std::function<void()> action);
  ~AbruptExitAction();
  AbruptExitAction(const AbruptExitAction&) = delete;
  AbruptExitAction& operator=(const AbruptExitAction&) = delete;

 private:
  static void RunAtExit();

  std::function<void()> action_;
};

}  // namespace quillop::platform
