#pragma once
// What quillop-pick does with its options; returns the exit status.

#include "cli/pick_options.h"
#include "files/output_file.h"

namespace quillop::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

inline constexpr const char* kNoTaglineInFile = "ERROR: File with taglines holds no tagline !";

// Writes results to out and failure reports, each on a line of its own, to err.
int RunPick(const PickOptions& options, OutputFile& out, OutputFile& err);

}  // namespace quillop::cli
