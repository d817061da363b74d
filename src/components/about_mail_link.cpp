#include "components/about_mail_link.h"

#include <QFont>

#include "components/about_texts.h"
#include "platform/qt/font_families.h"

namespace quillop {

const char* ContactAddress() { return QUILLOP_CONTACT_ADDRESS; }

void ConfigureAboutMailLink(MailLink& link) {
  link.setObjectName(QStringLiteral("Mailit"));
  link.setGeometry(242, 32, 113, 14);
  link.SetHint(kAboutMailHint);
  link.SetMailTo(ContactAddress());
  link.SetColorLeave(clNavy);
  link.SetColorEnter(clBlue);
  link.SetMailHint(kAboutMailHint);
  QFont font;
  platform::SetSansFace(font, QLatin1String(platform::kLinkFace));
  font.setPixelSize(11);
  link.setFont(font);
  link.SetFontColor(clNavy);
  link.SetShowHint(true);
}

}  // namespace quillop
