#pragma once
// The command line's side of a pick: nothing is shown while the engine runs; the command keeps
// the tagline written or the status of a failure, and prints one of them when the pick is over.

#include <string>

#include "engine/pick_report.h"

namespace quillop::cli {

class CommandReport final : public PickReport {
 public:
  void Written(const std::string& tagline) override { written = tagline; }
  void Failed(const std::string& text) override { status = text; }

  std::string written;
  std::string status;
};

}  // namespace quillop::cli
