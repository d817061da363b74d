#pragma once
// The one rule for font faces. The settings' default face "MS Sans Serif" is drawn with its
// first installed stand-in of the same metrics (Liberation Sans is metric-compatible with
// Arial). Any other name is left to fontconfig's own substitution, which knows better what
// resembles it.

#include <QStringList>

namespace quillop::platform {

inline constexpr const char* kDesignFace = "MS Sans Serif";

// face, followed by its stand-ins when it is the settings' default face.
QStringList FontFamilies(const QString& face);

}  // namespace quillop::platform
