#pragma once
// The one rule for font faces. The program's own faces ("MS Sans Serif" for the windows, Arial
// for the mail link) are drawn with their first installed stand-in of the same metrics, so the
// design sizes hold; Liberation Sans is metric-compatible with Arial. Any other name is left to
// fontconfig's own substitution, which knows better what resembles it.

#include <QFont>
#include <QStringList>

namespace quillop::platform {

inline constexpr const char* kDesignFace = "MS Sans Serif";
inline constexpr const char* kLinkFace = "Arial";

// face, followed by its stand-ins when it is one of the program's faces.
QStringList FontFamilies(const QString& face);

// Sets face and its stand-ins on font, and a sans-serif hint for when none is installed.
void SetSansFace(QFont& font, const QString& face);

}  // namespace quillop::platform
