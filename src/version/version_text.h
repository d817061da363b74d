#pragma once
// What --version prints, in the form of the GNU tools (help2man reads it for the man pages),
// and how Quillop is licensed.

#include <string>
#include <string_view>

#ifndef QUILLOP_VERSION
#error "QUILLOP_VERSION comes from the quillop_version target"
#endif

namespace quillop {

// In UTF-8, as the window's title has it ("1.60ß1"), so that both say one version.
inline constexpr std::string_view kVersion = QUILLOP_VERSION;

// How the sources and each program are licensed, in the same words wherever it is said:
// --version (and so the man pages), the about panel, the README and the package's copyright
// file. Lines fit --version's 79 columns.
inline constexpr std::string_view kLicenceStatement =
    "The sources of Quillop are under the MIT licence. The quillop program links\n"
    "QScintilla, which is under the GPL-3, and is therefore distributed under the\n"
    "GPL-3; the quillop-pick program does not link QScintilla and is distributed\n"
    "under the MIT licence.\n";

// The licence of a built program: GPL-3 for one that links QScintilla, MIT otherwise.
enum class ProgramLicence { kMit, kGpl3 };

inline std::string VersionText(std::string_view program, ProgramLicence licence) {
  std::string text(program);
  text += " (Quillop) ";
  text += kVersion;
  text += "\nCopyright (C) 2026 The Quillop developers.\n";
  text += licence == ProgramLicence::kGpl3
              ? "License GPLv3: GNU GPL version 3 <https://www.gnu.org/licenses/gpl-3.0.html>.\n"
              : "License MIT: <https://opensource.org/license/mit>.\n";
  text += kLicenceStatement;
  text +=
      "This is free software: you are free to change and redistribute it.\n"
      "There is NO WARRANTY, to the extent permitted by law.\n";
  return text;
}

}  // namespace quillop
