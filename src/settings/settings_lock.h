#pragma once
// Two copies of the program saving the same settings file at once take turns: each save reads
// the file before it replaces it, and a file rewritten in place (in a folder that takes no new
// files) would otherwise be written by both at the same time. A SettingsLock holds an advisory
// lock (flock) for as long as it lives, on the folder of the settings file (links followed to
// the real file): not on the file itself, since a save renames a new file over it, and no lock
// file is left beside it. When the folder cannot be opened, or stays locked by someone else
// for ten seconds, there is no lock, and the save goes on without one.

#include <chrono>
#include <string>

namespace quillop {

class SettingsLock {
 public:
  static constexpr std::chrono::milliseconds kLongestWait{10000};

  // Waits until no other SettingsLock holds the folder, longestWait at most.
  explicit SettingsLock(const std::string& settingsFile,
                        std::chrono::milliseconds longestWait = kLongestWait);
  SettingsLock(const SettingsLock&) = delete;
  SettingsLock& operator=(const SettingsLock&) = delete;
  ~SettingsLock();

  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace quillop
