#pragma once
// The three files a pick works on. The windows keep the names in their settings and may change
// them at any time, so callers pass the names of the moment to every call.

#include <string>

#include "engine/collection_options.h"
#include "engine/line_ends.h"

namespace quillop {

struct TaglineFiles {
  std::string tagfile;
  std::string source;       // the template
  std::string destination;  // written from the template
  // How the tagline file and the template are read; the destination's lines end as the
  // template's.
  LineEnds lineEnds = LineEnds::kFile;
  // How the taglines are read and drawn; the tagline file may be a folder of them.
  CollectionOptions collection;
  // Where a shuffle or a sequence remembers its place between picks, and between processes;
  // empty: nowhere, so each pick starts a new round.
  std::string pickMemory;
  // Where what the program wrote into destinations is recorded (written_record.h). A
  // destination holding other text keeps a copy of it before it is replaced. Empty: no record,
  // and no copy.
  std::string writtenRecord;
};

}  // namespace quillop
