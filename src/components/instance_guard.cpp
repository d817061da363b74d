#include "components/instance_guard.h"

#include <string>
#include <vector>

namespace quillop {

InstanceGuard::InstanceGuard(platform::Platform& platform, bool enabled, std::int32_t allowed)
    : platform_(platform), enabled_(enabled), allowed_(allowed) {}

bool InstanceGuard::CheckOtherCopies() {
  const std::vector<platform::ProgramCopy> copies = platform_.copies.Join();
  // The count includes this copy; the comparison is signed, so a negative allowance refuses.
  if (!enabled_ || allowed_ >= static_cast<std::int64_t>(copies.size())) return false;

  // A refused copy neither counts for the next one nor is brought forward by it, also while
  // its box is open.
  platform_.copies.Leave();
  platform_.boxes.InformationBox("There is " + std::to_string(allowed_) + " instance\rof " +
                                 platform_.app.Title() + "\ralready running !");
  for (const platform::ProgramCopy& copy : copies) {
    if (!copy.thisCopy) {
      platform_.copies.BringForward(copy.id);
      break;
    }
  }
  platform_.app.Terminate();
  return true;
}

}  // namespace quillop
