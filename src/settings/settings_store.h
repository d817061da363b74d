#pragma once
// The program's saves of its settings record. Each writes only what the program changed since
// it loaded or last saved the record (and the keys the file lacks), so a key edited by hand
// while the program runs, or saved meanwhile by another copy of it, keeps that value.

#include "settings/program_settings.h"
#include "settings/settings_keys.h"

namespace quillop {

class SettingsStore {
 public:
  // loaded: the record as LoadSettings read it.
  explicit SettingsStore(const ProgramSettings& loaded) : saved_(loaded) {}

  // The window position is written at the end of the program; before it only into a file that
  // lacks it.
  enum class Position { kIfMissing, kWrite };

  // SaveSettings of the keys changed since the last save. Throws SettingsWriteError as it
  // does; what was not saved is then tried again at the next save.
  void Save(const ProgramSettings& settings, WindowPosition position, Position writePosition);

 private:
  ProgramSettings saved_;
};

}  // namespace quillop
