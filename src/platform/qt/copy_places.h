#pragma once
// The places of the running copies in their private folder. Place n is taken while a copy
// holds an advisory lock (flock) on "copy-<n>.lock"; the system gives the lock back however
// the copy ends, so a copy that crashed holds no place, and its files are taken over by the
// next copy that takes the place. A copy joins under the lock of "copies.lock", which also
// numbers the joins: two copies starting at once see each other, in one order.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/unique_fd.h"

namespace quillop::platform {

class CopyPlaces {
 public:
  struct Place {
    int number = 0;
    std::uint64_t joined = 0;  // the order of the joins

    bool operator==(const Place&) const = default;
  };

  // How long a join waits for another that holds the folder (stopped in a debugger, say).
  static constexpr std::chrono::milliseconds kLongestWait{5000};

  // folder: private to the user (PrivateRuntimeFolder); none: no place is ever taken.
  explicit CopyPlaces(std::optional<std::string> folder,
                      std::chrono::milliseconds longestWait = kLongestWait);
  CopyPlaces(const CopyPlaces&) = delete;
  CopyPlaces& operator=(const CopyPlaces&) = delete;

  // Takes the first free place, and lists the places taken now, this one included, in the
  // order of their joins. Empty when no place can be taken. Once taken, the same place is
  // kept and listed again.
  std::vector<Place> Join();
  // Gives the place back.
  void Leave() {
    own_.Reset();
    ownNumber_ = 0;
  }

  // This copy's place; 0 while it has none.
  int Own() const { return ownNumber_; }
  // Where the copy in place n listens.
  std::string SocketPath(int number) const;

 private:
  std::string LockPath(int number) const;

  std::optional<std::string> folder_;
  std::chrono::milliseconds longestWait_;
  UniqueFd own_;
  int ownNumber_ = 0;
  std::uint64_t ownJoin_ = 0;
};

}  // namespace quillop::platform
