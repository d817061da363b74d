#pragma once
// What --version prints, in the form of the GNU tools (help2man reads it for the man pages).

#include <string>
#include <string_view>

#ifndef QUILLOP_VERSION
#error "QUILLOP_VERSION comes from the quillop_version target"
#endif

namespace quillop {

inline constexpr std::string_view kVersion = QUILLOP_VERSION;

inline std::string VersionText(std::string_view program) {
  std::string text(program);
  text += " (Quillop) ";
  text += kVersion;
  text +=
      "\n"
      "Copyright (C) 2026 The Quillop developers.\n"
      "License MIT: <https://opensource.org/license/mit>.\n"
      "This is free software: you are free to change and redistribute it.\n"
      "There is NO WARRANTY, to the extent permitted by law.\n";
  return text;
}

}  // namespace quillop
