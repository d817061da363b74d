#include "components/instance_guard.h"

#include "platform/qt/text_codec.h"

#include <QString>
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
  platform_.boxes.InformationBox(
      QStringLiteral("There is %1 instance\rof %2\ralready running !")
          .arg(QString::number(allowed_), platform::DecodeBytes(platform_.app.Title())));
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
