#include "platform/qt/font_families.h"

namespace quillop::platform {

QStringList FontFamilies(const QString& face) {
  if (face == QLatin1String(kDesignFace)) {
    return {face, QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
            QStringLiteral("sans-serif")};
  }
  if (face == QLatin1String(kLinkFace)) return {face, QStringLiteral("Liberation Sans")};
  return {face};
}

void SetSansFace(QFont& font, const QString& face) {
  font.setFamilies(FontFamilies(face));
  font.setStyleHint(QFont::SansSerif);
}

}  // namespace quillop::platform
