#pragma once
// The command line of the desktop program, read before Qt or a display is needed: --help and
// --version are answered at once, Qt's own options are left for QApplication, anything else
// is a usage error.

#include <string>

namespace quillop {

enum class ProgramAction { kRun, kHelp, kVersion, kUsageError };

struct ProgramArguments {
  ProgramAction action = ProgramAction::kRun;
  std::string error;  // with kUsageError
};

ProgramArguments ReadProgramArguments(int argc, const char* const* argv);

extern const char* const kProgramUsage;
extern const char* const kProgramHelp;

}  // namespace quillop
