/*
 * Saves settings against the last saved record, then moves that record forward.
 */
#include "settings/settings_store.h"

namespace quillop {

void SettingsStore::Save(const ProgramSettings& settings, WindowPosition position,
                         Position writePosition) {
  SaveSettings(settings, position.x, position.y,
               KeysToWrite{&saved_, writePosition == Position::kWrite});
  // Must come after SaveSettings, so a throw there skips it.
  saved_ = settings;
}

}  // namespace quillop
