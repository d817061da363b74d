#include "components/instance_guard.h"

#include <string>
#include <vector>

namespace quillop {

InstanceGuard::InstanceGuard(platform::Platform& platform) : platform_(platform) {}

bool InstanceGuard::CheckOtherCopies() {
  const std::vector<platform::ProgramCopy> copies = platform_.copies.Join();
  // The count includes this copy; the comparison is signed, so a negative allowance refuses.
  if (!Enabled || AllowedInst >= static_cast<std::int64_t>(copies.size())) return false;

  // A refused copy neither counts for the next one nor is brought forward by it, also while
  // its box is open.
  platform_.copies.Leave();
  platform_.boxes.InformationBox("There is " + std::to_string(AllowedInst) + " instance\rof " +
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
