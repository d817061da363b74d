#pragma once
// The options of the tagline collection that a settings record asks for. Apart from the
// settings library, which knows nothing of the engine; the desktop program needs it too.

#include "engine/collection_options.h"
#include "settings/program_settings.h"

namespace quillop {

// A name the engine does not know, or a negative limit, gives that option's default, as a
// missing key does: a settings file written by a later version still picks.
CollectionOptions CollectionOptionsOf(const ProgramSettings& settings);

}  // namespace quillop
