/*
 * Gives each running copy a numbered place, held by a file lock. Join keeps copies.lock locked
 * during its whole walk, so two copies starting together cannot settle on places at the same
 * moment. The lock on the copy's own place lives in own_ until Leave. The join number is counted
 * up in copies.lock and repeated in the place's file, where the other copies read it.
 */
#include "platform/qt/copy_places.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <thread>

namespace quillop::platform {
namespace {

constexpr std::chrono::milliseconds kRetry(10);
// More copies than anyone runs; it bounds the walk over the places.
constexpr int kMostPlaces = 1000;
constexpr std::size_t kNumberBytes = 24;

// Without O_CLOEXEC a child program would inherit the descriptor and could keep the lock held
// after this copy has ended.
UniqueFd OpenLockFile(const std::string& path, int flags) {
  return UniqueFd(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | flags, 0600));
}

// A new, empty file reads as 0, so the first join gets number 1.
std::uint64_t ReadNumber(int fd) {
  char bytes[kNumberBytes] = {};
  const ssize_t n = ::pread(fd, bytes, sizeof bytes, 0);
  std::uint64_t value = 0;
  if (n > 0) std::from_chars(bytes, bytes + n, value);
  return value;
}

// Emptied first, or 7 written over 12 would read back as 72.
bool WriteNumber(int fd, std::uint64_t value) {
  const std::string text = std::to_string(value);
  return ::ftruncate(fd, 0) == 0 && WriteAllAt(fd, text, 0);
}

// Waits for the lock, longestWait at most.
bool LockWithin(int fd, std::chrono::milliseconds longestWait) {
  // A longestWait of 25 ms tries at 0, 10, 20 and 30 ms, then gives up; 0 still tries once.
  for (auto waited = std::chrono::milliseconds(0);; waited += kRetry) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    if (waited >= longestWait) return false;
    std::this_thread::sleep_for(kRetry);
  }
}

}  // namespace

CopyPlaces::CopyPlaces(std::optional<std::string> folder, std::chrono::milliseconds longestWait)
    : folder_(std::move(folder)), longestWait_(longestWait) {}

std::string CopyPlaces::LockPath(int number) const {
  return *folder_ + "/copy-" + std::to_string(number) + ".lock";
}

std::string CopyPlaces::SocketPath(int number) const {
  return folder_ ? *folder_ + "/copy-" + std::to_string(number) : std::string();
}

std::vector<CopyPlaces::Place> CopyPlaces::Join() {
  if (!folder_) return {};
  // Closing it gives the lock back, whichever way this returns.
  const UniqueFd joins = OpenLockFile(*folder_ + "/copies.lock", O_CREAT);
  if (!joins.valid() || !LockWithin(joins.get(), longestWait_)) return {};

  std::vector<Place> places;
  for (int number = 1; number <= kMostPlaces; ++number) {
    if (number == ownNumber_) {
      places.push_back({number, ownJoin_});
      continue;
    }
    // The lock files are never removed, so the places in use are among the first ones.
    UniqueFd place = OpenLockFile(LockPath(number), ownNumber_ == 0 ? O_CREAT : 0);
    if (!place.valid()) {
      // Once a place is held, files are no longer created, so the first number without one ends
      // the walk.
      if (errno == ENOENT) break;
      continue;
    }
    if (::flock(place.get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) places.push_back({number, ReadNumber(place.get())});
      continue;
    }
    if (ownNumber_ != 0) continue;  // free; closing the file gives it back
    ownJoin_ = ReadNumber(joins.get()) + 1;
    // The counter is advanced first: if the second write fails, the number is skipped, not given
    // out twice.
    if (!WriteNumber(joins.get(), ownJoin_) || !WriteNumber(place.get(), ownJoin_)) return {};
    own_ = std::move(place);
    ownNumber_ = number;
    places.push_back({number, ownJoin_});
  }
  if (ownNumber_ == 0) return {};
  // A late copy may have taken a low place that came free, so the walk's order is not the join
  // order.
  std::sort(places.begin(), places.end(),
            [](const Place& a, const Place& b) { return a.joined < b.joined; });
  return places;
}

}  // namespace quillop::platform
