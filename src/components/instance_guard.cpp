#include "components/instance_guard.h"

#include <string>

namespace quillop {

InstanceGuard::InstanceGuard(platform::Platform& platform) : platform_(platform) {}

bool InstanceGuard::CheckOtherCopies() {
  const std::vector<platform::ProgramCopy> copies = platform_.windows.ProgramCopies();
  // The count includes this copy; the comparison is signed, so a negative allowance refuses.
  if (AllowedInst >= static_cast<std::int64_t>(copies.size())) return false;

  platform_.boxes.ShowMessage("There is " + std::to_string(AllowedInst) + " instance\rof " +
                              platform_.app.Title() + "\ralready running !");
  platform::WindowId other = 0;
  for (const platform::ProgramCopy& copy : copies) {
    if (!copy.thisCopy) other = copy.window;
  }
  if (other != 0) platform_.windows.BringForward(other);
  platform_.app.Terminate();
  return true;
}

}  // namespace quillop
