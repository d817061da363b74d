#pragma once
// A file made anew under the first free name of a series, never an existing file opened or
// written through.

#include <sys/types.h>

#include <functional>
#include <string>

namespace quillop {

struct NewFile {
  bool made = false;
  std::string path;  // the file, or the name that could not be made
  int error = 0;     // why not, when not made
};

// Creates the first free name of nameFor(0), nameFor(1), ... with exactly mode (no umask),
// lets fill write into its descriptor (false with errno set: failed) and flushes it to disk
// before it counts as made. A file cut short is removed.
NewFile WriteNewFile(const std::function<std::string(int)>& nameFor, mode_t mode,
                     const std::function<bool(int fd)>& fill);

}  // namespace quillop
