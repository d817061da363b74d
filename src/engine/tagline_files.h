#pragma once
// The three files a pick works on. The windows keep the names in their settings and may change
// them at any time, so callers pass the names of the moment to every call.

#include <string>

#include "engine/line_ends.h"

namespace quillop {

struct TaglineFiles {
  std::string tagfile;
  std::string source;       // the template
  std::string destination;  // written from the template
  // How the tagline file and the template are read; the destination's lines end as the
  // template's.
  LineEnds lineEnds = LineEnds::kFile;
};

}  // namespace quillop
