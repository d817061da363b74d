#pragma once
// The copies of this program that run on the display, and bringing one of them forward.

#include <cstdint>
#include <vector>

namespace quillop::platform {

// A copy's window as the display names it; 0 is none.
using WindowId = std::uint64_t;

struct ProgramCopy {
  WindowId window = 0;
  bool thisCopy = false;

  bool operator==(const ProgramCopy&) const = default;
};

class Windows {
 public:
  Windows() = default;
  Windows(const Windows&) = delete;
  Windows& operator=(const Windows&) = delete;
  virtual ~Windows() = default;

  // Every running copy of this program, this one included, in the order the display lists
  // them (topmost first). A copy is a window whose class name and title equal those of this
  // copy's application window, compared byte for byte on their first 255 bytes; an empty
  // class name or title matches nothing, so this copy is missing when it has no title.
  virtual std::vector<ProgramCopy> ProgramCopies() = 0;

  // Asks the copy to come forward: it un-minimises, shows, raises and activates its window.
  virtual void BringForward(WindowId window) = 0;
};

}  // namespace quillop::platform
