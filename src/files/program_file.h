#pragma once
// Where the program lives: the settings file sits beside it.

#include <string>

namespace quillop {

// The program file as the kernel reports it, links resolved.
std::string ProgramFileName();

}  // namespace quillop
