/*
 * Resolves the running executable's path through procfs; a failure throws
 * std::filesystem::filesystem_error.
 */
#include "files/program_file.h"

#include <filesystem>

namespace quillop {

std::string ProgramFileName() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

}  // namespace quillop
