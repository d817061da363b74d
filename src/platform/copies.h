#pragma once
// The running copies of this program, whatever display each runs on, and bringing one of
// them forward.

#include <cstdint>
#include <vector>

namespace quillop::platform {

// A running copy as the group names it; 0 is none.
using CopyId = std::uint64_t;

struct ProgramCopy {
  CopyId id = 0;
  bool thisCopy = false;

  bool operator==(const ProgramCopy&) const = default;
};

class Copies {
 public:
  Copies() = default;
  Copies(const Copies&) = delete;
  Copies& operator=(const Copies&) = delete;
  virtual ~Copies() = default;

  // Makes this copy one of the running copies, counted and reachable by the copies started
  // after it, and lists the copies running now, this one included, oldest first. Two copies
  // starting at once are listed in one order by both. A copy that ended, however it ended,
  // is not listed. Empty when the copies have no place to meet: then none is found.
  virtual std::vector<ProgramCopy> Join() = 0;

  // This copy is no longer one of the running copies (it was refused). Nothing when it has
  // not joined.
  virtual void Leave() = 0;

  // Asks the copy to come forward: it un-minimises, shows, raises and activates its main
  // window. Returns once the request is on its way, a second at most.
  virtual void BringForward(CopyId copy) = 0;
};

}  // namespace quillop::platform
