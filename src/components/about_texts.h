#pragma once
// The fixed texts of the main window's about panel.

namespace quillop {

// Label10: the rights notice.
inline constexpr const char* kAboutRightsNotice = "Copyright (c) 2026 The Quillop developers";
// Label11: the credit line; the mail link continues it on the same line.
inline constexpr const char* kAboutCreditLine = "Made by the Quillop team; mail to";
// Tooltip of the mail link.
inline constexpr const char* kAboutMailHint = "Click here to send the author an e-mail";

}  // namespace quillop
