#pragma once
// Two copies of the program saving the same settings file at once would each rewrite it key
// by key and mix their records. A SettingsLock holds an advisory lock (flock) for as long as
// it lives, on the folder of the settings file (links followed to the real file): not on the
// file itself, since every write renames a new file over it, and no lock file is left beside
// it. When the folder cannot be opened or locked there is no lock, and the save goes on
// without one.

#include <string>

namespace quillop {

class SettingsLock {
 public:
  // Waits until no other SettingsLock holds the folder.
  explicit SettingsLock(const std::string& settingsFile);
  SettingsLock(const SettingsLock&) = delete;
  SettingsLock& operator=(const SettingsLock&) = delete;
  ~SettingsLock();

  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace quillop
