#pragma once
// The about panel's mail link as the main window sets it up.

#include <QColor>

#include "components/mail_link.h"

namespace quillop {

inline const QColor kLinkColor{0, 0, 128};       // navy
inline const QColor kLinkHoverColor{0, 0, 255};  // blue

// The contact address this build shows and mails to.
const char* ContactAddress();

// Name "Mailit", the contact address, navy turning blue under the mouse, its hint. The subject
// is the main window's to set at start-up.
void ConfigureAboutMailLink(MailLink& link);

}  // namespace quillop
