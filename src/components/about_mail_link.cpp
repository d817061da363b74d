#include "components/about_mail_link.h"

#include <QFont>

#include "components/about_texts.h"

namespace quillop {

const char* ContactAddress() { return QUILLOP_CONTACT_ADDRESS; }

void ConfigureAboutMailLink(MailLink& link) {
  link.setObjectName(QStringLiteral("Mailit"));
  link.SetHint(kAboutMailHint);
  link.SetMailTo(ContactAddress());
  link.SetColorLeave(clNavy);
  link.SetColorEnter(clBlue);
  link.SetMailHint(kAboutMailHint);
  // The desktop's font, as the rest of the window.
  link.setFont(QFont());
  link.SetFontColor(clNavy);
  link.SetShowHint(true);
}

}  // namespace quillop
