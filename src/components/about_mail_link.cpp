/*
 * Dresses a MailLink for the about panel; one address serves as both link and accessible
 * description, and it must be UTF-8, since fromUtf8 decodes it.
 */
#include "components/about_mail_link.h"

#include "components/about_texts.h"

namespace quillop {

const char* ContactAddress() { return QUILLOP_CONTACT_ADDRESS; }

void ConfigureAboutMailLink(MailLink& link) {
  link.setObjectName(QStringLiteral("Mailit"));
  link.SetAddress(ContactAddress());
  link.setToolTip(QString::fromUtf8(kAboutMailHint));
  link.setAccessibleName(QStringLiteral("Mail the Quillop developers"));
  link.setAccessibleDescription(QString::fromUtf8(ContactAddress()));
  link.SetColors(kLinkColor, kLinkHoverColor);
}

}  // namespace quillop
