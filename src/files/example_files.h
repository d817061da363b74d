#pragma once
// The example tagline file and template installed with the program, which a first start can
// begin with: copied into a folder of the user's own, where they may be edited.

#include <string>

namespace quillop {

inline constexpr const char* kExampleTagfile = "taglines.txt";
inline constexpr const char* kExampleSource = "signature.txt";

struct ExampleFiles {
  std::string tagfile;
  std::string source;
};

// Whether folder holds both examples as regular files.
bool HasExamples(const std::string& folder);

// Copies both examples from `from` into `to` (made private if missing) and gives their names
// there. A file of that name already in `to` is the user's: it is kept as it is and used, never
// replaced. Throws IoError, naming the file, when a copy cannot be made; a copy cut short is
// removed again.
ExampleFiles CopyExamples(const std::string& from, const std::string& to);

}  // namespace quillop
