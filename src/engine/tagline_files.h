#pragma once
// The three files a pick works on. The windows keep the names in their settings and may change
// them at any time, so callers pass the names of the moment to every call.

#include <string>

namespace quillop {

struct TaglineFiles {
  std::string tagfile;
  std::string source;       // the template
  std::string destination;  // written from the template
};

}  // namespace quillop
