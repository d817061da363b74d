#pragma once
// The about panel's mail link as the main window's form sets it up.

#include "components/mail_link.h"

namespace quillop {

// The contact address this build shows and mails to.
const char* ContactAddress();

// Name "Mailit" at 242, 32 (113 x 14 until it fits its text), the contact address, navy
// turning blue under the mouse, the hint, "Arial" 11 px in navy, hint shown, no hand
// cursor. The subject is the main window's to set at start-up.
void ConfigureAboutMailLink(MailLink& link);

}  // namespace quillop
