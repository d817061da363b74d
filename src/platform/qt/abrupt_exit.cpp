#include "platform/qt/abrupt_exit.h"

#include <cstdlib>
#include <utility>

namespace quillop::platform {
namespace {

// exit() calls handlers without arguments, so the live action is found here.
AbruptExitAction* current = nullptr;
bool registered = false;

}  // namespace

AbruptExitAction::AbruptExitAction(std::function<void()> action) : action_(std::move(action)) {
  current = this;
  if (!registered) registered = std::atexit(&AbruptExitAction::RunAtExit) == 0;
}

AbruptExitAction::~AbruptExitAction() {
  if (current == this) current = nullptr;
}

void AbruptExitAction::RunAtExit() {
  AbruptExitAction* action = std::exchange(current, nullptr);
  if (action && action->action_) action->action_();
}

}  // namespace quillop::platform
