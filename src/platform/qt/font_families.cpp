/*
 * Turns a face name into the families to try, in order of preference.
 */
#include "platform/qt/font_families.h"

namespace quillop::platform {

QStringList FontFamilies(const QString& face) {
  if (face == QLatin1String(kDesignFace)) {
    return {face, QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
            QStringLiteral("sans-serif")};
  }
  return {face};
}

}  // namespace quillop::platform
