#pragma once
// The command line's side of a pick: nothing is shown while the engine runs; the command keeps
// the tagline written or the status of a failure, and prints one of them when the pick is over.
// A failure to open a file also keeps the file's name and the system's reason; warnings about
// the template and a copy kept of the destination's old text are kept for standard error.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/pick_report.h"
#include "files/io_error.h"

namespace quillop::cli {

class CommandReport final : public PickReport {
 public:
  void Written(const std::string& tagline) override { written = tagline; }
  void NotOpened(const std::string& path, int errorNumber) override {
    notOpened = FileErrorText(path, errorNumber);
  }
  void Failed(const std::string& text) override { status = text; }
  void CountedAll(std::int64_t count) override { total = count; }
  void MemoryNotKept(const std::string& message) override { memoryNotKept = message; }
  void TemplateWarned(TemplateWarning warning, std::int64_t line) override {
    warnings.emplace_back(warning, line);
  }
  void OldTextKept(const std::string& copy) override { keptCopy = copy; }

  std::string written;
  std::string notOpened;  // "<file>: <reason>", when a file did not open
  std::string status;
  std::int64_t total = 0;     // with limits, the taglines beyond them too
  std::string memoryNotKept;  // why a shuffle or a sequence could not keep its place
  std::vector<std::pair<TemplateWarning, std::int64_t>> warnings;  // with the line, from 1
  std::string keptCopy;  // where the destination's old text was kept
};

}  // namespace quillop::cli
